/*
 * Checks a word filter that is set up with one shared list and then asked two ways: HasBadWord
 * tells whether a text holds a listed word, and Censore returns the text with the hits replaced.
 * Each word becomes a pattern that lets its letters repeat and lets punctuation, digits and spaces
 * stand between them. A text too costly to finish counts as bad and is replaced whole. The later
 * fixture attaches the finder to a scene object, which fills the same shared list from a text
 * asset, so the list has to be emptied between tests.
 */
#include "framework/text/bad_words_finder.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>

#include "platform/resources/resources.h"
#include "support/engine_fixture.h"

namespace tessaro {
namespace {

// Each test starts and ends with an empty shared list.
class BadWords : public ::testing::Test {
 protected:
  BadWords() { BadWordsFinder::Initialize({}); }
  ~BadWords() override { BadWordsFinder::Initialize({}); }
  platform::log::Capture log_;
};

struct FindCase {
  const char* word;
  const char* text;
  bool found;
};

TEST_F(BadWords, FindsStretchedAndSeparatedWordsOnly) {
  // In "x1y2z" the separators take the 1 and the 2, while "axyz" fails because no word starts at
  // its x. Every letter of the word needs its own match, so "ass" finds "asss" but not "as". A
  // word ending in punctuation can't rely on a plain \b: that would miss "C++" at the end of a
  // text and accept "c++x".
  const FindCase cases[] = {
      {"xyz", "XYZ", true},
      {"xyz", "xxyyzz", true},
      {"xyz", "x.y.z", true},
      {"xyz", "x_y-z", true},
      {"xyz", "x1y2z", true},
      {"xyz", "x y z", true},
      {"xyz", "x|y|z", true},
      {"xyz", "say xyz.", true},
      {"xyz", "axyz", false},
      {"xyz", "xyza", false},
      {"xyz", "xy", false},
      {"xyz", "", false},
      // Persian: plain, stretched, Persian digits and ZWNJ as separators,
      // never inside a longer word.
      {"سگ", "این سگ است", true},
      {"سگ", "سسسگگگ", true},
      {"سگ", "س۱۲گ", true},
      {"سگ", "سگ\u200Cها", true},
      {"سگ", "سگی", false},
      {"سگ", "بسگ", false},
      // Letters that mean something to a regular expression match only themselves.
      {"a.b", "a.b", true},
      {"a.b", "axb", false},
      {"a.b", "ab", false},
      {"c++", "I love C++", true},
      {"c++", "c++x", false},
      {"c++", "c", false},
      {"x|y", "x", false},
      {"x|y", "x|y", true},
      {"(a)", "a", false},
      {"[", "a [ b", true},
      {"\\d", "7", false},
      {"\\d", "\\d", true},
      // Doubled letters need both, however stretched or split.
      {"ass", "as", false},
      {"ass", "asss", true},
      {"ass", "a.s.s", true},
      {"ass", "Ass!", true},
      {"ass", "assx", false},
      {"aab", "ab", false},
      {"aab", "aaab", true},
      {"a+b", "a+b", true},
      {"a+b", "a+++b", true},
      {"a+b", "ab", false},
      {"a+b", "a++x", false},
  };
  for (const FindCase& c : cases) {
    BadWordsFinder::Initialize({c.word});
    ASSERT_EQ(BadWordsFinder::Count(), 1u) << c.word;
    EXPECT_EQ(BadWordsFinder::HasBadWord(c.text), c.found) << c.word << " in \"" << c.text << "\"";
    // No text here is itself "#", so a changed result means something was replaced. Both calls
    // must agree on every case.
    EXPECT_EQ(BadWordsFinder::Censore(c.text, "#") != c.text, c.found) << c.word << " in \"" << c.text << "\"";
  }
  EXPECT_FALSE(log_.Contains("Can't compile"));
}

TEST_F(BadWords, PatternKeepsItsShapeWithEscapedLetters) {
  // Separators stand only between letters, so a single letter has none. Digits and the underscore
  // are listed because they are word characters, which \W leaves out. The dot is written by its
  // hex code so that it can't match any character.
  EXPECT_EQ(BadWordsFinder::PatternFor("xyz"), "\\b(x+)([\\W|\\d|_]*)(y+)([\\W|\\d|_]*)(z+)\\b");
  EXPECT_EQ(BadWordsFinder::PatternFor("x"), "\\b(x+)\\b");
  EXPECT_EQ(BadWordsFinder::PatternFor("a.b"), "\\b(a+)([\\W|\\d|_]*)(\\x{2e}+)([\\W|\\d|_]*)(b+)\\b");
}

TEST_F(BadWords, CensoreReplacesWholeMatchesLiterallyInListOrder) {
  BadWordsFinder::Initialize({"xyz"});
  EXPECT_EQ(BadWordsFinder::Censore("say x.y.z now", "***"), "say *** now");
  // The replacement goes in as plain text: "$&", "\1" and "${0}" would mean the match or a group
  // if they were expanded.
  EXPECT_EQ(BadWordsFinder::Censore("xyz, XYZ and xxyyzz", "$&"), "$&, $& and $&");
  EXPECT_EQ(BadWordsFinder::Censore("xyz", "\\1 $1 ${0}"), "\\1 $1 ${0}");
  EXPECT_EQ(BadWordsFinder::Censore("xyz", ""), "");

  // The second word sees the first word's result.
  BadWordsFinder::Initialize({"  bad ", "oops"});
  EXPECT_EQ(BadWordsFinder::Censore("bad", "oops"), "oops");
  EXPECT_EQ(BadWordsFinder::Censore("سگ bad", "?"), "سگ ?");
}

TEST_F(BadWords, EmptyListChangesNothing) {
  // Entries that are blank once trimmed give no pattern, so the list counts as empty.
  BadWordsFinder::Initialize({"", "   ", "\t"});
  EXPECT_EQ(BadWordsFinder::Count(), 0u);
  EXPECT_FALSE(BadWordsFinder::HasBadWord("anything at all"));
  EXPECT_EQ(BadWordsFinder::Censore("anything at all", "*"), "anything at all");
}

TEST_F(BadWords, EngineLimitCountsAsAHitNeverAsClean) {
  // Splitting the run of pluses between the letters has too many ways for the
  // match limit; the text can't be checked, so it is treated as bad.
  BadWordsFinder::Initialize({"a+b"});
  // The x before the b rules out a real match, but that shows only after the splits are tried. A
  // plus is both a letter of the word and a separator, so the whole run can be shared among the
  // three parts in 4501500 ways.
  std::string text = "a" + std::string(3000, '+') + "!xb";
  EXPECT_TRUE(BadWordsFinder::HasBadWord(text));
  EXPECT_EQ(BadWordsFinder::Censore(text, "***"), "***");
  EXPECT_TRUE(log_.Contains("[BadWordsFinder] Can't finish checking"));
}

// "a" and a run of pluses, over and over: every "a" starts a match of "a+b"
// that can split its run between the pluses in many ways, and the engine's
// own limit starts afresh at each of them.
std::string BacktrackingText(std::size_t length) {
  std::string text;
  while (text.size() < length) text += "a" + std::string(300, '+');
  // The loop adds 301 bytes at a time, so a request for 100000 gives 333 rounds and, with this
  // ending, 100236 bytes. The x keeps the final b from completing a match.
  return text + "!xb";
}

TEST_F(BadWords, BacktrackingTextGivesUpWithinOneBudgetPerCheck) {
  BadWordsFinder::Initialize({"a+b"});
  const std::string text = BacktrackingText(100'000);
  EXPECT_TRUE(BadWordsFinder::HasBadWord(text));
  EXPECT_TRUE(log_.Contains(fmt::format("[BadWordsFinder] Can't finish checking a text of {} bytes: more than", text.size())));
  EXPECT_TRUE(log_.Contains("matching steps"));
  EXPECT_EQ(BadWordsFinder::Censore(text, "***"), "***");
  // The give-up is said once per check, not once per word or match.
  EXPECT_EQ(log_.Count("Can't finish checking"), 2);
}

TEST_F(BadWords, PlainLongTextWithTheSameWordsIsChecked) {
  // The text below is full of near misses: "bass" and "class" hold a listed word inside a longer
  // one, "a++" lacks its b and "x.y" its z. None may count, nor use up the matching limit.
  BadWordsFinder::Initialize({"a+b", "ass", "xyz"});
  std::string text;
  while (text.size() < 100'000) text += "a bass plays as 3+4 = 7; class asks a++ and x.y ... ";
  EXPECT_FALSE(BadWordsFinder::HasBadWord(text));
  EXPECT_EQ(BadWordsFinder::Censore(text, "*"), text);
  EXPECT_FALSE(log_.Contains("Can't finish"));
  text += "a + b";
  EXPECT_TRUE(BadWordsFinder::HasBadWord(text));
  // The hit "a + b" is five characters long, spaces included, and only those are replaced.
  EXPECT_EQ(BadWordsFinder::Censore(text, "*"), text.substr(0, text.size() - 5) + "*");
}

// Many words with punctuation make alternations too large for one pattern;
// they are scanned in smaller groups and every word still counts.
TEST_F(BadWords, LargeListOfPunctuatedWordsIsScannedWhole) {
  std::vector<std::string> words;
  // Gives 26 * 12 = 312 words, such as q'ab-z.k!ba for a and b.
  for (char a = 'a'; a <= 'z'; ++a)
    for (char b = 'a'; b <= 'l'; ++b) words.push_back(std::string("q'") + a + b + "-z.k!" + b + a);
  BadWordsFinder::Initialize(words);
  ASSERT_EQ(BadWordsFinder::Count(), words.size());
  EXPECT_FALSE(log_.Contains("Can't compile"));
  // The first, middle and last words are tried, so a group left out at either end or halfway would
  // show.
  for (std::size_t i : {std::size_t{0}, words.size() / 2, words.size() - 1})
    EXPECT_TRUE(BadWordsFinder::HasBadWord("so " + words[i] + " then")) << words[i];
  // The listed word with this beginning ends in "ba", so the swapped ending must not match.
  EXPECT_FALSE(BadWordsFinder::HasBadWord("q'ab-z.k!ab"));
  EXPECT_FALSE(log_.Contains("Can't finish"));
}

TEST_F(BadWords, LongCleanTextIsCleanAndItsEndIsChecked) {
  std::vector<std::string> words;
  for (int i = 0; i < 300; ++i) words.push_back("word" + std::to_string(i) + "x");
  BadWordsFinder::Initialize(words);
  std::string text;
  while (text.size() < 200'000) text += "a perfectly clean sentence, 123 ... ___ ";
  EXPECT_FALSE(BadWordsFinder::HasBadWord(text));
  EXPECT_FALSE(log_.Contains("Can't finish"));
  text += "w.o.r.d.2.9.9.x";
  EXPECT_TRUE(BadWordsFinder::HasBadWord(text));
  // The spelled-out word is 15 characters long. Starting 20 from the old end leaves the 5 clean
  // characters before it, then the replacement.
  EXPECT_EQ(BadWordsFinder::Censore(text, "*").substr(text.size() - 20), text.substr(text.size() - 20, 5) + "*");
}

TEST_F(BadWords, InvalidUtf8IsCheckedAsRepairedText) {
  BadWordsFinder::Initialize({"xyz"});
  EXPECT_TRUE(BadWordsFinder::HasBadWord("\xFF xyz"));
  // The byte FF never occurs in UTF-8, so it comes back as the three bytes of U+FFFD. The censored
  // text is the repaired one, not the caller's original bytes.
  EXPECT_EQ(BadWordsFinder::Censore("\xFF xyz", "*"), "\xEF\xBF\xBD *");
}

TEST(BadWordsList, LineEndsAndBlankLinesDoNotMatter) {
  std::vector<std::string> expected = {"one", "two words", "سه"};
  EXPECT_EQ(BadWordsFinder::SplitWordList("one\ntwo words\n\nسه\n"), expected);
  // A byte order mark, carriage returns and outer blanks are dropped, but the space within "two
  // words" stays. The last entry counts without a line end.
  EXPECT_EQ(BadWordsFinder::SplitWordList("\xEF\xBB\xBFone\r\n  two words \r\n\r\n\t\r\nسه"), expected);
  EXPECT_TRUE(BadWordsFinder::SplitWordList("\r\n\n \n").empty());
}

class BadWordsComponent : public testing_support::EngineTest {
 protected:
  // The word list and the asset root outlive the fixture, so both are put back for the tests that
  // follow.
  ~BadWordsComponent() override {
    BadWordsFinder::Initialize({});
    platform::resources::SetRoot(BRISK_DEFAULT_ASSET_DIR);
  }
  BadWordsFinder* Create(const std::string& path) {
    platform::Object* object = world().CreateObject("Filter");
    BadWordsFinder finder;
    // The path has to be set before Attach: the tests look at the list right after Create, without
    // running a frame. The returned pointer doesn't own the component, which was handed over to
    // Attach.
    finder.badWords = path;
    return static_cast<BadWordsFinder*>(object->Attach(std::make_unique<BadWordsFinder>(finder)));
  }
};

TEST_F(BadWordsComponent, LoadsAWindowsListAsset) {
  testing_support::TempDir assets;
  std::filesystem::create_directories(assets.path() / "Lists");
  // Binary mode keeps exactly these line ends on every platform. The temporary stream closes at
  // the end of the statement, so the file is complete before it is loaded. The asset is then asked
  // for without its .txt ending.
  std::ofstream(assets.path() / "Lists/Words.txt", std::ios::binary) << "xyz\r\n\r\nabc\r\n";
  platform::resources::SetRoot(assets.path());
  Create("Lists/Words");
  EXPECT_EQ(BadWordsFinder::Count(), 2u);
  EXPECT_TRUE(BadWordsFinder::HasBadWord("a-b-c"));
}

TEST_F(BadWordsComponent, MissingAssetKeepsTheListAndSays) {
  // A word is put in first so that a failed load which emptied the list would be noticed. An empty
  // path must leave it alone too.
  BadWordsFinder::Initialize({"xyz"});
  Create("Lists/Missing");
  EXPECT_TRUE(log_.Contains("[BadWordsFinder] Can't read file: Lists/Missing"));
  EXPECT_EQ(BadWordsFinder::Count(), 1u);
  Create("");
  EXPECT_EQ(BadWordsFinder::Count(), 1u);
}

TEST_F(BadWordsComponent, ShippedListLoads) {
  Create("Text/BadWords");
  EXPECT_GT(BadWordsFinder::Count(), 5u);
  EXPECT_TRUE(BadWordsFinder::HasBadWord("you i.d.i.o.t"));
  EXPECT_TRUE(BadWordsFinder::HasBadWord("ای احمق"));
  EXPECT_FALSE(BadWordsFinder::HasBadWord("a friendly hello"));
}

}  // namespace
}  // namespace tessaro
