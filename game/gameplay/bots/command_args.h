#pragma once
// Reading the simulator's numeric arguments: the whole text must be the
// number, within the bounds given.
#include <string_view>

namespace brisk {

bool ParseWholeNumber(std::string_view text, long long lo, long long hi, long long& out);
// A decimal number such as "0.5" or "1".
bool ParseDecimal(std::string_view text, double lo, double hi, double& out);

}  // namespace brisk
