#pragma once
#include <string>

namespace tessaro::Utils {
// "mm:ss[.f]" below an hour, "hh:mm:ss[.f]" from an hour, with 0 to 3
// decimals of seconds. Rounding carries into the minutes, so 59.6 s with no
// decimals reads 01:00, never 00:60.
std::string TimeToString(double time, int decimals);
}  // namespace tessaro::Utils
