#pragma once
// Values that content gives as a constant, a curve, or a range between two of
// either (particles, widgets). `lerp` picks inside a range: 0 the minimum, 1
// the maximum; callers pass a random value for random ranges.
//
//   { "mode": "TwoConstants", "constantMin": 1, "constantMax": 2 }
//   { "mode": "Curve", "curve": {...}, "curveMultiplier": 2 }
//   3.5                                          // a plain number: a constant
//   [1, 2]                                       // two numbers: a random value between them
//   { "mode": "TwoColors", "colorMin": "#FFFFFF", "colorMax": [1, 0, 0, 1] }
#include "platform/math/curve.h"
#include "platform/math/gradient.h"

namespace platform {

enum class MinMaxCurveMode { Constant, Curve, TwoCurves, TwoConstants };

struct MinMaxCurve {
  MinMaxCurveMode mode = MinMaxCurveMode::Constant;
  float constantMin = 0;
  float constantMax = 0;  // also the value of Constant mode
  float curveMultiplier = 1;
  AnimationCurve curveMin;
  AnimationCurve curveMax;  // also the curve of Curve mode

  MinMaxCurve() = default;
  MinMaxCurve(float constant) : constantMax(constant) {}
  MinMaxCurve(float min, float max) : mode(MinMaxCurveMode::TwoConstants), constantMin(min), constantMax(max) {}
  MinMaxCurve(float multiplier, AnimationCurve curve)
      : mode(MinMaxCurveMode::Curve), curveMultiplier(multiplier), curveMax(std::move(curve)) {}

  float constant() const { return constantMax; }
  // `time` is the normalised time the curves are read at.
  float Evaluate(float time, float lerp = 1) const;
  bool operator==(const MinMaxCurve&) const = default;
};

enum class MinMaxGradientMode { Color, Gradient, TwoColors, TwoGradients, RandomColor };

struct MinMaxGradient {
  MinMaxGradientMode mode = MinMaxGradientMode::Color;
  Color colorMin = Color::White();
  Color colorMax = Color::White();  // also the colour of Color mode
  Gradient gradientMin;
  Gradient gradientMax;  // also the gradient of Gradient and RandomColor modes

  MinMaxGradient() = default;
  MinMaxGradient(Color c) : colorMax(c) {}
  MinMaxGradient(Color min, Color max) : mode(MinMaxGradientMode::TwoColors), colorMin(min), colorMax(max) {}
  MinMaxGradient(Gradient g) : mode(MinMaxGradientMode::Gradient), gradientMax(std::move(g)) {}

  Color color() const { return colorMax; }
  // RandomColor reads the gradient at `lerp` and ignores `time`.
  Color Evaluate(float time, float lerp = 1) const;
  bool operator==(const MinMaxGradient&) const = default;
};

void to_json(Json& j, const MinMaxCurve& c);
void from_json(const Json& j, MinMaxCurve& c);
void to_json(Json& j, const MinMaxGradient& g);
void from_json(const Json& j, MinMaxGradient& g);

}  // namespace platform
