#pragma once
// A one-line dump of any value for logs: {a[1] b[x]}. A record's fields are
// the members of its BRISK_RECORD; its properties are the readable values a
// type lists with BRISK_DEBUG_PROPERTIES (const member functions without
// arguments). `memberTypes` chooses which of the two a dump shows.
//
//   struct Slot { int a = 1; std::string b = "x"; float Fill() const { return 0.1f; }
//                 BRISK_RECORD(Slot, a, b) BRISK_DEBUG_PROPERTIES(Slot, Fill) };
//   DebugEx::GetStringDebug(slot, DebugEx::MemberType::Field, 1);     // {a[1] b[x]}
//   DebugEx::GetStringDebug(slot, DebugEx::MemberType::Property, 1);  // {Fill[0.1]}
//
// Numbers print at the precision of the type they come from: a float as the
// shortest text that reads back as that float (0.1, not 0.10000000149011612).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/records/json.h"

namespace tessaro::DebugEx {

enum class MemberType : int { Field = 2, Property = 4 };
constexpr MemberType operator|(MemberType a, MemberType b) {
  return static_cast<MemberType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool Shows(MemberType memberTypes, MemberType kind) {
  return (static_cast<int>(memberTypes) & static_cast<int>(kind)) != 0;
}
inline constexpr MemberType kAllMembers = MemberType::Field | MemberType::Property;

namespace detail {

template <typename T, typename SFINAE = void>
struct Serializer;
// What a dump is read from: JSON whose numbers keep the precision of their
// source (a float becomes its own shortest text) and whose object keys tell
// properties from fields.
using Tree = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t,
                                  double, std::allocator, Serializer>;
// Starts a property's key in a tree; no member name can hold it.
inline constexpr char kPropertyMark = '\x01';

std::string FloatText(float value);
std::string FunctionText(const std::type_info& type);
// JSON read into a tree; with `singlePrecision` its fractional numbers came from floats.
Tree FromJson(const platform::Json& value, bool singlePrecision);
std::string Dump(const Tree& value, MemberType memberTypes, int levels);

template <class T>
concept HasProperties = requires(const T& t) { DebugProperties(t, [](const char*, auto&&) {}); };
template <class T>
struct IsFunction : std::false_type {};
template <class R, class... A>
struct IsFunction<std::function<R(A...)>> : std::true_type {};
// A value that may be missing and otherwise shows what it points to.
template <class T>
concept Nullable = !std::is_array_v<T> && !std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char> &&
                   !IsFunction<T>::value &&
                   requires(const T& v) {
                     static_cast<bool>(v);
                     *v;
                   };
template <class T>
concept NlohmannReadable = requires(Tree& j, const T& v) { nlohmann::adl_serializer<T>::to_json(j, v); };
// Values with a JSON form of their own only (vectors, colours, rotations):
// they are single-precision throughout the platform.
template <class T>
concept JsonReadable = std::is_constructible_v<platform::Json, const T&>;

template <class T>
void AddProperties(Tree& j, const T& value) {
  if (!j.is_object()) j = Tree::object();
  DebugProperties(value, [&j](const char* name, auto&& read) {
    try {
      Tree readValue = read();
      j[std::string(1, kPropertyMark) + name] = std::move(readValue);
    } catch (...) {
      // A property that cannot be read is left out of the dump.
    }
  });
}

template <typename T, typename>
struct Serializer {
  template <class J, class V>
    requires(IsFunction<T>::value || Nullable<T> || NlohmannReadable<T> || JsonReadable<T> || HasProperties<T>)
  static void to_json(J& j, V&& value) {
    if constexpr (std::is_same_v<T, float>) {
      j = FloatText(value);
    } else if constexpr (IsFunction<T>::value) {
      if (value) j = FunctionText(typeid(T));
      else j = nullptr;
    } else if constexpr (Nullable<T>) {
      if (value) j = Tree(*value);
      else j = nullptr;
    } else if constexpr (NlohmannReadable<T>) {
      nlohmann::adl_serializer<T>::to_json(j, std::forward<V>(value));
      if constexpr (HasProperties<T>) AddProperties(j, value);
    } else if constexpr (JsonReadable<T>) {
      j = FromJson(platform::Json(value), true);
      if constexpr (HasProperties<T>) AddProperties(j, value);
    } else {
      AddProperties(j, value);
    }
  }
  template <class J, class V>
    requires requires(J&& j, V& v) { nlohmann::adl_serializer<T>::from_json(std::forward<J>(j), v); }
  static void from_json(J&& j, V& value) {
    nlohmann::adl_serializer<T>::from_json(std::forward<J>(j), value);
  }
};

}  // namespace detail

std::string GetStringDebug(const platform::Json& value, MemberType memberTypes, int levels);
inline std::string GetStringDebug(const platform::Json& value, int levels) {
  return GetStringDebug(value, kAllMembers, levels);
}

template <class T>
std::string GetStringDebug(const T& value, MemberType memberTypes, int levels) {
  detail::Tree tree = value;
  return detail::Dump(tree, memberTypes, levels);
}
template <class T>
std::string GetStringDebug(const T& value, int levels) {
  return GetStringDebug(value, kAllMembers, levels);
}

}  // namespace tessaro::DebugEx

#define BRISK_DEBUG_PROPERTY(name) visit(#name, [&t] { return t.name(); });
// The properties a dump shows beside a record's fields: const member
// functions without arguments, listed by name.
#define BRISK_DEBUG_PROPERTIES(Type, ...)                                      \
  template <class Visit>                                                       \
  friend void DebugProperties(const Type& t, Visit&& visit) {                  \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BRISK_DEBUG_PROPERTY, __VA_ARGS__)) \
  }
