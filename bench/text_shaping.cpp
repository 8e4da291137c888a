// Persian shaping: linear growth on one long token (plain, with a combining
// mark on every other letter, and of marks alone), and a mixed line, each
// beside GNU FriBidi's log2vis (bidi and Arabic shaping) on the same text.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "framework/text/persian_text_ui.h"
#include "framework/text/utf8.h"

#ifdef BRISK_HAVE_FRIBIDI
#include <fribidi.h>
#endif

namespace {

using tessaro::localization::PersianTextUI;

// Each letter here is a single UTF-16 unit, so indexing by unit picks a whole letter. Joining
// letters are mixed with ones that don't join forward, such as alef and reh, and lam with alef can
// form a ligature.
const std::u16string kLetters =
    u"\u0628\u067E\u062A\u062B\u062C\u0686\u062D\u062E\u0633\u0634\u0635\u0636\u0637\u0638\u0639\u063A"
    u"\u0641\u0642\u06A9\u06AF\u0644\u0645\u0646\u0647\u06CC\u0626\u0627\u0622\u062F\u0630\u0631\u0632"
    u"\u0698\u0648";

// The fixed seed gives the same token on every run, and a shorter token is a prefix of a longer
// one, so the sizes differ in length and not in kind of text.
std::u16string LongToken(std::size_t letters) {
  std::mt19937 random(3);
  std::u16string token;
  for (std::size_t i = 0; i < letters; ++i) token += kLetters[random() % kLetters.size()];
  return token;
}

// Letters with a shadda or tanween on every other one, or `marks` only.
std::u16string MarkedToken(std::size_t length, bool marksOnly) {
  std::u16string token = LongToken(length);
  // Marks overwrite letters, so the length stays as asked: index 1 becomes a shadda, 3 a tanween,
  // 5 a shadda again, and the even indices keep their letters.
  for (std::size_t i = 1; i < token.size(); i += 2) token[i] = i % 4 == 1 ? u'\u0651' : u'\u064B';
  if (marksOnly) token.assign(length, u'\u064B');
  return token;
}

const std::u16string kMixedLine =
    u"\u0633\u0644\u0627\u0645 \u062F\u0648\u0633\u062A \u0645\u0646\u060C \u0627\u0645\u0631\u0648\u0632 "
    u"level 12 (\u0633\u062E\u062A) \u0631\u0627 \u0628\u0627 3 \u0633\u062A\u0627\u0631\u0647 "
    u"\u062A\u0645\u0627\u0645 \u06A9\u0631\u062F\u06CC! Score: 4500.";

// The token has no spaces, so the shaper gets it as one word. The length passed to SetComplexityN
// feeds the fit against linear growth.
void BM_ShapeLongToken(benchmark::State& state) {
  std::u16string token = LongToken(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(PersianTextUI::ShapeText(token, true));
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShapeLongToken)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

void BM_ShapeMarkedToken(benchmark::State& state) {
  std::u16string token = MarkedToken(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(PersianTextUI::ShapeText(token, true));
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Six cases, three lengths with each setting of marksOnly. Growth is linear when items per second
// stay level from one length to the next.
BENCHMARK(BM_ShapeMarkedToken)
    ->ArgNames({"length", "marksOnly"})
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}});

void BM_ShapeMixedLine(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PersianTextUI::ShapeText(kMixedLine, true));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kMixedLine.size()));
}
BENCHMARK(BM_ShapeMixedLine);

// The conversion to UTF-8 is done before timing. Items are still counted in UTF-16 units, so the
// rate compares directly with BM_ShapeMixedLine.
void BM_ShapeMixedLineUtf8(benchmark::State& state) {
  std::string line = tessaro::utf8::FromUtf16(kMixedLine);
  for (auto _ : state) benchmark::DoNotOptimize(PersianTextUI::ShapeText(line, true));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kMixedLine.size()));
}
BENCHMARK(BM_ShapeMixedLineUtf8);

#ifdef BRISK_HAVE_FRIBIDI
// log2vis with its default flags: the bidi algorithm, mirroring and Arabic
// shaping with ligatures, into a caller-owned buffer.
void FriBidi(benchmark::State& state, const std::u16string& text) {
  // Each UTF-16 unit is widened to one 32-bit character, which is right only for text without
  // surrogate pairs, as here.
  std::vector<FriBidiChar> logical(text.begin(), text.end());
  std::vector<FriBidiChar> visual(logical.size() + 1);
  for (auto _ : state) {
    // log2vis writes the resolved direction back through this pointer, so it is set afresh for
    // each iteration.
    FriBidiParType direction = FRIBIDI_PAR_RTL;
    benchmark::DoNotOptimize(fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(logical.size()),
                                             &direction, visual.data(), nullptr, nullptr, nullptr));
    // The result kept above is just the return value; this makes the writes to the visual buffer
    // count as used too.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_FriBidiLongToken(benchmark::State& state) {
  FriBidi(state, LongToken(static_cast<std::size_t>(state.range(0))));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FriBidiLongToken)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

void BM_FriBidiMixedLine(benchmark::State& state) { FriBidi(state, kMixedLine); }
BENCHMARK(BM_FriBidiMixedLine);
#endif

}  // namespace

BENCHMARK_MAIN();
