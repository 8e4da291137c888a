/*
 * Turns the argument list into an AppOptions in one pass from the left. Flags with a value take
 * the next argument through a shared helper, and the numeric ones also check its range. The first
 * mistake ends the parse with a message; a repeated flag keeps its last value.
 */
#include "game/app/options.h"

#include <charconv>

namespace brisk {
namespace {
// The whole text must be a number within the limits: "12x" stops before the end and is refused, as
// are an empty text and one that overflows.
bool ParseNumber(const std::string& text, long long min, long long max, long long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}
}  // namespace

const char* Usage() {
  return "usage: brisk [--headless] [--frames N] [--data-dir DIR] [--seed S] [--input FILE]\n"
         "             [--autoplay] [--screenshot FILE.png] [--state-out FILE.json]\n"
         "             [--assets DIR] [--check-content]\n";
}

std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value so that the loop does not read it as a flag. The value is taken as it
    // stands, even if it begins with dashes.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "--headless") o.headless = true;
    else if (a == "--autoplay") o.autoplay = true;
    else if (a == "--check-content") o.checkContent = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      // 0 is valid and differs from the default of -1: it means no frames at all, while a negative
      // count lets RunApp choose.
      if (!ParseNumber(v, 0, 100000000, n)) { error = "--frames needs a whole number of frames, not \"" + v + "\""; return std::nullopt; }
      o.frames = int(n);
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, 0, 4294967295LL, n)) { error = "--seed needs a number from 0 to 4294967295, not \"" + v + "\""; return std::nullopt; }
      o.seed = unsigned(n);
      o.seedGiven = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--input") {
      if (!value(o.inputFile)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--state-out") {
      if (!value(o.stateOut)) return std::nullopt;
    } else if (a == "--assets") {
      if (!value(o.assetDir)) return std::nullopt;
    } else {
      error = "unknown flag " + a;
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace brisk
