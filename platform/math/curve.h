#pragma once
// Animation curves: Hermite keys with tangents, and what happens before the
// first key and after the last (wrap modes). In content:
//
//   { "keys": [ { "time": 0, "value": 0, "inTangent": 0, "outTangent": 0 },
//               [1, 1, 0, 0] ],                  // [time, value, in, out] also reads
//     "preWrapMode": "Clamp", "postWrapMode": "Loop" }
#include <cstring>
#include <vector>

#include "platform/records/json.h"

namespace platform {

struct Keyframe {
  float time = 0, value = 0;
  float inTangent = 0, outTangent = 0;  // slope (value per time); infinite holds the key's value
  constexpr bool operator==(const Keyframe&) const = default;
};

// Clamp and ClampForever both hold the end key's value.
enum class WrapMode { Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Zero tangents at both ends: 3t^2 - 2t^3 over 0..1.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  // 0 for a curve without keys.
  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return int(keys_.size()); }
  // Inserts keeping time order; returns its index, or -1 when a key already has that time.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
  void SetKeys(std::vector<Keyframe> keys);
  void RemoveKey(int index);

  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

  bool operator==(const AnimationCurve&) const = default;
  // The same keys and wrap modes to the bit (a -0 is not a 0, a NaN matches
  // itself), so both evaluate alike at every time.
  bool Identical(const AnimationCurve& other) const {
    return preWrapMode == other.preWrapMode && postWrapMode == other.postWrapMode &&
           keys_.size() == other.keys_.size() &&
           (keys_.empty() || std::memcmp(keys_.data(), other.keys_.data(), keys_.size() * sizeof(Keyframe)) == 0);
  }

 private:
  float WrapTime(float time) const;
  std::vector<Keyframe> keys_;  // sorted by time
};

void to_json(Json& j, const Keyframe& k);
void from_json(const Json& j, Keyframe& k);
void to_json(Json& j, const WrapMode& m);
void from_json(const Json& j, WrapMode& m);
void to_json(Json& j, const AnimationCurve& c);
void from_json(const Json& j, AnimationCurve& c);

}  // namespace platform
