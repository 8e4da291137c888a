/*
 * Renders a JSON value recursively, with scalars in square brackets and containers in braces, each
 * nested level passing on a smaller depth limit.
 */
#include "framework/util/debug_ex.h"

namespace tessaro::DebugEx {

std::string GetStringDebug(const platform::Json& value, int levels) {
  if (value.is_null()) return "[null]";
  if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    // A string of one NUL character prints like null.
    return s == std::string(1, '\0') ? "[null]" : "[" + s + "]";
  }
  if (value.is_primitive()) return "[" + value.dump() + "]";
  if (value.is_array()) {
    std::string out = "{";
    for (const auto& e : value) out += GetStringDebug(e, levels - 1) + " ";
    if (out.size() > 3 && out.back() == ' ') out.pop_back();
    return out + "}";
  }
  // Only objects obey the limit; arrays above are expanded at any depth.
  if (levels <= 0) return "{}";
  std::string out = "{";
  for (auto it = value.begin(); it != value.end(); ++it) out += it.key() + GetStringDebug(it.value(), levels - 1) + " ";
  if (out.back() == ' ') out.pop_back();
  out += "}";
  // Long objects start on a new line.
  return out.size() > 100 ? "\n" + out : out;
}

}  // namespace tessaro::DebugEx
