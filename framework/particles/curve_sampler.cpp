/*
 * Decides once, at construction, whether a curve or gradient needs evaluating per particle, and
 * stores the curve's fixed value if not.
 */
#include "framework/particles/curve_sampler.h"

namespace tessaro {

using platform::MinMaxCurveMode;

// A single sloped key already counts as not flat. `value` is written only when the result is true.
bool IsFlat(const platform::AnimationCurve& curve, float& value) {
  const auto& keys = curve.keys();
  if (keys.empty()) {
    value = 0;
    return true;
  }
  for (const auto& k : keys)
    if (k.value != keys.front().value || k.inTangent != 0 || k.outTangent != 0) return false;
  value = keys.front().value;
  return true;
}

// Keeps a reference, so the curve must outlive the sampler, and later edits don't reach value_.
// value_ counts only while constant_ is true.
CurveSampler::CurveSampler(const platform::MinMaxCurve& curve) : curve_(curve) {
  switch (curve.mode) {
    case MinMaxCurveMode::Constant:
      constant_ = true;
      value_ = curve.constantMax;
      break;
    case MinMaxCurveMode::TwoConstants:
      constant_ = curve.constantMin == curve.constantMax;
      value_ = curve.constantMax;
      break;
    case MinMaxCurveMode::Curve: {
      float v = 0;
      constant_ = IsFlat(curve.curveMax, v);
      // A flat curve at 2 with multiplier 3 is stored as 6.
      value_ = v * curve.curveMultiplier;
      break;
    }
    case MinMaxCurveMode::TwoCurves: {
      float lo = 0, hi = 0;
      constant_ = IsFlat(curve.curveMin, lo) && IsFlat(curve.curveMax, hi) && lo == hi;
      value_ = hi * curve.curveMultiplier;
      break;
    }
  }
}

GradientSampler::GradientSampler(const platform::MinMaxGradient& gradient) : gradient_(gradient) {
  constant_ = gradient.mode == platform::MinMaxGradientMode::Color;
}

}  // namespace tessaro
