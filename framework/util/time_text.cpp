/*
 * Turns seconds into clock text by rounding once, then splitting the result with integer
 * arithmetic.
 */
#include "framework/util/time_text.h"

#include <cmath>

#include <fmt/format.h>

namespace tessaro::Utils {

std::string TimeToString(double time, int decimals) {
  if (!std::isfinite(time)) time = 0;
  if (decimals < 0 || decimals > 3) decimals = 0;
  const double scale = std::pow(10.0, decimals);
  const bool negative = time < 0;
  // Work in rounded units of the last shown decimal so a rounded-up 60 s
  // becomes the next minute.
  const double units = std::round(std::fabs(time) * scale);
  // The cap keeps the value within long long, where a larger double could not be converted
  // validly.
  const long long wholeUnits = static_cast<long long>(std::min(units, 9.0e15));
  const long long perSecond = static_cast<long long>(scale);
  long long totalSeconds = wholeUnits / perSecond;
  const long long fraction = wholeUnits % perSecond;
  // 3661.25 with one decimal gives 36613 units: 3661 whole seconds and fraction 3, so 01:01:01.3.
  const long long hours = totalSeconds / 3600;
  const long long minutes = (totalSeconds % 3600) / 60;
  const long long seconds = totalSeconds % 60;
  std::string secondsText = fmt::format("{:02d}", seconds);
  if (decimals > 0) secondsText += fmt::format(".{:0{}d}", fraction, decimals);
  std::string text = totalSeconds < 3600 ? fmt::format("{:02d}:{}", minutes, secondsText)
                                         : fmt::format("{:02d}:{:02d}:{}", hours, minutes, secondsText);
  // The sign is dropped when everything rounds away: -0.2 without decimals reads 00:00.
  return negative && wholeUnits > 0 ? "-" + text : text;
}

}  // namespace tessaro::Utils
