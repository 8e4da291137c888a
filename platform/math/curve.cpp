/*
 * Stores keys in time order, evaluates the cubic between two neighbours, and converts curves to
 * and from JSON. SetKeys and AddKey keep key times finite, ascending and distinct, and Evaluate
 * relies on that for its search and its division by the key distance. Times outside the keys are
 * first folded back by WrapTime. Code that changes the keys must also reset the match mark, or
 * Identical would go on reporting a stale match. Reading JSON ends in SetKeys, so content meets
 * the same rules.
 */
#include "platform/math/curve.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/math/remainder.h"

namespace platform {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

// Both inner tangents equal the slope, which reduces the cubic to a straight line. From (0, 0) to
// (2, 6) the slope is 3, and time 1 gives 3. Equal times would divide by zero, so they yield a
// single key.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({{t0, v0, 0, 0}});
  float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({{t0, v0, 0, 0}});
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  // Keys with non-finite times would break the ordering; they are dropped.
  std::erase_if(keys, [](const Keyframe& k) { return !std::isfinite(k.time); });
  // A stable sort keeps same-time keys in the order given, and unique then keeps the first of each
  // run. Times 1, 0, 1 become 0, 1, with the value of the first key given at 1.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  keys.erase(std::unique(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
             keys.end());
  keys_ = std::move(keys);
  KeysChanged();
}

int AnimationCurve::AddKey(Keyframe key) {
  if (!std::isfinite(key.time)) return -1;
  // Finds the first key not earlier than the new one, which is both the insertion point and the
  // only place a key with an equal time can be. Unlike SetKeys with duplicates, a refused key
  // leaves the curve and its mark untouched.
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == key.time) return -1;
  auto at = keys_.insert(it, key);
  KeysChanged();
  return int(at - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= int(keys_.size())) return;
  keys_.erase(keys_.begin() + index);
  KeysChanged();
}

void AnimationCurve::ShareMatch(const AnimationCurve& other) const {
  // Marks are handed out once each, on whatever thread finds the match.
  static std::atomic<std::uint64_t> nextMark{1};
  // Marks start at 1 because 0 means no known match. Relaxed order is enough, since only the
  // uniqueness of the number matters.
  if (keysMatch_ == 0 && other.keysMatch_ == 0) keysMatch_ = nextMark.fetch_add(1, std::memory_order_relaxed);
  // When both already hold marks, this curve's wins: 3 and 5 both become 3. A third curve still
  // holding 5 is simply compared key by key the next time it is asked.
  if (keysMatch_ == 0) keysMatch_ = other.keysMatch_;
  else other.keysMatch_ = keysMatch_;
}

// Needs at least one key, which Evaluate checks before calling. A time within the keys takes the
// Clamp path and comes back unchanged.
float AnimationCurve::WrapTime(float t) const {
  float start = keys_.front().time, end = keys_.back().time, span = end - start;
  WrapMode mode = t < start ? preWrapMode : (t > end ? postWrapMode : WrapMode::Clamp);
  if (span <= 0) return start;
  switch (mode) {
    case WrapMode::Loop: {
      // A time before the start leaves a negative remainder, moved up by one span. With keys from
      // 1 to 3, time 0 gives -1, then 1, and so reads at time 2.
      float r = Remainder(t - start, span);
      if (r < 0) r += span;
      return start + r;
    }
    case WrapMode::PingPong: {
      // One period runs forth and back, so it is two spans long, and its second half is mirrored.
      // With keys from 0 to 2, time 3 reads at 4 - 3 = 1.
      float r = Remainder(t - start, 2 * span);
      if (r < 0) r += 2 * span;
      return start + (r <= span ? r : 2 * span - r);
    }
    case WrapMode::Clamp:
    case WrapMode::ClampForever:
      break;
  }
  return std::clamp(t, start, end);
}

float AnimationCurve::Evaluate(float time) const {
  const std::size_t n = keys_.size();
  if (n == 0) return 0;
  // A NaN or infinite time has no place among the keys and reads the first key, whatever the wrap
  // modes are.
  if (n == 1 || !std::isfinite(time)) return keys_.front().value;
  // Inside the keys no wrapping is needed; particles read curves there thousands of times a frame.
  // After the last key a clamped curve holds that key's value, which is what
  // wrapping to the end and reading there gives too; the motion widgets' flat
  // axes sit there every frame after their first second.
  if (time > keys_.back().time && (postWrapMode == WrapMode::Clamp || postWrapMode == WrapMode::ClampForever))
    return keys_.back().value;
  const float t = time < keys_.front().time || time > keys_.back().time ? WrapTime(time) : time;
  auto hi = keys_.begin() + 1;
  // With two keys, `hi` already points at the second, so no search is needed.
  if (n == 2) {
    if (t >= hi->time) return hi->value;
  } else {
    // Finds the first key later than t, so a time exactly on a key starts the segment to its
    // right. With keys at 0, 1 and 2, time 1 lies between the last two with s = 0. On the last key
    // the search returns end().
    hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    if (hi == keys_.begin()) return keys_.front().value;
    if (hi == keys_.end()) return keys_.back().value;
  }
  const Keyframe& a = *(hi - 1);
  const Keyframe& b = *hi;
  float dt = b.time - a.time;
  // An infinite tangent on either side of the segment holds the left key's value until the next
  // key's time.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;  // stepped
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  // Tangents are slopes per unit of time, while s runs over 0..1, so they are scaled by the
  // segment's length.
  float m0 = a.outTangent * dt, m1 = b.inTangent * dt;
  // Hermite weights: s = 0 gives exactly a's value and s = 1 gives b's. With flat tangents and
  // values 0 and 1, s = 0.25 gives 0.15625.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * m1;
}

