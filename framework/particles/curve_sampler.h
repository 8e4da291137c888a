#pragma once
// Reads a min/max curve or gradient for many particles in one frame. A value
// that is the same at every time and blend (a constant, or a flat curve) is
// read once; the rest are evaluated per particle.
#include "platform/math/min_max.h"

namespace tessaro {

class CurveSampler {
 public:
  explicit CurveSampler(const platform::MinMaxCurve& curve);
  float operator()(float time, float blend) const { return constant_ ? value_ : curve_.Evaluate(time, blend); }
  bool constant() const { return constant_; }
  float value() const { return value_; }

 private:
  const platform::MinMaxCurve& curve_;
  bool constant_ = false;
  float value_ = 0;
};

class GradientSampler {
 public:
  explicit GradientSampler(const platform::MinMaxGradient& gradient);
  platform::Color operator()(float time, float blend) const {
    return constant_ ? gradient_.colorMax : gradient_.Evaluate(time, blend);
  }

 private:
  const platform::MinMaxGradient& gradient_;
  bool constant_ = false;
};

// Whether the curve reads `value` at every time (its keys share one value and are flat).
bool IsFlat(const platform::AnimationCurve& curve, float& value);

}  // namespace tessaro
