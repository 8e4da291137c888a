/*
 * Turns JSON clip records into shared AnimationClip objects and caches them per engine under their
 * asset path. Load answers from the cache or fetches the JSON, passes it to FromJson and logs the
 * problems collected there. Parsing is lenient: a bad field leaves its default and a bad curve is
 * skipped, so a usable clip still comes out. A static initializer ties the cache to the release of
 * unused and changed assets.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/app/engine.h"
#include "platform/app/per_engine.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/resources/changed_assets.h"
#include "platform/resources/unused_assets.h"

namespace platform {
namespace {

constexpr Logger kAnimationClipLog{"Animation"};

struct AnimationClipCache {
  std::map<std::string, AnimationClipPtr, std::less<>> clips;
  // Holds the paths Load has tried to read, good or bad, so a clip dropped as unused and read
  // again does not repeat its warnings.
  std::set<std::string, std::less<>> reported;
};

AnimationClipCache& GetAnimationClipCache() {
  return PerEngine<AnimationClipCache>();
}

// Clips that no player holds are dropped when unused assets are released.
const bool kAnimationClipReleaseRegistered = [] {
  resources::AddUnusedReleaser([] { return resources::DropUnheld(GetAnimationClipCache().clips); });
  resources::AddChangedReleaser([](std::string_view path) {
    resources::Forget(GetAnimationClipCache().clips, path);
    resources::Forget(GetAnimationClipCache().reported, path);
  });
  return true;
}();

// A property needs a row here before a clip file can name it; the match is exact and
// case-sensitive.
constexpr std::pair<std::string_view, AnimatedProperty> kProperties[] = {
    {"position.x", AnimatedProperty::PositionX}, {"position.y", AnimatedProperty::PositionY},
    {"position.z", AnimatedProperty::PositionZ}, {"rotation.x", AnimatedProperty::RotationX},
    {"rotation.y", AnimatedProperty::RotationY}, {"rotation.z", AnimatedProperty::RotationZ},
    {"scale.x", AnimatedProperty::ScaleX},       {"scale.y", AnimatedProperty::ScaleY},
    {"scale.z", AnimatedProperty::ScaleZ},       {"active", AnimatedProperty::Active},
    {"color.r", AnimatedProperty::ColorR},       {"color.g", AnimatedProperty::ColorG},
    {"color.b", AnimatedProperty::ColorB},       {"color.a", AnimatedProperty::ColorA},
};

// "Default" and "Clamp" are other spellings of Once. An unknown name leaves `out` untouched, so a
// clip being read keeps its default mode.
bool ParseWrap(std::string_view name, ClipWrap& out) {
  if (name == "Once" || name == "Default" || name == "Clamp") out = ClipWrap::Once;
  else if (name == "Loop") out = ClipWrap::Loop;
  else if (name == "PingPong") out = ClipWrap::PingPong;
  else if (name == "ClampForever") out = ClipWrap::ClampForever;
  else return false;
  return true;
}

}  // namespace

bool ParseAnimatedProperty(std::string_view name, AnimatedProperty& out) {
  for (const auto& [text, property] : kProperties)
    if (text == name) {
      out = property;
      return true;
    }
  return false;
}

// A negative length_ means that no length was given, while an explicit 0 counts as one. Otherwise
// the longest curve decides: last keys at 0.5 and 1 give 1, and a clip without keys gives 0.
// Reading just the last key relies on keys being in time order.
float AnimationClip::length() const {
  if (length_ >= 0) return length_;
  float last = 0;
  for (const auto& c : curves)
    if (!c.curve.keys().empty()) last = std::max(last, c.curve.keys().back().time);
  return last;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, std::string name,
                                                       std::vector<std::string>& problems) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  // Even here the caller gets an empty clip, not null; the problem list is what tells failure
  // apart.
  if (!j.is_object()) {
    problems.push_back("not an object");
    return clip;
  }
  if (auto it = j.find("wrapMode"); it != j.end())
    if (!it->is_string() || !ParseWrap(it->get<std::string>(), clip->wrapMode)) problems.push_back("wrapMode: unknown");
  if (auto it = j.find("length"); it != j.end()) {
    // Negative values are refused because they would read as "not given" in length().
    if (it->is_number() && it->get<float>() >= 0) clip->length_ = it->get<float>();
    else problems.push_back("length: not a number of seconds");
  }
  auto curves = j.find("curves");
  if (curves == j.end()) return clip;
  if (!curves->is_array()) {
    problems.push_back("curves: not a list");
    return clip;
  }
  for (std::size_t i = 0; i < curves->size(); ++i) {
    const Json& c = (*curves)[i];
    const std::string where = "curves[" + std::to_string(i) + "]";
    AnimationCurveBinding binding;
    // The order of these tests matters: `c` is const, so indexing cannot add a missing key, and
    // the value must be known to be a string before it is read as one.
    if (!c.is_object() || !c.contains("property") || !c["property"].is_string() ||
        !ParseAnimatedProperty(c["property"].get<std::string>(), binding.property)) {
      problems.push_back(where + ".property: unknown");
      continue;
    }
    if (auto p = c.find("path"); p != c.end() && p->is_string()) binding.path = p->get<std::string>();
    // A missing "curve" key also throws, so catching inside the loop costs that one curve and
    // keeps its neighbours.
    try {
      c.at("curve").get_to(binding.curve);
    } catch (const std::exception& e) {
      problems.push_back(where + ".curve: " + e.what());
      continue;
    }
    clip->curves.push_back(std::move(binding));
  }
  return clip;
}

AnimationClipPtr AnimationClip::Load(std::string_view path) {
  if (path.empty()) return nullptr;
  AnimationClipCache& cache = GetAnimationClipCache();
  if (auto it = cache.clips.find(path); it != cache.clips.end()) return it->second;
  // Marked before the read, so that both a missing file and problems inside a readable one are
  // logged on the first attempt.
  const bool firstTime = cache.reported.insert(std::string(path)).second;
  const Json* j = resources::LoadJson(path);
  // A failure is not cached, so the next Load looks for the file again, this time silently.
  if (!j) {
    if (firstTime) kAnimationClipLog.Warning("Can't load the clip \"{}\"", path);
    return nullptr;
  }
  std::vector<std::string> problems;
  auto slash = path.rfind('/');
  // The clip is named after the last part of its path: "Animations/Door" becomes "Door". The cache
  // key stays the whole path.
  auto clip = FromJson(*j, std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)), problems);
  if (firstTime)
    for (const auto& p : problems) kAnimationClipLog.Warning("{}: {}", path, p);
  cache.clips.emplace(std::string(path), clip);
  return clip;
}

}  // namespace platform
