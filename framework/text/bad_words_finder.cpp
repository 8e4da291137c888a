#include "framework/text/bad_words_finder.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "framework/text/utf8.h"
#include "platform/log/log.h"
#include "platform/resources/component_types.h"
#include "platform/resources/resources.h"

namespace tessaro {
namespace {

const platform::Logger kBadWordsFinderLog{"BadWordsFinder"};

constexpr std::uint32_t kCompileOptions = PCRE2_UTF | PCRE2_UCP | PCRE2_CASELESS | PCRE2_MULTILINE;
// Bounds the engine's backtracking at one start position.
constexpr std::uint32_t kMatchLimit = 100'000;
// Bounds the matching work of one whole check, over every start position and
// every word, to a few tens of milliseconds: the patterns of words that can
// backtrack mark a step after each repeated item, so each character such a
// repeat gives back costs one step. The engine resets its own limit at every
// start position, so without this a text of many short pathological stretches
// pays that limit over and over. A text that needs more steps is not clean.
constexpr std::uint64_t kStepBudget = 250'000;
// Marks a repeated item's end in a compiled pattern.
constexpr std::string_view kStep = "(?C)";
// Words per combined alternation that `HasBadWord` scans in one pass.
constexpr std::size_t kWordsPerScan = 256;

const bool kBadWordsFinderRegistered = [] {
  platform::ComponentTypes::Register<BadWordsFinder>("BadWordsFinder");
  return true;
}();

struct CodeDeleter {
  void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
using Code = std::unique_ptr<pcre2_code, CodeDeleter>;

std::string ErrorText(int error) {
  PCRE2_UCHAR buffer[256];
  if (pcre2_get_error_message(error, buffer, sizeof buffer) < 0) return fmt::format("error {}", error);
  return reinterpret_cast<const char*>(buffer);
}

// `quiet`: the caller has another way and a failure needs no log line;
// `jit`: the pattern is matched often enough to pay for machine code.
Code Compile(const std::string& pattern, bool quiet = false, bool jit = true) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  Code code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), kCompileOptions, &error,
                          &offset, nullptr));
  if (!code) {
    if (quiet) return code;
    kBadWordsFinderLog.Error("Can't compile the pattern {}: {} at {}", pattern, ErrorText(error), offset);
    return code;
  }
  if (jit) pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);  // the interpreter serves when JIT is unavailable
  return code;
}

int CountStep(pcre2_callout_block*, void* stepsLeft) {
  auto& left = *static_cast<std::uint64_t*>(stepsLeft);
  if (left == 0) return PCRE2_ERROR_CALLOUT;  // ends the whole match with that error
  --left;
  return 0;
}

// Per-thread match state, so matching allocates nothing per call, and the
// step budget of the check under way.
class MatchScratch {
 public:
  MatchScratch()
      : data_(pcre2_match_data_create(1, nullptr)),
        context_(pcre2_match_context_create(nullptr)),
        stack_(pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr)) {
    pcre2_set_match_limit(context_, kMatchLimit);
    pcre2_set_callout(context_, CountStep, &stepsLeft);
    if (stack_) pcre2_jit_stack_assign(context_, nullptr, stack_);
  }
  ~MatchScratch() {
    pcre2_jit_stack_free(stack_);
    pcre2_match_context_free(context_);
    pcre2_match_data_free(data_);
  }
  MatchScratch(const MatchScratch&) = delete;
  MatchScratch& operator=(const MatchScratch&) = delete;

  pcre2_match_data* data() const { return data_; }
  pcre2_match_context* context() const { return context_; }

  std::uint64_t stepsLeft = kStepBudget;
  bool reported = false;  // the give-up of the check under way is logged

 private:
  pcre2_match_data* data_;
  pcre2_match_context* context_;
  pcre2_jit_stack* stack_;
};

MatchScratch& scratch() {
  thread_local MatchScratch instance;
  return instance;
}

// Starts one public check: a fresh step budget shared by all its matches.
void BeginCheck() {
  scratch().stepsLeft = kStepBudget;
  scratch().reported = false;
}

bool BudgetSpent() { return scratch().stepsLeft == 0; }

enum class Found { No, Yes, Error };

