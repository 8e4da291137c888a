/*
 * Evaluates colour gradients made of timed keys, and reads and writes them as JSON. Colour and
 * alpha live in two independent key lists, which are searched separately and joined only in the
 * final colour. The keyed constructor, and through it TwoColors and from_json, passes through
 * SetKeys, which leaves both lists non-empty and sorted by time within 0..1. Evaluate needs that
 * state, because its search reads the front key and walks upwards.
 */
#include "platform/math/gradient.h"

#include <algorithm>
#include <stdexcept>

#include "platform/records/math_json.h"

namespace platform {
namespace {

// Keys past the eighth are kept; the limit some editors apply has no reason here.
template <class Key>
void SortKeys(std::vector<Key>& keys) {
  for (Key& k : keys) k.time = Clamp01(k.time);
  // The stable sort keeps keys with equal times in their given order, so two keys at 0.5 make a
  // hard step: the first ends the segment before it, the second starts the one after.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The pair of keys around `t` and the blend factor between them.
template <class Key>
std::pair<const Key*, float> Around(const std::vector<Key>& keys, float t, const Key** next, GradientMode mode) {
  const Key* first = &keys.front();
  *next = first;
  if (t <= first->time) return {first, 0.f};
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      *next = &keys[i];
      // Fixed mode takes the key that ends the segment: with keys at 0, 0.5 and 1, t = 0.3 gives
      // the key at 0.5.
      if (mode == GradientMode::Fixed) return {&keys[i], 0.f};
      float span = keys[i].time - keys[i - 1].time;
      // With keys at 0 and 0.5, t = 0.25 gives a factor of 0.5.
      return {&keys[i - 1], span > 0 ? (t - keys[i - 1].time) / span : 1.f};
    }
  }
  *next = &keys.back();
  return {&keys.back(), 0.f};
}

}  // namespace

Gradient::Gradient() : colorKeys_{{Color::White(), 0}, {Color::White(), 1}}, alphaKeys_{{1, 0}, {1, 1}} {}

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas, GradientMode m)
    : mode(m) {
  SetKeys(std::move(colors), std::move(alphas));
}

Gradient Gradient::TwoColors(Color from, Color to) {
  // Each alpha goes into an alpha key as well, since Evaluate replaces the alpha of the colour
  // keys.
  return Gradient({{from, 0}, {to, 1}}, {{from.a, 0}, {to.a, 1}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  // An empty list means "white" or "opaque", so evaluation never meets an empty list.
  if (colors.empty()) colors.push_back({Color::White(), 0});
  if (alphas.empty()) alphas.push_back({1, 0});
  SortKeys(colors);
  SortKeys(alphas);
  colorKeys_ = std::move(colors);
  alphaKeys_ = std::move(alphas);
}

Color Gradient::Evaluate(float time) const {
  // NaN and both infinities read the gradient at 0, so positive infinity gives the start and not
  // the end.
  float t = Clamp01(std::isfinite(time) ? time : 0.f);
  const GradientColorKey* cn = nullptr;
  auto [c, cf] = Around(colorKeys_, t, &cn, mode);
  const GradientAlphaKey* an = nullptr;
  auto [a, af] = Around(alphaKeys_, t, &an, mode);
  Color rgb = cf > 0 ? Lerp(c->color, cn->color, cf) : c->color;
  float alpha = af > 0 ? a->alpha + (an->alpha - a->alpha) * af : a->alpha;
  return rgb.WithAlpha(alpha);
}

void to_json(Json& j, const Gradient& g) {
  Json colors = Json::array(), alphas = Json::array();
  for (auto& k : g.colorKeys()) {
    Json c;
    to_json(c, k.color.WithAlpha(1));
    colors.push_back(Json{{"color", c}, {"time", k.time}});
  }
  for (auto& k : g.alphaKeys()) alphas.push_back(Json{{"alpha", k.alpha}, {"time", k.time}});
  j = Json{{"colorKeys", colors}, {"alphaKeys", alphas}, {"mode", g.mode == GradientMode::Fixed ? "Fixed" : "Blend"}};
}

void from_json(const Json& j, Gradient& g) {
  if (!j.is_object()) throw std::invalid_argument("a gradient is an object");
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  if (auto it = j.find("colorKeys"); it != j.end()) {
    if (!it->is_array()) throw std::invalid_argument("colorKeys: expected an array");
    for (const Json& k : *it) {
      GradientColorKey key;
      if (auto c = k.find("color"); c != k.end()) from_json(*c, key.color);
      key.time = k.value("time", 0.f);
      colors.push_back(key);
    }
  }
  if (auto it = j.find("alphaKeys"); it != j.end()) {
    if (!it->is_array()) throw std::invalid_argument("alphaKeys: expected an array");
    for (const Json& k : *it) alphas.push_back({k.value("alpha", 1.f), k.value("time", 0.f)});
  }
  GradientMode mode = GradientMode::Blend;
  if (auto it = j.find("mode"); it != j.end()) {
    if (*it == "Fixed" || *it == 1) mode = GradientMode::Fixed;
    else if (!(*it == "Blend" || *it == 0)) throw std::invalid_argument("mode: expected \"Blend\" or \"Fixed\"");
  }
  // Assigning last means that a throw above leaves `g` as it was.
  g = Gradient(std::move(colors), std::move(alphas), mode);
}

}  // namespace platform
