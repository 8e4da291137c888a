// brisk-text: how a translator previews strings before they ship.
//
//   brisk-text shape                 < strings.txt   each line shaped for right-to-left display
//   brisk-text check --words FILE    < strings.txt   each line with listed words masked
//   brisk-text --help                                what each command and option does
//
// Lines are UTF-8, read from standard input and written to standard output in
// the same order; a CRLF line end is read as a plain line end.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/bad_words_finder.h"
#include "framework/text/persian_text_ui.h"

namespace {

constexpr const char* kUsage =
    "usage: brisk-text shape [--ltr]                       < lines\n"
    "       brisk-text check --words FILE [--replace TEXT]  < lines\n"
    "       brisk-text --help\n"
    "\n"
    "Reads UTF-8 lines on standard input and writes one line out for each, in the\n"
    "same order (a CRLF line end is read as a plain one).\n"
    "\n"
    "commands:\n"
    "  shape            shape each line for display: Persian letters take their joined\n"
    "                   forms (with the lam-alef ligature), digits become Persian and\n"
    "                   the text is put in visual order for a right-to-left paragraph\n"
    "  check            mask each word of the list in each line, as the profanity filter\n"
    "                   does: any case, stretched (\"baaad\") or broken up (\"b.a_d\")\n"
    "\n"
    "options:\n"
    "  --ltr            shape: lay the paragraph out left to right (default: right to left)\n"
    "  --words FILE     check: the word list, one word per line (required)\n"
    "  --replace TEXT   check: what each match becomes (default: ***)\n"
    "  -h, --help       print this help and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when the word list can't be read, 2 on bad arguments.\n";

// Requested help is a normal result, so it goes to standard output with status 0. Usage writes to
// standard error instead, keeping piped output free of messages.
int Help() {
  std::cout << kUsage;
  return 0;
}

// A command's options may ask for help too ("brisk-text check --help").
bool IsHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

int Usage(std::string_view problem) {
  std::cerr << "brisk-text: " << problem << "\n\n" << kUsage;
  return 2;
}

// Handles one line at a time, so input of any length works as a stream. A last line without a line
// end is still processed, and gets one on output.
template <class Transform>
void ForEachLine(Transform transform) {
  std::string line;
  while (std::getline(std::cin, line)) {
    // getline removes only the '\n'. The empty check must come first, since back() on an empty
    // string is undefined.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::cout << transform(line) << '\n';
  }
}

// All options are read before any input, so a bad one produces no partial output. The first help
// request or unknown option decides the outcome.
int Shape(const std::vector<std::string_view>& args) {
  bool rightToLeft = true;
  for (std::string_view arg : args) {
    if (arg == "--ltr") rightToLeft = false;
    else if (IsHelp(arg)) return Help();
    else return Usage("unknown option for shape: " + std::string(arg));
  }
  ForEachLine([&](const std::string& line) { return tessaro::localization::PersianTextUI::ShapeText(line, rightToLeft); });
  return 0;
}

int Check(const std::vector<std::string_view>& args) {
  std::string wordsFile;
  std::string replacement = "***";
  bool haveWords = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Guards the ++i below: an option that comes last has no value, falls through to the third
    // branch and is reported.
    bool hasValue = i + 1 < args.size();
    if (args[i] == "--words" && hasValue) {
      // The next argument is taken whatever it looks like, so "--words --replace" names a file
      // called "--replace". When an option is repeated, the last value wins.
      wordsFile = args[++i];
      haveWords = true;
    } else if (args[i] == "--replace" && hasValue) {
      replacement = args[++i];
    } else if (args[i] == "--words" || args[i] == "--replace") {
      return Usage(std::string(args[i]) + " needs a value");
    } else if (IsHelp(args[i])) {
      return Help();
    } else {
      return Usage("unknown option for check: " + std::string(args[i]));
    }
  }
  // The empty test catches --words "", where an option was given but names nothing.
  if (!haveWords || wordsFile.empty()) return Usage("check needs --words FILE");
  std::error_code error;
  std::ifstream file;
  // On some systems a directory opens as a stream and fails only on reading, so the type is
  // checked first. A missing file gives false through the error code instead of throwing; pipes
  // are turned down too.
  if (std::filesystem::is_regular_file(wordsFile, error)) file.open(wordsFile, std::ios::binary);
  if (!file.is_open()) {
    std::cerr << "brisk-text: can't read the word list " << wordsFile << '\n';
    return 1;
  }
  std::stringstream text;
  // An empty file inserts nothing and sets text's failbit, but str() still returns an empty
  // string, which leads to the warning below.
  text << file.rdbuf();
  std::vector<std::string> words = tessaro::BadWordsFinder::SplitWordList(text.str());
  if (words.empty()) std::cerr << "brisk-text: " << wordsFile << " lists no words; lines pass unchanged\n";
  // Must precede the loop: Censore is handed only the line and the replacement, so the words have
  // to be in place by then.
  tessaro::BadWordsFinder::Initialize(words);
  ForEachLine([&](const std::string& line) { return tessaro::BadWordsFinder::Censore(line, replacement); });
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to run before the first input or output. After it, C stdio calls must not be mixed with
  // these streams.
  std::ios::sync_with_stdio(false);
  // The views point into argv, which outlives them.
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("no command given");
  std::string_view command = args.front();
  args.erase(args.begin());
  if (IsHelp(command) || command == "help") return Help();
  if (command == "shape") return Shape(args);
  if (command == "check") return Check(args);
  return Usage("unknown command: " + std::string(command));
}
