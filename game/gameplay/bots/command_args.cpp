/*
 * Turns argument text into bounded numbers and writes the caller's variable only once every test
 * has passed.
 */
#include "game/gameplay/bots/command_args.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace brisk {

bool ParseWholeNumber(std::string_view text, long long lo, long long hi, long long& out) {
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool ParseDecimal(std::string_view text, double lo, double hi, double& out) {
  double v = 0;
  // from_chars reads the same whatever the locale.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
  // The fixed format leaves the exponent of "1e3" unread, so the end test refuses it. The isfinite
  // test is needed because NaN would slip through both bounds comparisons.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace brisk
