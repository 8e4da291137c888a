#pragma once
// Small vectors of the configuration records. Stored as JSON objects with
// members x, y (and z); an array [x, y, z] is read too, as designers write it.
#include <cstddef>
#include <stdexcept>
#include <string>

#include "platform/math/vector.h"
#include "platform/records/record.h"

namespace brisk::model {

namespace detail {

// A wrong shape throws, so the record member that holds the vector keeps its
// default and is reported under its own name.
template <class J, class V>
void ReadVector(const J& j, V& v) {
  auto* fields = V::Fields();
  if (j.is_array()) {
    if (j.size() != V::kSize) throw std::invalid_argument("expected " + std::to_string(V::kSize) + " numbers");
    for (std::size_t i = 0; i < V::kSize; ++i) {
      if (!j[i].is_number()) throw std::invalid_argument("element " + std::to_string(i) + " is not a number");
      ::platform::record::Read(j[i], v.*fields[i]);  // checked: 9e82 is no int
    }
    return;
  }
  if (!j.is_object()) throw std::invalid_argument("expected an object with x, y" + std::string(V::kSize > 2 ? ", z" : ""));
  static const char* names[] = {"x", "y", "z"};
  for (std::size_t i = 0; i < V::kSize; ++i) ::platform::record::ReadMember(j, names[i], v.*fields[i]);
}

template <class J, class V>
void WriteVector(J& j, const V& v) {
  static const char* names[] = {"x", "y", "z"};
  j = J::object();
  auto* fields = V::Fields();
  for (std::size_t i = 0; i < V::kSize; ++i) j[names[i]] = v.*fields[i];
}

}  // namespace detail

// Needs kSize and Fields in the type, and a type in this namespace so that detail resolves to the
// helpers above. The enable_if keeps the functions to JSON arguments.
#define BRISK_MODEL_VECTOR_JSON(Type)                                                                \
  template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>          \
  friend void to_json(J& j, const Type& t) { detail::WriteVector(j, t); }                          \
  template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>          \
  friend void from_json(const J& j, Type& t) { detail::ReadVector(j, t); }

struct Float2 {
  float x = 0, y = 0;
  static constexpr std::size_t kSize = 2;
  // The array is static because the function returns a pointer to its first element, which must
  // outlive the call.
  static auto Fields() { static float Float2::*f[] = {&Float2::x, &Float2::y}; return f; }
  operator platform::Vec2() const { return {x, y}; }
  bool operator==(const Float2&) const = default;
  BRISK_MODEL_VECTOR_JSON(Float2)
};

struct Float3 {
  float x = 0, y = 0, z = 0;
  static constexpr std::size_t kSize = 3;
  static auto Fields() { static float Float3::*f[] = {&Float3::x, &Float3::y, &Float3::z}; return f; }
  operator platform::Vec3() const { return {x, y, z}; }
  bool operator==(const Float3&) const = default;
  BRISK_MODEL_VECTOR_JSON(Float3)
};

struct Int2 {
  int x = 0, y = 0;
  static constexpr std::size_t kSize = 2;
  static auto Fields() { static int Int2::*f[] = {&Int2::x, &Int2::y}; return f; }
  bool operator==(const Int2&) const = default;
  BRISK_MODEL_VECTOR_JSON(Int2)
};

// Rewards::GetRandom reads one as a percent chance in x and the payout bounds in y and z.
struct Int3 {
  int x = 0, y = 0, z = 0;
  static constexpr std::size_t kSize = 3;
  static auto Fields() { static int Int3::*f[] = {&Int3::x, &Int3::y, &Int3::z}; return f; }
  bool operator==(const Int3&) const = default;
  BRISK_MODEL_VECTOR_JSON(Int3)
};

#undef BRISK_MODEL_VECTOR_JSON

}  // namespace brisk::model