// Searches `subject` (valid UTF-8) from `offset`; on a match sets its bounds.
Found Find(const pcre2_code* code, std::string_view subject, std::size_t offset, std::size_t* begin = nullptr,
           std::size_t* end = nullptr) {
  MatchScratch& s = scratch();
  int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), offset,
                       PCRE2_NO_UTF_CHECK, s.data(), s.context());
  if (rc == PCRE2_ERROR_NOMATCH) return Found::No;
  if (rc < 0) {
    if (!s.reported) {
      std::string reason = rc == PCRE2_ERROR_CALLOUT ? fmt::format("more than {} matching steps", kStepBudget)
                                                     : ErrorText(rc);
      kBadWordsFinderLog.Warning("Can't finish checking a text of {} bytes: {}", subject.size(), reason);
      s.reported = true;
    }
    return Found::Error;
  }
  // rc == 0 only says the one-pair vector is too small for the groups; the
  // whole match is in it.
  const PCRE2_SIZE* bounds = pcre2_get_ovector_pointer(s.data());
  if (begin) *begin = bounds[0];
  if (end) *end = bounds[1];
  return Found::Yes;
}

// One letter of a listed word as a pattern atom that matches only itself:
// ASCII punctuation and controls as \x{..} escapes, the rest as it stands.
struct Letter {
  std::string atom;
  std::string raw;             // the letter itself
  bool wordCharacter = false;  // as \w sees it, which decides the word's edges
};

// One use of a throw-away pattern.
bool Matches(std::string_view pattern, std::string_view subject) {
  Code code = Compile(std::string(pattern), false, false);
  return code && Find(code.get(), subject, 0) == Found::Yes;
}

bool IsWordCharacter(std::string_view letter) {
  static const Code wordCharacter = Compile("\\A\\w\\z");
  return wordCharacter && Find(wordCharacter.get(), letter, 0) == Found::Yes;
}

std::vector<Letter> EscapedLetters(std::string_view word) {
  std::string valid = utf8::Repaired(word);
  std::vector<Letter> letters;
  for (std::size_t i = 0; i < valid.size();) {
    auto lead = static_cast<unsigned char>(valid[i]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    std::string_view raw = std::string_view(valid).substr(i, length);
    bool asciiAlnum = (lead >= '0' && lead <= '9') || (lead >= 'a' && lead <= 'z') || (lead >= 'A' && lead <= 'Z');
    Letter letter;
    letter.atom = lead < 0x80 && !asciiAlnum ? fmt::format("\\x{{{:02x}}}", lead) : std::string(raw);
    letter.raw = std::string(raw);
    letter.wordCharacter = lead < 0x80 ? asciiAlnum || lead == '_' : IsWordCharacter(raw);
    letters.push_back(std::move(letter));
    i += length;
  }
  return letters;
}

// Whether the engine can split one stretch of text between a word's items in
// more than one way: a letter the joints between letters also take (a digit,
// "_", punctuation), or two neighbouring letters that are the same letter
// ignoring case. Only such words can make it backtrack beyond the text's
// length, so only their patterns pay for counting steps.
bool NeedsCounting(const std::vector<Letter>& letters) {
  static const Code joint = Compile("\\A[\\W|\\d|_]\\z");
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (!joint || Find(joint.get(), letters[i].raw, 0) != Found::No) return true;
    if (i + 1 < letters.size() && Matches("\\A" + letters[i].atom + "\\z", letters[i + 1].raw)) return true;
  }
  return false;
}

// "\b" only means "not glued to another word" next to a word character; a
// word that begins or ends with punctuation ("c++") gets that meaning from
// look-arounds instead, or it could never match at the end of a text.
std::string_view Opening(const std::vector<Letter>& letters) {
  return letters.front().wordCharacter ? std::string_view("\\b") : std::string_view("(?<!\\w)");
}
std::string_view Closing(const std::vector<Letter>& letters) {
  return letters.back().wordCharacter ? std::string_view("\\b") : std::string_view("(?!\\w)");
}

