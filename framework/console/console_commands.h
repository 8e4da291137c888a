#pragma once
// Developer console commands, declared beside the function they run:
//
//   void TestNotif(int delayInSeconds) { ... }
//   TESSARO_CONSOLE_COMMAND("game", "notif", "(delayInSeconds) : Test local notification system",
//                           TestNotif, "delayInSeconds");
//
// The declaration registers the command when the program starts, so the
// command table is the program's own code, in a stable order (by source file,
// then line). Arguments are typed by the function: bool ("true" in any case),
// int and float (parsed without regard to the locale; 0 when they do not
// parse), std::string (as typed). An empty method word becomes the function's
// name in lower case; an empty help is generated from the parameters
// ("delay:int name:string").
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace tessaro {

struct ConsoleAttribute {
  std::string cmdClass;
  std::string cmdMethod;
  std::string cmdInfo;
};

class ConsoleCommands {
 public:
  struct Param {
    std::string name;
    std::string type;  // "bool", "int", "string", "float" or another type's name
  };
  // Converted arguments; none for a word of a type that has no conversion.
  using Invoke = std::function<void(const std::vector<std::string>& words)>;

  struct MethodObject {
    std::string space;  // the class word
    std::string name;   // the method word
    std::string help;
    std::vector<Param> params;
    Invoke info;        // calls the function with the typed words (from the third on)
    bool convertible = true;  // every parameter has a conversion
    std::string file;
    int line = 0;
  };

  // Registers a function; used by TESSARO_CONSOLE_COMMAND.
  // What the function returns is not used.
  template <class R, class... A>
  static bool Register(ConsoleAttribute attribute, R (*function)(A...), std::string_view functionName,
                       std::initializer_list<const char*> paramNames, const char* file, int line) {
    MethodObject m;
    m.space = std::move(attribute.cmdClass);
    m.name = std::move(attribute.cmdMethod);
    m.help = std::move(attribute.cmdInfo);
    std::vector<std::string> names(paramNames.begin(), paramNames.end());
    std::size_t i = 0;
    ((m.params.push_back({i < names.size() ? names[i] : "arg" + std::to_string(i), TypeWord<A>()}), ++i), ...);
    m.convertible = (Convertible<A>() && ...);
    m.info = [function](const std::vector<std::string>& words) {
      Call(function, words, std::index_sequence_for<A...>{});
    };
    Add(std::move(m), functionName, file, line);
    return true;
  }

  // The registered commands in their stable order.
  static const std::vector<MethodObject>& Methods();
  // Parses and runs a command line or "help"; every answer is a log line.
  static void RunCommand(std::string_view input);
  // "List of commands:\n..." or "No command founded!".
  static std::string HelpText();
  // A generated help: "name:type" per parameter, joined by spaces.
  static std::string GeneratedHelp(const std::vector<Param>& params);

  // Conversions from a typed word.
  static bool ToBool(std::string_view word);
  static std::int32_t ToInt(std::string_view word);
  static float ToFloat(std::string_view word);

  // Splits at single spaces (two spaces give an empty word), on whole code points.
  static std::vector<std::string> SplitWords(std::string_view input);

 private:
  static void Add(MethodObject m, std::string_view functionName, const char* file, int line);

  template <class T>
  using Plain = std::remove_cvref_t<T>;
  template <class T>
  static constexpr bool Convertible() {
    using P = Plain<T>;
    return std::is_same_v<P, bool> || std::is_same_v<P, int> || std::is_same_v<P, float> ||
           std::is_same_v<P, std::string>;
  }
  template <class T>
  static std::string TypeWord() {
    using P = Plain<T>;
    if constexpr (std::is_same_v<P, bool>) return "bool";
    else if constexpr (std::is_same_v<P, int>) return "int";
    else if constexpr (std::is_same_v<P, float>) return "float";
    else if constexpr (std::is_same_v<P, std::string>) return "string";
    else return OtherTypeName(typeid(P).name());
  }
  static std::string OtherTypeName(const char* mangled);
  template <class T>
  static Plain<T> Convert(const std::string& word) {
    using P = Plain<T>;
    if constexpr (std::is_same_v<P, bool>) return ToBool(word);
    else if constexpr (std::is_same_v<P, int>) return ToInt(word);
    else if constexpr (std::is_same_v<P, float>) return ToFloat(word);
    else if constexpr (std::is_same_v<P, std::string>) return word;
    else return P{};  // never called: such commands are refused before the call
  }
  template <class R, class... A, std::size_t... I>
  static void Call(R (*function)(A...), const std::vector<std::string>& words, std::index_sequence<I...>) {
    if constexpr ((Convertible<A>() && ...)) static_cast<void>(function(Convert<A>(words[I])...));
  }
};

}  // namespace tessaro

#define TESSARO_CONSOLE_CONCAT_(a, b) a##b
#define TESSARO_CONSOLE_CONCAT(a, b) TESSARO_CONSOLE_CONCAT_(a, b)
// Registers `function` under the two words with its help; the remaining
// arguments name its parameters, for the generated help.
#define TESSARO_CONSOLE_COMMAND(cmdClass, cmdMethod, cmdInfo, function, ...)                             \
  [[maybe_unused]] static const bool TESSARO_CONSOLE_CONCAT(kConsoleCommand_, __LINE__) =               \
      ::tessaro::ConsoleCommands::Register(::tessaro::ConsoleAttribute{cmdClass, cmdMethod, cmdInfo},   \
                                           &function, #function, {__VA_ARGS__}, __FILE__, __LINE__)
