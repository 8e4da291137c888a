#pragma once
// Readable failure messages for UTF-16 texts: each code unit in hex.
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace text_test {

inline std::string Hex(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (!out.empty()) out += ' ';
    if (c >= 0x21 && c < 0x7F) out += static_cast<char>(c);
    else out += fmt::format("{:04X}", static_cast<unsigned>(c));
  }
  return "[" + out + "]";
}

}  // namespace text_test
