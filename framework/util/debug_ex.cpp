/*
 * Turns a value into a one-line text in two steps: it is first read into a Tree, then Dump walks
 * that tree recursively. Plain JSON enters through FromJson, other types through the Serializer in
 * the header, which also calls FromJson and the text helpers here. Marked keys in the tree
 * separate properties from fields, and Dump strips the mark when printing.
 */
#include "framework/util/debug_ex.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>

namespace tessaro::DebugEx {
namespace detail {

std::string FloatText(float value) { return fmt::format("{}", value); }

std::string FunctionText(const std::type_info& type) {
  int status = 0;
  // Returns a malloc'ed buffer that must be released with free, or null on failure; then the raw
  // type name is used and free(nullptr) does nothing.
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string text = status == 0 && readable ? readable : type.name();
  std::free(readable);
  return text;
}

Tree FromJson(const platform::Json& value, bool singlePrecision) {
  switch (value.type()) {
    case platform::Json::value_t::object: {
      Tree out = Tree::object();
      for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = FromJson(it.value(), singlePrecision);
      return out;
    }
    case platform::Json::value_t::array: {
      Tree out = Tree::array();
      for (const auto& e : value) out.push_back(FromJson(e, singlePrecision));
      return out;
    }
    case platform::Json::value_t::string: return value.get<std::string>();
    case platform::Json::value_t::boolean: return value.get<bool>();
    case platform::Json::value_t::number_integer: return value.get<std::int64_t>();
    case platform::Json::value_t::number_unsigned: return value.get<std::uint64_t>();
    case platform::Json::value_t::number_float:
      // Stored as text, so Dump prints it unchanged: a float 0.1 widened to 0.10000000149011612
      // comes out as 0.1.
      if (singlePrecision) return FloatText(static_cast<float>(value.get<double>()));
      return value.get<double>();
    default: return nullptr;
  }
}

namespace {

// The text between the brackets of a plain value; none for a value that is
// no plain value (a list, an object, raw bytes).
std::optional<std::string> PlainText(const Tree& value) {
  switch (value.type()) {
    case Tree::value_t::string: return value.get_ref<const std::string&>();
    case Tree::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Tree::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
    case Tree::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
    case Tree::value_t::number_float: return fmt::format("{}", value.get<double>());
    default: return std::nullopt;
  }
}

}  // namespace

std::string Dump(const Tree& value, MemberType memberTypes, int levels) {
  if (value.is_null()) return "[null]";
  // A text holding just one NUL character reads as null, while an empty text prints as [].
  if (auto text = PlainText(value)) return *text == std::string(1, '\0') ? "[null]" : "[" + *text + "]";
  if (value.is_array()) {
    std::string out = "{";
    // A list uses up a level but is not cut off itself: at levels 1 a list of two records prints
    // {{} {}}, and their members need levels 2.
    for (const auto& e : value) out += Dump(e, memberTypes, levels - 1) + " ";
    if (out.size() > 3 && out.back() == ' ') out.pop_back();
    return out + "}";
  }
  if (!value.is_object()) return "";
  if (levels <= 0) return "{}";
  std::string out = "{";
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& key = it.key();
    // The mark is one character, so substr(1) below gives back the plain name.
    const bool property = !key.empty() && key.front() == kPropertyMark;
    if (!Shows(memberTypes, property ? MemberType::Property : MemberType::Field)) continue;
    out += (property ? key.substr(1) : key) + Dump(it.value(), memberTypes, levels - 1) + " ";
  }
  // Removes the space after the last member; with no member shown, the last character is the brace
  // and the result is {}.
  if (out.back() == ' ') out.pop_back();
  out += "}";
  // The length is in bytes and checked for nested records too, so a long inner record also starts
  // on a new line.
  return out.size() > 100 ? "\n" + out : out;
}

}  // namespace detail

// Keys of plain JSON normally carry no mark and count as fields, so asking for properties alone
// prints {} for an object.
std::string GetStringDebug(const platform::Json& value, MemberType memberTypes, int levels) {
  return detail::Dump(detail::FromJson(value, false), memberTypes, levels);
}

}  // namespace tessaro::DebugEx
