#pragma once
// Colour gradients: colour keys and alpha keys over 0..1, blended or stepped.
// In content:
//   { "colorKeys": [ { "color": "#FF0000", "time": 0 }, { "color": [0, 0, 1], "time": 1 } ],
//     "alphaKeys": [ { "alpha": 1, "time": 0 } ], "mode": "Blend" }
#include <vector>

#include "platform/math/color.h"
#include "platform/records/json.h"

namespace platform {

struct GradientColorKey {
  Color color = Color::White();  // alpha ignored
  float time = 0;
  bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
  bool operator==(const GradientAlphaKey&) const = default;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
 public:
  // White and opaque everywhere.
  Gradient();
  Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas,
           GradientMode mode = GradientMode::Blend);
  static Gradient TwoColors(Color from, Color to);

  // Time is clamped to 0..1.
  Color Evaluate(float time) const;
  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  GradientMode mode = GradientMode::Blend;
  bool operator==(const Gradient&) const = default;

 private:
  std::vector<GradientColorKey> colorKeys_;  // sorted by time
  std::vector<GradientAlphaKey> alphaKeys_;
};

void to_json(Json& j, const Gradient& g);
void from_json(const Json& j, Gradient& g);

}  // namespace platform
