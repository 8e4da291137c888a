/*
 * Keeps the table of console commands and runs typed lines against it. Registrations arrive in
 * Add, which fills in a missing name or help and inserts by file and line. RunCommand splits the
 * input, finds the entry by its first two words, checks the argument count and types, and passes
 * the remaining words to the stored call, which converts them with ToBool, ToInt or ToFloat.
 */
#include "framework/console/console_commands.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <memory>

#include "platform/log/log.h"

namespace tessaro {
namespace {

// Built on first use, because commands register from other files' static initialisers, possibly
// before this file's own have run.
std::vector<ConsoleCommands::MethodObject>& Table() {
  static std::vector<ConsoleCommands::MethodObject> table;
  return table;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values other than EOF, which a plain char above 0x7F
  // can be.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  // Bytes 0xE0 to 0xEF start three bytes; those from 0xF8 up also arrive here and count as one.
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

const std::vector<ConsoleCommands::MethodObject>& ConsoleCommands::Methods() { return Table(); }

void ConsoleCommands::Add(MethodObject m, std::string_view functionName, const char* file, int line) {
  if (m.name.empty()) {
    const auto colon = functionName.rfind("::");
    // "Console::SaveLog" becomes "savelog".
    m.name = Lower(colon == std::string_view::npos ? functionName : functionName.substr(colon + 2));
  }
  if (m.help.empty()) m.help = GeneratedHelp(m.params);
  m.file = file ? file : "";
  m.line = line;
  auto& table = Table();
  // Static initialisers run in no fixed order across files: sort into one.
  auto at = std::upper_bound(table.begin(), table.end(), m, [](const MethodObject& a, const MethodObject& b) {
    return std::tie(a.file, a.line) < std::tie(b.file, b.line);
  });
  // upper_bound puts an entry with the same file and line after the earlier ones, so these keep
  // their order of registration.
  table.insert(at, std::move(m));
}

std::string ConsoleCommands::GeneratedHelp(const std::vector<Param>& params) {
  std::string help;
  for (const auto& p : params) help += (help.empty() ? "" : " ") + p.name + ":" + p.type;
  return help;
}

std::string ConsoleCommands::OtherTypeName(const char* mangled) {
  int status = 0;
  // __cxa_demangle returns memory from malloc, so it is released with free. If it fails, the
  // mangled name is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && name ? name.get() : mangled;
  const auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

// Every word but "true" is false, "1" and "yes" included.
bool ConsoleCommands::ToBool(std::string_view word) { return Lower(word) == "true"; }

std::int32_t ConsoleCommands::ToInt(std::string_view word) {
  word = Trimmed(word);
  // from_chars doesn't accept a leading plus sign.
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must parse: "12x" gives 0, and so does "3000000000", which overflows.
  return ec == std::errc() && end == word.data() + word.size() ? value : 0;
}

float ConsoleCommands::ToFloat(std::string_view word) {
  word = Trimmed(word);
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  float value = 0;
  // from_chars reads the C locale's form whatever the process locale is.
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size() ? value : 0;
}

std::vector<std::string> ConsoleCommands::SplitWords(std::string_view input) {
  // Starts with one empty word, so the result is never empty and back() is valid from the first
  // character.
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < input.size();) {
    // Capped at the bytes left, so a sequence cut off at the end of the input stays within it.
    const std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(input[i])), input.size() - i);
    if (n == 1 && input[i] == ' ') words.emplace_back();
    else words.back().append(input.substr(i, n));
    i += n;
  }
  return words;
}

std::string ConsoleCommands::HelpText() {
  const auto& table = Table();
  if (table.empty()) return "No command founded!";
  std::string text = "List of commands:\n";
  for (const auto& m : table) text += m.space + " " + m.name + " " + m.help + "\n";
  return text;
}

void ConsoleCommands::RunCommand(std::string_view input) {
  if (Lower(input) == "help") {
    platform::log::Info(HelpText());
    return;
  }
  platform::log::Info("Execute: " + std::string(input));
  const std::vector<std::string> words = SplitWords(input);
  if (words.size() < 2) {
    platform::log::Info("Nothing to execute!");
    return;
  }
  // The words as typed match first, then without regard to case: "Test admob"
  // and "test admob" are two commands, and "save log" reaches "Save Log".
  const auto& table = Table();
  auto found = std::find_if(table.begin(), table.end(),
                            [&](const MethodObject& m) { return m.space == words[0] && m.name == words[1]; });
  if (found == table.end()) {
    const std::string space = Lower(words[0]), name = Lower(words[1]);
    found = std::find_if(table.begin(), table.end(),
                         [&](const MethodObject& m) { return Lower(m.space) == space && Lower(m.name) == name; });
  }
  if (found == table.end()) {
    platform::log::Info("Command not found!");
    return;
  }
  const MethodObject& m = *found;
  // Only commands with parameters check the count: one parameter needs exactly three words, while
  // "Save Log now" runs and ignores the third.
  if (!m.params.empty() && words.size() != m.params.size() + 2) {
    platform::log::Info("Mismatched parameters!\n" + m.space + " " + m.name + " " + m.help);
    return;
  }
  // Must come before the call, because Call does nothing for a function with an unconvertible
  // parameter and the user would get no answer.
  if (!m.convertible) {
    platform::log::Info("Not a type value!");
    return;
  }
  // The earlier checks guarantee two command words and one word per parameter, so this range stays
  // inside words.
  std::vector<std::string> args(words.begin() + 2, words.begin() + 2 + std::ptrdiff_t(m.params.size()));
  m.info(args);
}

}  // namespace tessaro
