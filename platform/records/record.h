#pragma once
// Records are plain structs with public fields, mapped to JSON by member name
// with one declaration inside the struct:
//
//   struct Level { int number = 1; std::string name; std::vector<int> gates;
//                  BRISK_RECORD(Level, number, name, gates) };
//   struct Model : Database { int skill = 0; BRISK_RECORD_DERIVED(Model, Database, skill) };
//
// Reading keeps the default of every member the text lacks and ignores
// members it does not know; a member of the wrong type keeps its default and
// is reported to the active RecordIssues, so content checks can name it.
// A number the member cannot hold (out of its range, a fraction for an
// integer) is such a wrong value too: it is never cast.
// Numbers are written and read the same under every locale.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/records/json.h"

namespace platform {

// Collects the members that could not be read while it lives (per thread).
// An issue reported while a member is being read is prefixed with that
// member's path ("dynamicModel.gameplay.comboCount: ...", "heros[2].color: ...").
class RecordIssues {
 public:
  RecordIssues();
  ~RecordIssues();
  RecordIssues(const RecordIssues&) = delete;
  RecordIssues& operator=(const RecordIssues&) = delete;
  const std::vector<std::string>& issues() const { return issues_; }
  bool empty() const { return issues_.empty(); }
  static void Report(std::string issue);

 private:
  std::vector<std::string> issues_;
  RecordIssues* outer_;
};

namespace record {

// Marks the member (or list element) being read, for the issue paths.
class MemberPath {
 public:
  explicit MemberPath(std::string_view name);
  explicit MemberPath(std::size_t index);
  ~MemberPath();
  MemberPath(const MemberPath&) = delete;
  MemberPath& operator=(const MemberPath&) = delete;
};

// The JSON number as an integer of type T, or an exception naming why it is
// not one: out of the type's range (9e82, 12345678901234567890, -1 for an
// unsigned), or a fraction (2.5). Never a cast with an undefined result.
template <class T, class J>
T ToInteger(const J& j);
// The JSON number as a float of type T; a value past the type's range (1e300
// for a float) is an exception, as is anything that is not a number.
template <class T, class J>
T ToFloat(const J& j);

// Reads `j` into `out`: numbers through the checked conversions above, lists
// and maps element by element (so their numbers are checked too), anything
// else through its from_json. Throws when `j` does not fit; `out` may then
// hold part of the value, so callers read into a copy.
template <class J, class T>
void Read(const J& j, T& out);

// What Read throws once it has reported a list element or map entry under
// its own path ("segments[2]: ..."), so the member is not reported again.
class Reported : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class J, class T>
void ReadMember(const J& j, const char* name, T& member) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return;
  MemberPath path(name);
  try {
    // Starts from the current value, so a nested record or vector that the
    // text gives only in part keeps the defaults of what it leaves out.
    T value = member;
    Read(*it, value);
    member = std::move(value);
  } catch (const Reported&) {
  } catch (const std::exception& e) {
    RecordIssues::Report(e.what());
  }
}

// --- implementation ---------------------------------------------------------

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// "a 32-bit integer", "an unsigned 8-bit integer", "a 32-bit number".
std::string IntegerKind(int bits, bool isSigned);
std::string FloatKind(int bits);
[[noreturn]] void ThrowNotANumber(const char* jsonType, const std::string& kind);
[[noreturn]] void ThrowOutOfRange(const std::string& number, const std::string& kind);
[[noreturn]] void ThrowFraction(const std::string& number, const std::string& kind);

// Reads one element under its path; a failure is reported there.
template <class J, class T, class Key>
void ReadElement(const J& j, T& item, Key key) {
  MemberPath path(key);
  try {
    Read(j, item);
  } catch (const Reported&) {
    throw;
  } catch (const std::exception& e) {
    RecordIssues::Report(e.what());
    throw Reported(e.what());
  }
}

// An enumeration with a from_json of its own (names as text, say) is read by it.
template <class J, class E>
concept HasOwnFromJson = requires(const J& j, E& e) { from_json(j, e); };

}  // namespace detail

