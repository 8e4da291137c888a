/*
 * Turns the command-line words into an AppOptions in one pass from left to right, and holds the
 * texts for flag errors and for help. A flag with a value takes the next word, and numbers must
 * pass a strict bounded parse. The first bad flag ends the pass with a message in `error`. Flags
 * that exclude each other are compared after the pass, so their order on the line doesn't matter.
 */
#include "game/app/options.h"

#include <charconv>

namespace brisk {
namespace {
// The whole text must be the number: "", " 5", "+5" and "12x" all fail. `out` can already hold the
// parsed value when the bounds test fails, so callers must not use it after false.
bool ParseNumber(const std::string& text, long long min, long long max, long long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}
}  // namespace

const char* Usage() {
  return "usage: brisk [--headless] [--frames N] [--data-dir DIR] [--seed S] [--input FILE]\n"
         "             [--autoplay] [--screenshot FILE.png] [--state-out FILE.json]\n"
         "             [--assets DIR] [--lang CODE] [--debug on|off] [--plugin | --no-plugin]\n"
         "             [--plugin-script FILE] [--check-content] [--watch] [--help]\n";
}

// Built on the first call and kept, so the returned reference stays valid. It begins with Usage(),
// which keeps the synopsis in one place.
const std::string& Help() {
  static const std::string text = std::string(Usage()) +
      "\n"
      "  --headless          no window and no sound device; fixed frame step of 1/60 s\n"
      "  --frames N          stop after N frames, save, exit 0 (headless default: 600)\n"
      "  --data-dir DIR      private data and cache folders\n"
      "                      (default: $XDG_DATA_HOME/brisk, $XDG_CACHE_HOME/brisk)\n"
      "  --seed S            seed of the random source (0 to 4294967295)\n"
      "  --input FILE        scripted input: pointer and back-key events by frame (a JSON array)\n"
      "  --autoplay          a bot plays: it taps through menus and shapes the hero for each gate\n"
      "  --screenshot FILE   render offscreen and write a PNG at the last frame\n"
      "  --state-out FILE    write a JSON summary at exit (screens, hero, profile, counters)\n"
      "  --assets DIR        read content from another asset folder\n"
      "  --lang CODE         play in the language of CODE (\"en\", \"fa\"); kept for later runs\n"
      "  --debug on|off      debug mode (the developer console) on or off; kept for later runs\n"
      "  --plugin            load the desktop plugin (ads, analytics, cloud save, sharing)\n"
      "                      in a headless run (which then keeps real time); a window run\n"
      "                      loads it when a JDK is present\n"
      "  --no-plugin         never load the plugin: the game runs as off the device\n"
      "  --plugin-script FILE  load the plugin with this fault script (docs/plugin-script.md)\n"
      "  --check-content     load and validate every asset, list the problems, exit non-zero if any\n"
      "  --watch             reload assets as their files change (headless runs then keep real time)\n"
      "  --help, -h          show this help and exit\n"
      "\n"
      "Exit codes: 0 a normal end; 1 content problems, or a summary or screenshot that\n"
      "cannot be written; 2 the program cannot run (a bad flag, asset folder or input script).\n";
  return text;
}

// Expects the arguments without the program name, since args[0] is already read as a flag. `error`
// is left untouched on success.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  // A repeated flag overwrites its earlier value: "--seed 3 --seed 5" ends with 5.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word and moves `i` past it, so the loop doesn't read the value as a flag. For
    // "--frames 10 --watch", `i` goes from 0 to 1 here and the loop continues at 2. The word is
    // taken as it stands, even if it begins with dashes.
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
    // No flag ends the pass early, so a bad flag after --help is still an error.
    if (a == "--headless") o.headless = true;
    else if (a == "--autoplay") o.autoplay = true;
    else if (a == "--check-content") o.checkContent = true;
    else if (a == "--plugin") o.plugin = true;
    else if (a == "--no-plugin") o.noPlugin = true;
    else if (a == "--watch") o.watch = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      // The upper bound keeps the cast to int exact. Negative numbers are refused, so -1 can only
      // be the default that means no limit was given.
      if (!ParseNumber(v, 0, 100000000, n)) { error = "--frames needs a whole number of frames, not \"" + v + "\""; return std::nullopt; }
      o.frames = int(n);
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      // The upper bound is the largest 32-bit unsigned value, so the cast below loses nothing.
      if (!ParseNumber(v, 0, 4294967295LL, n)) { error = "--seed needs a number from 0 to 4294967295, not \"" + v + "\""; return std::nullopt; }
      o.seed = unsigned(n);
      // Tells "--seed 1" from no flag at all, as the default seed is also 1.
      o.seedGiven = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--input") {
      if (!value(o.inputFile)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--state-out") {
      if (!value(o.stateOut)) return std::nullopt;
    } else if (a == "--lang") {
      if (!value(o.lang)) return std::nullopt;
      // An empty code is refused because an empty `lang` means that the flag was not given.
      if (o.lang.empty()) { error = "--lang needs a language code such as \"en\" or \"fa\""; return std::nullopt; }
    } else if (a == "--debug") {
      if (!value(v)) return std::nullopt;
      if (v != "on" && v != "off") { error = "--debug needs on or off, not \"" + v + "\""; return std::nullopt; }
      // Set only here, so without the flag `debug` stays none, which differs from an explicit
      // "off".
      o.debug = v == "on";
    } else if (a == "--assets") {
      if (!value(o.assetDir)) return std::nullopt;
    } else if (a == "--plugin-script") {
      if (!value(o.pluginScript)) return std::nullopt;
    } else {
      // Bare words end up here too, and so does the "--frames=10" form, as values are read only
      // from the next word.
      error = "unknown flag " + a;
      return std::nullopt;
    }
  }
  if (o.noPlugin && (o.plugin || !o.pluginScript.empty())) {
    // If --no-plugin comes with both other flags, the message names --plugin.
    error = o.plugin ? "--plugin and --no-plugin exclude each other" : "--plugin-script needs the plugin, and --no-plugin turns it off";
    return std::nullopt;
  }
  return o;
}

}  // namespace brisk
