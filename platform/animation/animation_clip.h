#pragma once
// A clip: keyframed curves on properties of an object or of named children,
// content under assets/Animations/:
//
//   { "wrapMode": "Loop",                       // Once (default), Loop, PingPong, ClampForever
//     "length": 1.0,                            // optional; default: the last key
//     "curves": [
//       { "path": "", "property": "position.y", "curve": { "keys": [[0, 0, 0, 0], [1, 2, 0, 0]] } },
//       { "path": "Body/Face", "property": "color.a", "curve": { "keys": [[0, 1], [0.5, 0]] } } ] }
//
// Properties: position.x/y/z and scale.x/y/z (local), rotation.x/y/z (local
// Euler degrees), active (on above 0.5), color.r/g/b/a (a graphic's or a
// renderer's colour). Paths are child paths below the animated object.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/curve.h"
#include "platform/records/json.h"

namespace platform {

enum class ClipWrap { Once, Loop, PingPong, ClampForever };

enum class AnimatedProperty {
  PositionX, PositionY, PositionZ,
  RotationX, RotationY, RotationZ,
  ScaleX, ScaleY, ScaleZ,
  Active,
  ColorR, ColorG, ColorB, ColorA,
};

// "position.y" -> PositionY; false for a name that is none of them.
bool ParseAnimatedProperty(std::string_view name, AnimatedProperty& out);

struct AnimationCurveBinding {
  std::string path;  // child path, "" for the animated object itself
  AnimatedProperty property = AnimatedProperty::PositionX;
  AnimationCurve curve;
};

class AnimationClip {
 public:
  std::string name;
  ClipWrap wrapMode = ClipWrap::Once;
  std::vector<AnimationCurveBinding> curves;

  // Seconds; the explicit length or else the time of the last key.
  float length() const;
  void SetLength(float seconds) { length_ = seconds; }

  // Reads a clip; problems ("curves[1].property: unknown") go to `problems`,
  // and the curves that read are kept.
  static std::shared_ptr<AnimationClip> FromJson(const Json& j, std::string name, std::vector<std::string>& problems);
  // Loads "Animations/..." by path; cached; none (reported once) when missing.
  static std::shared_ptr<const AnimationClip> Load(std::string_view path);

 private:
  float length_ = -1;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace platform
