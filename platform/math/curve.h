#pragma once
// Animation curves: Hermite keys with tangents, and what happens before the
// first key and after the last (wrap modes). In content:
//
//   { "keys": [ { "time": 0, "value": 0, "inTangent": 0, "outTangent": 0 },
//               [1, 1, 0, 0] ],                  // [time, value, in, out] also reads
//     "preWrapMode": "Clamp", "postWrapMode": "Loop" }
#include <cstdint>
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
  AnimationCurve(const AnimationCurve&) = default;
  AnimationCurve& operator=(const AnimationCurve&) = default;
  // The keys go with their match mark; the curve left behind has no keys.
  AnimationCurve(AnimationCurve&& other) noexcept
      : preWrapMode(other.preWrapMode), postWrapMode(other.postWrapMode), keys_(std::move(other.keys_)),
        keysMatch_(other.keysMatch_) {
    other.ForgetKeys();
  }
  AnimationCurve& operator=(AnimationCurve&& other) noexcept {
    if (this == &other) return *this;
    preWrapMode = other.preWrapMode;
    postWrapMode = other.postWrapMode;
    keys_ = std::move(other.keys_);
    keysMatch_ = other.keysMatch_;
    other.ForgetKeys();
    return *this;
  }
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

  bool operator==(const AnimationCurve& other) const {
    return preWrapMode == other.preWrapMode && postWrapMode == other.postWrapMode && keys_ == other.keys_;
  }
  // The same keys and wrap modes to the bit (a -0 is not a 0, a NaN matches
  // itself), so both evaluate alike at every time.
  //
  // Widgets ask this of the same pairs of curves every frame, so two curves
  // found alike once share a match mark and are known alike from then on
  // without reading their keys, until either's keys change. Like the rest
  // of a scene, a curve is asked from one thread at a time.
  bool Identical(const AnimationCurve& other) const {
    if (preWrapMode != other.preWrapMode || postWrapMode != other.postWrapMode) return false;
    if (keysMatch_ != 0 && keysMatch_ == other.keysMatch_) return true;
    if (keys_.size() != other.keys_.size() ||
        (!keys_.empty() && std::memcmp(keys_.data(), other.keys_.data(), keys_.size() * sizeof(Keyframe)) != 0))
      return false;
    ShareMatch(other);
    return true;
  }

 private:
  float WrapTime(float time) const;
  // Called by whatever changes the keys: the curves this one matched may no longer.
  void KeysChanged() { keysMatch_ = 0; }
  void ForgetKeys() {
    keys_.clear();
    keysMatch_ = 0;
  }
  // Both take one mark; any other curve that held either's stays alike to it.
  void ShareMatch(const AnimationCurve& other) const;

  std::vector<Keyframe> keys_;  // sorted by time
  // 0: not known to match any curve; otherwise every curve with this mark has
  // keys identical to the bit. Copies have the same keys, so they keep it.
  mutable std::uint64_t keysMatch_ = 0;
};

void to_json(Json& j, const Keyframe& k);
void from_json(const Json& j, Keyframe& k);
void to_json(Json& j, const WrapMode& m);
void from_json(const Json& j, WrapMode& m);
void to_json(Json& j, const AnimationCurve& c);
void from_json(const Json& j, AnimationCurve& c);

}  // namespace platform
