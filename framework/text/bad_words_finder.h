#pragma once
// Finds and masks forbidden words in player-entered text. Each listed word
// becomes one case-insensitive pattern that also catches it stretched
// ("baaad") or broken up by digits, underscores or other non-word characters
// ("b.a_d", "b4a4d"); words match whole, Persian as well as Latin.
//
//   BadWordsFinder::Initialize({"bad", "worse"});
//   if (BadWordsFinder::HasBadWord(name)) ...
//   std::string shown = BadWordsFinder::Censore(message, "***");
//
// The matcher list is process-wide and main-thread only. Each check has a
// fixed budget of matching work, whatever the text's length, so no input can
// stall the caller; a text the engine cannot finish checking within it (a
// pathological input that makes it backtrack) counts as containing a bad
// word: it is never passed as clean.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/records/record.h"
#include "platform/scene/component.h"

namespace tessaro {

class BadWordsFinder : public platform::Component {
 public:
  // Path of the word-list text asset, one word per line; optional.
  std::string badWords;

  static constexpr std::string_view patternStart = "\\b(";
  static constexpr std::string_view patternBody = "+)([\\W|\\d|_]*)(";
  static constexpr std::string_view patternEnd = "+)\\b";

  // Loads `badWords`, when set, and replaces the shared list with its words.
  void Awake() override;

  static void Initialize(const std::vector<std::string>& badWords);
  static void AddBadWord(std::string_view badWord);
  static bool HasBadWord(std::string_view text);
  // Every match of every word, separators included, becomes one literal copy
  // of `replaceWith`; words apply in list order, each to the previous result.
  static std::string Censore(std::string_view text, std::string_view replaceWith);

  // The words of a list text: lines split at LF or CRLF, trimmed, blanks dropped.
  static std::vector<std::string> SplitWordList(std::string_view text);
  // The pattern of one word, every letter escaped.
  static std::string PatternFor(std::string_view word);
  static std::size_t Count();

  BRISK_RECORD(BadWordsFinder, badWords)
};

}  // namespace tessaro
