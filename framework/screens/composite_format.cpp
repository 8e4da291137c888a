/*
 * Scans the text once from left to right, copying literal characters and putting the named
 * argument in place of each item. The first malformed item ends the scan without a result, so a
 * caller never receives half-formatted text.
 */
#include "framework/screens/composite_format.h"

namespace tessaro {

std::optional<std::string> CompositeFormat(std::string_view f, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(f.size());
  for (std::size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    if (c == '}') {
      if (i + 1 < f.size() && f[i + 1] == '}') { out += '}'; ++i; continue; }
      return std::nullopt;
    }
    if (c != '{') { out += c; continue; }
    if (i + 1 < f.size() && f[i + 1] == '{') { out += '{'; ++i; continue; }
    // The item ends at the nearest closing brace: in "{ 1 ,5}" it is " 1 ,5", which names argument
    // 1.
    std::size_t close = f.find('}', i);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view item = f.substr(i + 1, close - i - 1);
    std::size_t k = 0, index = 0;
    while (k < item.size() && item[k] == ' ') ++k;
    std::size_t digits = k;
    // The bound keeps a long digit run from overflowing: "{12345678}" stops at 1234567, and the
    // leftover 8 is rejected below.
    while (k < item.size() && item[k] >= '0' && item[k] <= '9' && index < 1000000)
      index = index * 10 + std::size_t(item[k++] - '0');
    if (k == digits) return std::nullopt;
    while (k < item.size() && item[k] == ' ') ++k;
    if (k < item.size() && item[k] != ',' && item[k] != ':') return std::nullopt;
    if (item.find('{') != std::string_view::npos) return std::nullopt;
    if (index >= args.size()) return std::nullopt;
    out += args[index];
    i = close;
  }
  return out;
}

}  // namespace tessaro
