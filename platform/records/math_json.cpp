/*
 * Converts vectors, colours and rotations to and from JSON arrays. Reading checks the array's
 * length first, then each number, and throws on a mismatch.
 */
#include "platform/records/math_json.h"

#include <stdexcept>

#include "platform/records/record.h"

namespace platform {
namespace {
// Only a missing element gets the fallback; one that is present but not a number throws from
// ToFloat.
float At(const Json& j, std::size_t i, float fallback) {
  return i < j.size() ? record::ToFloat<float>(j.at(i)) : fallback;
}
void NeedArray(const Json& j, std::size_t min) {
  if (!j.is_array() || j.size() < min) throw std::invalid_argument("expected an array of " + std::to_string(min) + " numbers");
}
}  // namespace

void to_json(Json& j, const Vec2& v) { j = Json::array({v.x, v.y}); }
void from_json(const Json& j, Vec2& v) { NeedArray(j, 2); v = {At(j, 0, 0), At(j, 1, 0)}; }
void to_json(Json& j, const Vec3& v) { j = Json::array({v.x, v.y, v.z}); }
void from_json(const Json& j, Vec3& v) {
  // Two numbers are enough: [3, 4] reads as (3, 4, 0).
  NeedArray(j, 2);
  v = {At(j, 0, 0), At(j, 1, 0), At(j, 2, 0)};
}
void to_json(Json& j, const Color& c) { j = Json::array({c.r, c.g, c.b, c.a}); }
void from_json(const Json& j, Color& c) {
  if (j.is_string()) {
    if (!Color::FromHex(j.get<std::string>().c_str(), c)) throw std::invalid_argument("expected #RRGGBB or #RRGGBBAA");
    return;
  }
  NeedArray(j, 3);
  // Alpha defaults to 1, so [r, g, b] is opaque.
  c = {At(j, 0, 1), At(j, 1, 1), At(j, 2, 1), At(j, 3, 1)};
}
void to_json(Json& j, const Quat& q) { to_json(j, q.EulerAngles()); }
void from_json(const Json& j, Quat& q) {
  Vec3 e;
  from_json(j, e);
  // Euler angles share the Vec3 reader, so a missing third angle is 0.
  q = Quat::Euler(e);
}

}  // namespace platform
