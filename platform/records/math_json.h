#pragma once
// Vectors, rotations and colours in content: arrays of numbers
// ([x, y, z], Euler degrees for rotations, [r, g, b, a] or "#RRGGBB" for colours).
#include "platform/math/color.h"
#include "platform/math/quat.h"
#include "platform/records/json.h"

namespace platform {

void to_json(Json& j, const Vec2& v);
void from_json(const Json& j, Vec2& v);
void to_json(Json& j, const Vec3& v);
void from_json(const Json& j, Vec3& v);
void to_json(Json& j, const Color& c);
void from_json(const Json& j, Color& c);
void to_json(Json& j, const Quat& q);
void from_json(const Json& j, Quat& q);

}  // namespace platform
