/*
 * Holds the table of gallery pages and turns the command line into an Options. The table is the
 * single source: the lookup searches it, the help text takes its names from it and the parser
 * checks --page against it, so a new row reaches all three. Nothing is printed or run here;
 * parsing stops at the first bad argument and hands its message back through `error`.
 */
#include <charconv>

#include "gallery.h"

namespace gallery {

const std::vector<Page>& Pages() {
  // Built on the first call and never changed, so the pointers FindPage returns stay valid until
  // the program exits.
  static const std::vector<Page> pages = {
      {"motion", "Gallery/Motion", "move, rotate and scale by curves; on view; along a path; the plain rotators"},
      {"colour", "Gallery/Colour", "colour animators over UI graphics and materials, colour and material sets"},
      {"shakers", "Gallery/Shakers", "sine and Perlin shakers of position, rotation, scale and UI size"},
      {"transformers", "Gallery/Transformers", "transformers and their states, event timers, the instantiator, overdraw"},
      {"input", "Gallery/Input", "on-screen buttons, two joysticks and a steering wheel"},
  };
  return pages;
}

const Page* FindPage(const std::string& name) {
  for (const Page& p : Pages())
    if (p.name == name) return &p;
  return nullptr;
}

const std::string& Help() {
  static const std::string text = [] {
    std::string t =
        "usage: tessaro-gallery [--page NAME] [--frames N] [--screenshot FILE] [--headless] [--demo] [--list]\n"
        "  --page NAME        the page to show (default motion):";
    for (const Page& p : Pages()) t += " " + p.name;
    t +=
        "\n"
        "  --frames N         stop after N frames (headless default 300; a window runs until closed)\n"
        "  --screenshot FILE  render offscreen (no display server needed) and write the last frame as PNG\n"
        "  --headless         no window, no drawing\n"
        "  --demo             scripted fingers work the controls of the input page\n"
        "  --list             print the pages and what each shows\n"
        "  --help, -h         print this help\n";
    return t;
  }();
  return text;
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the flag and moves i onto it, so the loop doesn't read it again as
    // a flag. At the end of the list it sets `error` and returns null.
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--list") {
      o.list = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--page") {
      const std::string* v = value("a page name");
      if (!v) return std::nullopt;
      // Only a name given by the user is checked; the default in Options must match a row by
      // itself.
      if (!FindPage(*v)) {
        error = "no page \"" + *v + "\" (--list names them)";
        return std::nullopt;
      }
      o.page = *v;
    } else if (a == "--frames") {
      const std::string* v = value("a whole number from 1 up");
      if (!v) return std::nullopt;
      int n = 0;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
      // All three tests are needed: "abc" or a number too big for int sets ec, "12x" parses as 12
      // but stops before the x, and "0" or "-5" parse fully yet are below 1. This keeps -1 free to
      // mean that no count was given.
      if (ec != std::errc() || end != v->data() + v->size() || n < 1) {
        error = "--frames needs a whole number from 1 up, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--screenshot") {
      const std::string* v = value("a file name");
      if (!v) return std::nullopt;
      o.screenshot = *v;
    } else {
      error = "unknown argument \"" + a + "\"";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace gallery
