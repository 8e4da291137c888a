/*
 * Evaluates values given as a constant, a curve, a gradient or a range between two of them, and
 * converts them to and from JSON. The mode decides which members count, and the Max members also
 * serve the modes that need a single value. The readers fill a fresh value and assign it to the
 * target at the end, so a throw on bad input leaves the target as it was.
 */
#include "platform/math/min_max.h"

#include <stdexcept>

#include "platform/records/math_json.h"

namespace platform {

// Both range modes clamp `lerp`, so a pick outside 0..1 gives one of the ends. The multiplier
// scales curve results only: curves reading 1 and 3 at `time`, with `lerp` 0.25 and multiplier 2,
// give 1.5 * 2 = 3.
float MinMaxCurve::Evaluate(float time, float lerp) const {
  switch (mode) {
    case MinMaxCurveMode::Constant: return constantMax;
    case MinMaxCurveMode::TwoConstants: return LerpUnclamped(constantMin, constantMax, Clamp01(lerp));
    case MinMaxCurveMode::Curve: return curveMax.Evaluate(time) * curveMultiplier;
    case MinMaxCurveMode::TwoCurves:
      return LerpUnclamped(curveMin.Evaluate(time), curveMax.Evaluate(time), Clamp01(lerp)) * curveMultiplier;
  }
  // Reached only when `mode` holds a number that is none of the enumerators.
  return constantMax;
}

Color MinMaxGradient::Evaluate(float time, float lerp) const {
  switch (mode) {
    case MinMaxGradientMode::Color: return colorMax;
    case MinMaxGradientMode::TwoColors: return Lerp(colorMin, colorMax, lerp);
    case MinMaxGradientMode::Gradient: return gradientMax.Evaluate(time);
    case MinMaxGradientMode::TwoGradients: return Lerp(gradientMin.Evaluate(time), gradientMax.Evaluate(time), lerp);
    case MinMaxGradientMode::RandomColor: return gradientMax.Evaluate(lerp);
  }
  return colorMax;
}

namespace {

// Takes a mode as a whole number or as a name, and either way the index is cast straight to the
// enum: 3 and "TwoConstants" both give TwoConstants. A number written as 3.0 is not an integer to
// the JSON library and throws.
template <class E, std::size_t N>
E ModeFrom(const Json& j, const char* const (&names)[N]) {
  if (j.is_number_integer()) {
    int v = j.get<int>();
    if (v >= 0 && v < int(N)) return E(v);
  } else if (j.is_string()) {
    for (std::size_t i = 0; i < N; ++i)
      if (j == names[i]) return E(i);
  }
  throw std::invalid_argument("mode: unknown value " + j.dump());
}

// The order must match the enumerators of MinMaxCurveMode, because to_json indexes by the enum
// value and ModeFrom casts the index back. The same holds for the gradient names.
const char* const kCurveModes[] = {"Constant", "Curve", "TwoCurves", "TwoConstants"};
const char* const kGradientModes[] = {"Color", "Gradient", "TwoColors", "TwoGradients", "RandomColor"};

}  // namespace

void to_json(Json& j, const MinMaxCurve& c) {
  j = Json{{"mode", kCurveModes[int(c.mode)]}};
  switch (c.mode) {
    case MinMaxCurveMode::Constant: j["constant"] = c.constantMax; break;
    case MinMaxCurveMode::TwoConstants:
      j["constantMin"] = c.constantMin;
      j["constantMax"] = c.constantMax;
      break;
    // Writes its extra curve, then shares the curveMax and multiplier output of Curve mode.
    case MinMaxCurveMode::TwoCurves: j["curveMin"] = c.curveMin; [[fallthrough]];
    case MinMaxCurveMode::Curve:
      j["curveMax"] = c.curveMax;
      j["curveMultiplier"] = c.curveMultiplier;
      break;
  }
}

void from_json(const Json& j, MinMaxCurve& c) {
  if (j.is_number()) {
    c = MinMaxCurve(j.get<float>());
    return;
  }
  if (j.is_array()) {
    if (j.size() != 2 || !j[0].is_number() || !j[1].is_number())
      throw std::invalid_argument("a range is two numbers, [min, max]");
    c = MinMaxCurve(j[0].get<float>(), j[1].get<float>());
    return;
  }
  if (!j.is_object()) throw std::invalid_argument("expected a number, [min, max] or an object");
  MinMaxCurve out;
  // Without "mode" the value stays Constant, even if the object holds curves.
  if (auto it = j.find("mode"); it != j.end()) out.mode = ModeFrom<MinMaxCurveMode>(*it, kCurveModes);
  out.constantMin = j.value("constantMin", 0.f);
  // "constantMax" wins over the short form "constant"; with neither the value is 0.
  out.constantMax = j.value("constantMax", j.value("constant", 0.f));
  out.curveMultiplier = j.value("curveMultiplier", 1.f);
  if (auto it = j.find("curveMin"); it != j.end()) from_json(*it, out.curveMin);
  if (auto it = j.find("curveMax"); it != j.end()) from_json(*it, out.curveMax);
  else if (auto k = j.find("curve"); k != j.end()) from_json(*k, out.curveMax);
  c = std::move(out);
}

void to_json(Json& j, const MinMaxGradient& g) {
  j = Json{{"mode", kGradientModes[int(g.mode)]}};
  switch (g.mode) {
    case MinMaxGradientMode::Color: to_json(j["color"], g.colorMax); break;
    case MinMaxGradientMode::TwoColors:
      to_json(j["colorMin"], g.colorMin);
      to_json(j["colorMax"], g.colorMax);
      break;
    case MinMaxGradientMode::TwoGradients: to_json(j["gradientMin"], g.gradientMin); [[fallthrough]];
    case MinMaxGradientMode::Gradient:
    case MinMaxGradientMode::RandomColor: to_json(j["gradientMax"], g.gradientMax); break;
  }
}

void from_json(const Json& j, MinMaxGradient& g) {
  MinMaxGradient out;
  // The fresh value is already in Color mode, so only its colour has to be read.
  if (j.is_string() || j.is_array()) {  // a plain colour
    from_json(j, out.colorMax);
    g = out;
    return;
  }
  if (!j.is_object()) throw std::invalid_argument("expected a colour or an object");
  if (auto it = j.find("mode"); it != j.end()) out.mode = ModeFrom<MinMaxGradientMode>(*it, kGradientModes);
  // Colours that are not given stay white, the default of both members.
  if (auto it = j.find("colorMin"); it != j.end()) from_json(*it, out.colorMin);
  if (auto it = j.find("colorMax"); it != j.end()) from_json(*it, out.colorMax);
  else if (auto c = j.find("color"); c != j.end()) from_json(*c, out.colorMax);
  if (auto it = j.find("gradientMin"); it != j.end()) from_json(*it, out.gradientMin);
  if (auto it = j.find("gradientMax"); it != j.end()) from_json(*it, out.gradientMax);
  else if (auto k = j.find("gradient"); k != j.end()) from_json(*k, out.gradientMax);
  g = std::move(out);
}

}  // namespace platform