// patternStart, the letters joined by patternBody, patternEnd; only the
// edge assertions adapt to the word. With `counted` the end of every repeated
// item is also marked as a step of the check's budget.
std::string WordPattern(const std::vector<Letter>& letters, bool counted) {
  constexpr std::string_view start = BadWordsFinder::patternStart, end = BadWordsFinder::patternEnd;
  constexpr std::string_view body = BadWordsFinder::patternBody;
  const std::string_view step = counted ? kStep : std::string_view();
  std::string pattern(Opening(letters));
  pattern += start.substr(2);
  for (std::size_t i = 0; i < letters.size(); ++i) {
    pattern += letters[i].atom;
    if (i + 1 < letters.size()) {
      // "+)" step "([\W|\d|_]*)" step "("
      pattern += body.substr(0, 2);
      pattern += step;
      pattern += body.substr(2, body.size() - 3);
      pattern += step;
      pattern += body.substr(body.size() - 1);
    }
  }
  pattern += end.substr(0, end.size() - 2);
  pattern += step;
  pattern += Closing(letters);
  return pattern;
}

struct Word {
  std::vector<Letter> letters;
  bool counted = false;  // its compiled patterns count steps
  Code code;
};

// Several words in one alternation, for the yes/no question.
struct Scan {
  Code code;
  std::size_t first = 0;
  std::size_t count = 0;
};

struct Matchers {
  std::vector<Word> words;
  std::vector<Scan> scans;
  bool scansStale = true;
};

Matchers& matchers() {
  static Matchers instance;
  return instance;
}

// The words of one scan as a single alternation, without capturing groups
// and factored so the engine decides most positions on one character: the
// edge assertion once for each kind of first letter, then one branch per
// first letter holding the rest of each word that starts with it,
//   \b(?:a+(?:[sep]*b+\b|[sep]*c+[sep]*d+\b)|e+(?:\b))|(?<!\w)(?:...)
// which matches exactly where one of the words' own patterns would; the
// repeated items of counted words carry step marks, as in their own patterns.
std::string ScanPattern(const std::vector<Word>& words, std::size_t first, std::size_t count) {
  // First letters in order of appearance, with the rests of their words.
  struct Branch {
    std::string head;
    std::vector<std::string> rests;
    bool counted = false;
  };
  std::vector<Branch> branches[2];  // [word-char start, other]
  for (std::size_t i = first; i < first + count; ++i) {
    const std::vector<Letter>& letters = words[i].letters;
    const std::string_view step = words[i].counted ? kStep : std::string_view();
    std::string head = letters.front().atom;
    if (head.size() == 1) head[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(head[0])));
    std::string rest;
    for (std::size_t k = 1; k < letters.size(); ++k) {
      rest += "[\\W|\\d|_]*";
      rest += step;
      rest += letters[k].atom + "+";
      rest += step;
    }
    rest += Closing(letters);
    auto& side = branches[letters.front().wordCharacter ? 0 : 1];
    auto it = std::find_if(side.begin(), side.end(), [&](const Branch& b) { return b.head == head; });
    if (it == side.end()) it = side.insert(side.end(), Branch{head, {}, false});
    it->rests.push_back(std::move(rest));
    it->counted = it->counted || words[i].counted;
  }
  std::string pattern;
  const char* openings[2] = {"\\b", "(?<!\\w)"};
  for (int side = 0; side < 2; ++side) {
    if (branches[side].empty()) continue;
    if (!pattern.empty()) pattern += '|';
    pattern += openings[side];
    pattern += "(?:";
    for (std::size_t b = 0; b < branches[side].size(); ++b) {
      const Branch& branch = branches[side][b];
      if (b > 0) pattern += '|';
      pattern += branch.head + "+";
      if (branch.counted) pattern += kStep;
      pattern += "(?:";
      for (std::size_t r = 0; r < branch.rests.size(); ++r) {
        if (r > 0) pattern += '|';
        pattern += branch.rests[r];
      }
      pattern += ')';
    }
    pattern += ')';
  }
  return pattern;
}

// Adds the scans of `count` words from `first`; a group whose alternation is
// too large for the engine is split in two until it fits.
void AddScans(Matchers& m, std::size_t first, std::size_t count) {
  Scan scan;
  scan.first = first;
  scan.count = count;
  scan.code = Compile(ScanPattern(m.words, first, count), true);
  if (!scan.code && count > 1) {
    AddScans(m, first, count / 2);
    AddScans(m, first + count / 2, count - count / 2);
    return;
  }
  m.scans.push_back(std::move(scan));  // still none: the word decides alone
}

