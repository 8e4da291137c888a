// The profanity filter: the yes/no check with 500 words beside one PCRE2
// pattern per word scanned in turn, masking a string table beside a plain
// std::string::find over the same words, and the check of a long text made to
// backtrack (a word with punctuation against runs of that punctuation) beside
// a plain text of the same length.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "framework/text/bad_words_finder.h"

namespace {

using tessaro::BadWordsFinder;

// Makes one repeatable list of 500 pseudo-random words and uses it for two comparisons: asking
// whether a chat sentence holds a listed word, and masking words in a table of 200 lines. Each
// sets BadWordsFinder against a simpler loop over the same words. The finder keeps its word list
// between calls as shared state, so the benchmarks that use it call Initialize before timing.
std::vector<std::string> MakeWords(std::size_t count) {
  std::mt19937 random(5);
  const std::string persian[] = {"\xD8\xB3", "\xDA\xAF", "\xD8\xA8", "\xD8\xAF", "\xD9\x85", "\xD8\xB1"};
  std::vector<std::string> words;
  for (std::size_t i = 0; i < count; ++i) {
    std::string word;
    // Gives 4 to 8 letters. Every fifth word, from index 0 on, draws from the two-byte letters
    // above and so takes 8 to 16 bytes; the others use a to z.
    std::size_t length = 4 + random() % 5;
    for (std::size_t k = 0; k < length; ++k)
      word += i % 5 == 0 ? persian[random() % 6] : std::string(1, static_cast<char>('a' + random() % 26));
    words.push_back(word);
  }
  return words;
}

// Built on the first call and shared from then on, so the benchmarks see the same list.
const std::vector<std::string>& Words() {
  static const std::vector<std::string> words = MakeWords(500);
  return words;
}

// 100 characters of clean chat text.
const std::string kCleanText =
    "good game everyone, see you in the next round! my best score today is 4500 and I'm so happy :) ok";

std::vector<std::string> StringTable() {
  std::vector<std::string> table;
  for (int i = 0; i < 200; ++i) {
    std::string line = "Level " + std::to_string(i) + " complete! Collect the gems and open the chest.";
    // Ten of the 200 lines, 0 to 180, get a listed word. Their indices are multiples of 5, so the
    // added words are always ones made of two-byte letters.
    if (i % 20 == 0) line += " " + Words()[static_cast<std::size_t>(i)];
    table.push_back(line);
  }
  return table;
}

void BM_HasBadWord(benchmark::State& state) {
  BadWordsFinder::Initialize(Words());
  // One call before the loop keeps any work left to the first check out of the timing.
  BadWordsFinder::HasBadWord("warm up");
  for (auto _ : state) benchmark::DoNotOptimize(BadWordsFinder::HasBadWord(kCleanText));
}
BENCHMARK(BM_HasBadWord);

// The straightforward form: each word's own pattern, same options and JIT.
void BM_OnePatternPerWord(benchmark::State& state) {
  std::vector<pcre2_code*> codes;
  for (const std::string& word : Words()) {
    std::string pattern = BadWordsFinder::PatternFor(word);
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     PCRE2_UTF | PCRE2_UCP | PCRE2_CASELESS | PCRE2_MULTILINE, &error, &offset, nullptr);
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    codes.push_back(code);
  }
  // Room for one pair of offsets is enough, as only the yes or no matters. A match with more
  // groups than fit returns 0, hence the test for >= 0 below; no match is negative.
  pcre2_match_data* data = pcre2_match_data_create(1, nullptr);
  for (auto _ : state) {
    bool found = false;
    for (pcre2_code* code : codes)
      if (pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(kCleanText.data()), kCleanText.size(), 0, 0, data,
                      nullptr) >= 0) {
        // The first hit ends the scan, while a text without one costs a call for each of the 500
        // patterns.
        found = true;
        break;
      }
    benchmark::DoNotOptimize(found);
  }
  pcre2_match_data_free(data);
  for (pcre2_code* code : codes) pcre2_code_free(code);
}
BENCHMARK(BM_OnePatternPerWord);

void BM_CensoreStringTable(benchmark::State& state) {
  BadWordsFinder::Initialize(Words());
  std::vector<std::string> table = StringTable();
  for (auto _ : state)
    for (const std::string& line : table) benchmark::DoNotOptimize(BadWordsFinder::Censore(line, "***"));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(table.size()));
}
BENCHMARK(BM_CensoreStringTable);

// Exact substrings only: no case folding, stretching, separators or word edges.
void BM_StringFindStringTable(benchmark::State& state) {
  std::vector<std::string> table = StringTable();
  for (auto _ : state)
    for (const std::string& line : table) {
      // Works on a copy, so that each iteration starts from the unmasked table.
      std::string out = line;
      // The search resumes after the three stars just written: a five-letter word at 10 becomes
      // stars at 10 to 12, and the next search starts at 13.
      for (const std::string& word : Words())
        for (std::size_t at = out.find(word); at != std::string::npos; at = out.find(word, at + 3))
          out.replace(at, word.size(), "***");
      benchmark::DoNotOptimize(out);
    }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(table.size()));
}
BENCHMARK(BM_StringFindStringTable);

// "a" and a run of 300 pluses, over and over: every "a" starts a match of
// "a+b" that can split its run between the pluses in many ways.
std::string BacktrackingText(std::size_t length) {
  std::string text;
  while (text.size() < length) text += "a" + std::string(300, '+');
  return text + "!xb";
}

std::string PlainText(std::size_t length) {
  std::string text;
  while (text.size() < length) text += kCleanText + " ";
  return text;
}

void BM_HasBadWordBacktracking(benchmark::State& state) {
  BadWordsFinder::Initialize({"a+b"});
  std::string text = BacktrackingText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(BadWordsFinder::HasBadWord(text));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HasBadWordBacktracking)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_HasBadWordPlainLong(benchmark::State& state) {
  std::vector<std::string> words = Words();
  words.push_back("a+b");
  BadWordsFinder::Initialize(words);
  std::string text = PlainText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(BadWordsFinder::HasBadWord(text));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HasBadWordPlainLong)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_CensoreBacktracking(benchmark::State& state) {
  BadWordsFinder::Initialize({"a+b"});
  std::string text = BacktrackingText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(BadWordsFinder::Censore(text, "***"));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CensoreBacktracking)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