// --- JSON ------------------------------------------------------------------

namespace {
float Number(const Json& j) {
  if (j.is_string()) {
    // Infinite tangents (stepped keys) are written as text since JSON has no infinity.
    const auto& s = j.get_ref<const std::string&>();
    if (s == "inf" || s == "Infinity") return INFINITY;
    if (s == "-inf" || s == "-Infinity") return -INFINITY;
  }
  // Text other than the four infinity spellings ends here too, so "3" in quotes is rejected.
  if (!j.is_number()) throw std::invalid_argument("expected a number");
  return j.get<float>();
}
Json NumberJson(float v) {
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return v;
}
}  // namespace

void to_json(Json& j, const Keyframe& k) {
  j = Json{{"time", k.time}, {"value", k.value}, {"inTangent", NumberJson(k.inTangent)},
           {"outTangent", NumberJson(k.outTangent)}};
}

// Fields left out stay 0, so [1, 5] is a flat key at time 1. The result is assigned last, so a
// throw leaves k as it was.
void from_json(const Json& j, Keyframe& k) {
  Keyframe out;
  if (j.is_array()) {
    if (j.size() < 2) throw std::invalid_argument("a key needs at least [time, value]");
    out.time = Number(j[0]);
    out.value = Number(j[1]);
    if (j.size() > 2) out.inTangent = Number(j[2]);
    if (j.size() > 3) out.outTangent = Number(j[3]);
  } else if (j.is_object()) {
    if (auto it = j.find("time"); it != j.end()) out.time = Number(*it);
    if (auto it = j.find("value"); it != j.end()) out.value = Number(*it);
    if (auto it = j.find("inTangent"); it != j.end()) out.inTangent = Number(*it);
    if (auto it = j.find("outTangent"); it != j.end()) out.outTangent = Number(*it);
  } else {
    throw std::invalid_argument("a key is an object or an array");
  }
  k = out;
}

void to_json(Json& j, const WrapMode& m) {
  switch (m) {
    case WrapMode::Clamp: j = "Clamp"; return;
    case WrapMode::Loop: j = "Loop"; return;
    case WrapMode::PingPong: j = "PingPong"; return;
    case WrapMode::ClampForever: j = "ClampForever"; return;
  }
  j = "Clamp";
}

// Accepts the enum's own numbers as well as names. "Once" and "Default" are read as Clamp and
// therefore written back as "Clamp".
void from_json(const Json& j, WrapMode& m) {
  if (j.is_number_integer()) {
    int v = j.get<int>();
    if (v == 0 || v == 1) m = WrapMode::Clamp;  // 0: default, which holds the end values
    else if (v == 2) m = WrapMode::Loop;
    else if (v == 4) m = WrapMode::PingPong;
    else if (v == 8) m = WrapMode::ClampForever;
    else throw std::invalid_argument("unknown wrap mode " + std::to_string(v));
    return;
  }
  if (!j.is_string()) throw std::invalid_argument("expected a wrap mode name");
  const auto& s = j.get_ref<const std::string&>();
  if (s == "Clamp" || s == "Once" || s == "Default") m = WrapMode::Clamp;
  else if (s == "Loop") m = WrapMode::Loop;
  else if (s == "PingPong") m = WrapMode::PingPong;
  else if (s == "ClampForever") m = WrapMode::ClampForever;
  else throw std::invalid_argument("unknown wrap mode \"" + s + "\"");
}

void to_json(Json& j, const AnimationCurve& c) {
  Json keys = Json::array();
  for (const Keyframe& k : c.keys()) keys.push_back(k);
  j = Json{{"keys", keys}, {"preWrapMode", c.preWrapMode}, {"postWrapMode", c.postWrapMode}};
}

void from_json(const Json& j, AnimationCurve& c) {
  AnimationCurve out;
  // A bare array is taken as the keys themselves, with both wrap modes left at Clamp.
  const Json* keys = &j;
  if (j.is_object()) {
    auto it = j.find("keys");
    if (it == j.end()) throw std::invalid_argument("a curve needs \"keys\"");
    keys = &*it;
    if (auto w = j.find("preWrapMode"); w != j.end()) out.preWrapMode = w->get<WrapMode>();
    if (auto w = j.find("postWrapMode"); w != j.end()) out.postWrapMode = w->get<WrapMode>();
  }
  if (!keys->is_array()) throw std::invalid_argument("curve keys are an array");
  std::vector<Keyframe> list;
  for (const Json& k : *keys) list.push_back(k.get<Keyframe>());
  // Content may list keys in any order, as SetKeys sorts them. The curve is built aside and moved
  // into c last, so a throw leaves c unchanged.
  out.SetKeys(std::move(list));
  c = std::move(out);
}

}  // namespace platform