void RebuildScans(Matchers& m) {
  m.scans.clear();
  for (std::size_t first = 0; first < m.words.size(); first += kWordsPerScan)
    AddScans(m, first, std::min(kWordsPerScan, m.words.size() - first));
  m.scansStale = false;
}

// A word whose check fails counts as found.
bool AnyWordFound(const Matchers& m, std::size_t first, std::size_t count, std::string_view text) {
  for (std::size_t i = first; i < first + count; ++i)
    if (Find(m.words[i].code.get(), text, 0) != Found::No) return true;
  return false;
}

// `HasBadWord` within the budget of the check under way; `text` is valid UTF-8.
bool AnyWordIn(Matchers& m, std::string_view text) {
  if (m.words.empty()) return false;
  if (m.scansStale) RebuildScans(m);
  for (const Scan& scan : m.scans) {
    Found found = scan.code ? Find(scan.code.get(), text, 0) : Found::Error;
    if (found == Found::Yes) return true;
    if (found == Found::No) continue;
    // Out of steps: the rest of the text is unchecked, so it is not clean.
    if (BudgetSpent()) return true;
    // The combined pattern gave up at one position: the words alone decide, failing safe.
    if (AnyWordFound(m, scan.first, scan.count, text)) return true;
  }
  return false;
}

}  // namespace

void BadWordsFinder::Awake() {
  if (badWords.empty()) return;
  std::optional<std::string> text = platform::resources::LoadText(badWords);
  if (!text) {
    kBadWordsFinderLog.Error("Can't read file: {}", badWords);
    return;
  }
  std::vector<std::string> words = SplitWordList(*text);
  if (!words.empty()) Initialize(words);
}

void BadWordsFinder::Initialize(const std::vector<std::string>& badWords) {
  Matchers& m = matchers();
  m.words.clear();
  m.scansStale = true;
  for (const std::string& word : badWords) AddBadWord(utf8::Trimmed(word));
}

void BadWordsFinder::AddBadWord(std::string_view badWord) {
  if (badWord.empty()) return;
  Word word;
  word.letters = EscapedLetters(badWord);
  word.counted = NeedsCounting(word.letters);
  word.code = Compile(WordPattern(word.letters, word.counted));
  if (!word.code) return;
  Matchers& m = matchers();
  m.words.push_back(std::move(word));
  m.scansStale = true;
}

bool BadWordsFinder::HasBadWord(std::string_view text) {
  Matchers& m = matchers();
  if (m.words.empty()) return false;
  BeginCheck();
  return AnyWordIn(m, utf8::Repaired(text));
}

std::string BadWordsFinder::Censore(std::string_view text, std::string_view replaceWith) {
  std::string current = utf8::Repaired(text);
  BeginCheck();
  // Text no word matches comes through every pass unchanged: one scan settles it.
  if (!AnyWordIn(matchers(), current)) return current;
  if (BudgetSpent()) return std::string(replaceWith);  // unchecked text is not shown
  for (const Word& word : matchers().words) {
    std::string next;
    std::size_t copied = 0, begin = 0, end = 0;
    bool matched = false;
    while (copied < current.size()) {
      Found found = Find(word.code.get(), current, copied, &begin, &end);
      if (found == Found::Error) return std::string(replaceWith);  // unchecked text is not shown
      if (found == Found::No || end == begin) break;  // the patterns never match empty
      next.append(current, copied, begin - copied);
      next.append(replaceWith);
      copied = end;
      matched = true;
    }
    if (!matched) continue;
    next.append(current, copied, std::string::npos);
    current = std::move(next);
  }
  return current;
}

std::vector<std::string> BadWordsFinder::SplitWordList(std::string_view text) {
  std::vector<std::string> words;
  while (!text.empty()) {
    std::size_t feed = text.find('\n');
    std::string_view line = text.substr(0, feed);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string word = utf8::Trimmed(line);
    if (!word.empty()) words.push_back(std::move(word));
    if (feed == std::string_view::npos) break;
    text.remove_prefix(feed + 1);
  }
  return words;
}

std::string BadWordsFinder::PatternFor(std::string_view word) { return WordPattern(EscapedLetters(word), false); }

std::size_t BadWordsFinder::Count() { return matchers().words.size(); }

}  // namespace tessaro