template <class T, class J>
T ToInteger(const J& j) {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
  using Limits = std::numeric_limits<T>;
  auto kind = [] { return detail::IntegerKind(Limits::digits + (Limits::is_signed ? 1 : 0), Limits::is_signed); };
  // Booleans read as 0 and 1, as they always have.
  if (j.is_boolean()) return static_cast<T>(j.template get<bool>() ? 1 : 0);
  if (j.is_number_unsigned()) {
    const auto u = j.template get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(Limits::max())) detail::ThrowOutOfRange(j.dump(), kind());
    return static_cast<T>(u);
  }
  if (j.is_number_integer()) {
    const auto i = j.template get<std::int64_t>();
    if constexpr (Limits::is_signed) {
      if (i < static_cast<std::int64_t>(Limits::min()) || i > static_cast<std::int64_t>(Limits::max()))
        detail::ThrowOutOfRange(j.dump(), kind());
    } else {
      if (i < 0 || static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(Limits::max()))
        detail::ThrowOutOfRange(j.dump(), kind());
    }
    return static_cast<T>(i);
  }
  if (j.is_number_float()) {
    const double d = j.template get<double>();
    // [low, high) holds exactly the doubles that convert: 2^digits is exact.
    const double high = std::ldexp(1.0, Limits::digits);
    const double low = Limits::is_signed ? -high : 0.0;
    if (!(d >= low && d < high)) detail::ThrowOutOfRange(j.dump(), kind());
    if (std::trunc(d) != d) detail::ThrowFraction(j.dump(), kind());
    return static_cast<T>(d);
  }
  detail::ThrowNotANumber(j.type_name(), kind());
}

template <class T, class J>
T ToFloat(const J& j) {
  static_assert(std::is_floating_point_v<T>);
  auto kind = [] { return detail::FloatKind(int(sizeof(T) * 8)); };
  if (j.is_boolean()) return j.template get<bool>() ? T(1) : T(0);
  if (!j.is_number()) detail::ThrowNotANumber(j.type_name(), kind());
  if (j.is_number_float()) {
    const double d = j.template get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
      detail::ThrowOutOfRange(j.dump(), kind());
    return static_cast<T>(d);
  }
  // Every 64-bit integer is within a float's range (rounded to the nearest).
  return j.is_number_unsigned() ? static_cast<T>(j.template get<std::uint64_t>())
                                : static_cast<T>(j.template get<std::int64_t>());
}

template <class J, class T>
void Read(const J& j, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    j.get_to(out);
  } else if constexpr (std::is_integral_v<T>) {
    out = ToInteger<T>(j);
  } else if constexpr (std::is_floating_point_v<T>) {
    out = ToFloat<T>(j);
  } else if constexpr (std::is_enum_v<T>) {
    if constexpr (detail::HasOwnFromJson<J, T>) {
      from_json(j, out);
    } else {
      // Only a value of the underlying type: which of them name an
      // enumerator is for the record that holds the member to check.
      out = static_cast<T>(ToInteger<std::underlying_type_t<T>>(j));
    }
  } else if constexpr (detail::IsVector<T>::value) {
    if (!j.is_array()) throw std::invalid_argument(std::string("expected a list, not ") + j.type_name());
    T items;
    items.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      typename T::value_type item{};
      detail::ReadElement(j[i], item, i);
      items.push_back(std::move(item));
    }
    out = std::move(items);
  } else if constexpr (detail::IsArray<T>::value) {
    if (!j.is_array() || j.size() < out.size())
      throw std::invalid_argument("expected a list of " + std::to_string(out.size()));
    for (std::size_t i = 0; i < out.size(); ++i) detail::ReadElement(j[i], out[i], i);
  } else if constexpr (detail::IsStringMap<T>::value) {
    if (!j.is_object()) throw std::invalid_argument(std::string("expected an object, not ") + j.type_name());
    T items;
    for (auto it = j.begin(); it != j.end(); ++it) {
      typename T::mapped_type item{};
      detail::ReadElement(it.value(), item, std::string_view(it.key()));
      items.emplace(it.key(), std::move(item));
    }
    out = std::move(items);
  } else if constexpr (detail::IsOptional<T>::value) {
    if (j.is_null()) {
      out.reset();
    } else {
      typename T::value_type item{};
      Read(j, item);
      out = std::move(item);
    }
  } else {
    j.get_to(out);
  }
}

}  // namespace record

