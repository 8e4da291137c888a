#pragma once
// Readable names for the cases of a parameterised test: gtest allows only
// letters, digits and '_', and a case without a name would be listed by its
// raw bytes.
#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

// `text` with every run of other characters as one '_', none at either end;
// "empty" for a text with nothing left.
inline std::string CaseName(std::string_view text) {
  std::string name;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    else if (!name.empty() && name.back() != '_') name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "empty" : name;
}

}  // namespace testing_support
