// The profanity filter, list and text: the input is a word list (one word a
// line, as the list asset holds it), a blank line, then the text a player
// typed. The list is loaded, and the text checked and masked.
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/bad_words_finder.h"
#include "framework/text/utf8.h"
#include "fuzz/support.h"

using tessaro::BadWordsFinder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  brisk_fuzz::Prepare();
  const std::string input = brisk_fuzz::Text(data, size);
  const std::size_t blank = input.find("\n\n");
  const std::string_view list = std::string_view(input).substr(0, blank);
  const std::string text = blank == std::string::npos ? input : input.substr(blank + 2);

  std::vector<std::string> words = BadWordsFinder::SplitWordList(list);
  // A list asset has tens of words; more only makes each run slower.
  if (words.size() > 32) words.resize(32);
  BadWordsFinder::Initialize(words);
  if (!words.empty()) {
    (void)BadWordsFinder::PatternFor(words.front());
    BadWordsFinder::AddBadWord(words.back());
  }
  const bool bad = BadWordsFinder::HasBadWord(text);
  const std::string masked = BadWordsFinder::Censore(text, "***");
  // A text found clean passes unchanged (bad bytes repaired); what comes out is valid.
  if (!bad && masked != tessaro::utf8::Repaired(text)) brisk_fuzz::Broken("a clean text was changed by Censore");
  if (!tessaro::utf8::IsValid(masked)) brisk_fuzz::Broken("Censore gave invalid UTF-8");
  return 0;
}
