#pragma once
// Enumeration members in content, given by name or by number:
//
//   ReadEnum(j, "mode", mode, {{"Sinus", 0}, {"Perlin", 1}});   // "mode": "Perlin" or "mode": 1
//
// A value that names no entry keeps the member and is reported to the active
// RecordIssues under the member's name.
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/math/space.h"
#include "platform/records/record.h"

namespace tessaro {

using EnumNames = std::initializer_list<std::pair<const char*, int>>;

template <class E>
void ReadEnum(const platform::Json& j, const char* name, E& out, EnumNames names) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return;
  for (const auto& [text, value] : names)
    if ((it->is_string() && *it == text) || (it->is_number_integer() && *it == value)) {
      out = static_cast<E>(value);
      return;
    }
  std::string known;
  for (const auto& entry : names) known += (known.empty() ? "" : ", ") + std::string(entry.first);
  platform::RecordIssues::Report(std::string(name) + ": " + it->dump() + " is not one of " + known);
}

inline void ReadSpace(const platform::Json& j, const char* name, platform::Space& out) {
  ReadEnum(j, name, out, {{"World", 0}, {"Local", 1}});
}

}  // namespace tessaro