// Parses `text` into a record; false (with `error` set) when it is not JSON
// or not an object. Members are read as above.
template <class T>
bool FromJsonText(const std::string& text, T& out, std::string* error = nullptr) {
  Json j = Json::parse(text, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) {
    if (error) *error = j.is_discarded() ? "not valid JSON" : "not a JSON object";
    return false;
  }
  j.get_to(out);
  return true;
}

template <class T>
std::string ToJsonText(const T& value, int indent = -1) {
  Json j = value;
  return j.dump(indent);
}

}  // namespace platform

namespace platform::record {
// A record declared with the macros below: BriskRecordFields(visit, record)
// calls visit(name, member) for each member in the order of its JSON object
// (a derived record's base first), so a writer or reader can go through the
// text without building a document.
//
// The visit is always inlined into its caller: a visitor holds the caller's
// state (a text cursor, which members were seen) by reference, and through
// an out-of-line visit every member's step loaded and stored that state in
// memory instead of keeping it in registers.
struct AnyFieldVisitor {
  template <class M>
  void operator()(const char*, M&) const;
};
template <class T>
concept HasFields = requires(T& t, AnyFieldVisitor& v) { BriskRecordFields(v, t); };
}  // namespace platform::record

#define BRISK_RECORD_TO(field) j[#field] = t.field;
#define BRISK_RECORD_FROM(field) ::platform::record::ReadMember(j, #field, t.field);
#define BRISK_RECORD_VISIT(field) visit(#field, t.field);

#define BRISK_RECORD(Type, ...)                                                                     \
  template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>          \
  friend void to_json(J& j, const Type& t) {                                                       \
    if (!j.is_object()) j = J::object();                                                           \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BRISK_RECORD_TO, __VA_ARGS__))                        \
  }                                                                                                \
  template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>          \
  friend void from_json(const J& j, Type& t) {                                                     \
    if (!j.is_object()) {                                                                          \
      ::platform::RecordIssues::Report(#Type ": not an object");                                   \
      return;                                                                                      \
    }                                                                                              \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BRISK_RECORD_FROM, __VA_ARGS__))                      \
  }                                                                                                \
  template <class V, class Self, std::enable_if_t<std::is_same_v<std::remove_const_t<Self>, Type>, int> = 0> \
  [[gnu::always_inline]] friend void BriskRecordFields(V& visit, Self& t) {                        \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BRISK_RECORD_VISIT, __VA_ARGS__))                     \
  }

#define BRISK_RECORD_DERIVED(Type, Base, ...)                                                       \
  template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>          \
  friend void to_json(J& j, const Type& t) {                                                       \
    to_json(j, static_cast<const Base&>(t));                                                       \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BRISK_RECORD_TO, __VA_ARGS__))                        \
  }                                                                                                \
  template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>          \
  friend void from_json(const J& j, Type& t) {                                                     \
    from_json(j, static_cast<Base&>(t));                                                           \
    if (!j.is_object()) return;                                                                    \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BRISK_RECORD_FROM, __VA_ARGS__))                      \
  }                                                                                                \
  template <class V, class Self, std::enable_if_t<std::is_same_v<std::remove_const_t<Self>, Type>, int> = 0> \
    requires ::platform::record::HasFields<Base>                                                  \
  [[gnu::always_inline]] friend void BriskRecordFields(V& visit, Self& t) {                        \
    BriskRecordFields(visit, static_cast<std::conditional_t<std::is_const_v<Self>, const Base&, Base&>>(t)); \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BRISK_RECORD_VISIT, __VA_ARGS__))                     \
  }
