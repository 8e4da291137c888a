#pragma once
// Enumerations in content: by name ("Circle") or by number (1). Give the type
// a from_json with the names in enumerator order, and records and prefab
// readers report an unknown value as a problem of that member:
//
//   enum class Shape { Rectangle, Circle };
//   inline void from_json(const Json& j, Shape& s) { s = platform::EnumFromJson<Shape>(j, {"Rectangle", "Circle"}); }
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "platform/records/json.h"

namespace platform {

template <class E>
E EnumFromJson(const Json& j, std::initializer_list<const char*> names) {
  if (j.is_number_integer()) {
    const auto v = j.get<long long>();
    if (v >= 0 && v < static_cast<long long>(names.size())) return static_cast<E>(v);
  } else if (j.is_string()) {
    int i = 0;
    for (const char* name : names) {
      if (j == name) return static_cast<E>(i);
      ++i;
    }
  }
  std::string known;
  for (const char* name : names) known += (known.empty() ? "" : ", ") + std::string(name);
  throw std::invalid_argument("unknown value " + j.dump() + " (one of " + known + ")");
}

}  // namespace platform
