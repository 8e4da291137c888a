/*
 * Declares a few commands under the word "zt", each bound to a function that records its call, and
 * checks how ConsoleCommands turns a typed line into a call or an answer. The fixture's Run
 * empties the record and the log, runs one line and returns the calls it made, so an expectation
 * sees the effects of that line alone. Answers to wrong input are read from the log, since no
 * function is called for them.
 */
#include "framework/console/console_commands.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace tessaro {
namespace {

// The commands are bound to free functions that cannot see the fixture, so the record is static
// and shared between tests.
struct Calls {
  static inline std::vector<std::string> seen;
};

void Notify(int delay) { Calls::seen.push_back("notify " + std::to_string(delay)); }
void Scale(float factor, bool loud) {
  // std::to_string prints a float with six decimals, which is why 2.5 is expected as "2.500000"
  // below.
  Calls::seen.push_back("scale " + std::to_string(factor) + (loud ? " loud" : " quiet"));
}
void Say(std::string text) { Calls::seen.push_back("say " + text); }
void Ping() { Calls::seen.push_back("ping"); }
// A parameter type the console cannot make from text; it lets a test reach the "Not a type value!"
// answer.
struct Vec { int x = 0; };
void Move(Vec) { Calls::seen.push_back("move"); }

TESSARO_CONSOLE_COMMAND("zt", "notify", "(delay) : test", Notify, "delay");
TESSARO_CONSOLE_COMMAND("zt", "scale", "", Scale, "factor", "loud");
TESSARO_CONSOLE_COMMAND("zt", "say", "(text)", Say, "text");
TESSARO_CONSOLE_COMMAND("zt", "", "", Ping);
TESSARO_CONSOLE_COMMAND("zt", "move", "", Move, "where");
// Differs from "zt ping" only in its capitals and calls Notify instead, so the record tells which
// of the two was chosen.
TESSARO_CONSOLE_COMMAND("Zt", "Ping", "", Notify, "delay");

class ConsoleCommandsTest : public testing_support::EngineTest {
 protected:
  ConsoleCommandsTest() { Calls::seen.clear(); }
  std::vector<std::string> Run(const std::string& input) {
    Calls::seen.clear();
    // With the log emptied on each run, an answer left by an earlier line cannot satisfy a later
    // check.
    log_.Clear();
    ConsoleCommands::RunCommand(input);
    return Calls::seen;
  }
};

TEST_F(ConsoleCommandsTest, HelpListsEveryCommandWithItsWordsAndHelp) {
  Run("HELP");
  EXPECT_TRUE(log_.Contains("List of commands:\n"));
  EXPECT_TRUE(log_.Contains("zt notify (delay) : test\n"));
  // With an empty help text, the line is put together from the parameter names given to the macro
  // and the types of the function.
  EXPECT_TRUE(log_.Contains("zt scale factor:float loud:bool\n")) << "generated help";
  EXPECT_TRUE(log_.Contains("zt ping \n")) << "an empty method word is the function's name";
  EXPECT_TRUE(log_.Contains("zt move where:Vec\n"));
  // The command table is the program's own declarations, the console's own included.
  for (const char* words : {"Save Log", "Clear Cache", "Clear Data", "Path Data", "Path Cache", "share text",
                            "share log"})
    EXPECT_TRUE(log_.Contains(std::string("\n") + words + " ")) << words;
}

TEST_F(ConsoleCommandsTest, ArgumentsAreConvertedToTheFunctionsTypes) {
  EXPECT_EQ(Run("zt notify 30"), std::vector<std::string>{"notify 30"});
  EXPECT_EQ(Run("zt notify abc"), std::vector<std::string>{"notify 0"}) << "what does not parse is 0";
  // The whole word has to parse: "3x" counts as 0, not as 3.
  EXPECT_EQ(Run("zt notify 3x"), std::vector<std::string>{"notify 0"});
  EXPECT_EQ(Run("zt scale 2.5 TRUE"), std::vector<std::string>{"scale 2.500000 loud"});
  // An exponent is accepted, so 1e1 is 10. A bool is true only for the word "true" in any case;
  // "yes" gives false.
  EXPECT_EQ(Run("zt scale 1e1 yes"), std::vector<std::string>{"scale 10.000000 quiet"});
  EXPECT_EQ(Run("zt scale 2,5 true"), std::vector<std::string>{"scale 0.000000 loud"}) << "no locale's comma";
  EXPECT_EQ(Run("zt say سلام"), std::vector<std::string>{"say سلام"});
  EXPECT_EQ(Run("zt ping extra words"), std::vector<std::string>{"ping"}) << "no parameters: extra words ignored";
  EXPECT_EQ(Run("ZT NOTIFY 7"), std::vector<std::string>{"notify 7"});
  EXPECT_EQ(Run("Zt Ping 4"), std::vector<std::string>{"notify 4"}) << "the words as typed match first";
}

TEST_F(ConsoleCommandsTest, WrongInputIsAnsweredAndCallsNothing) {
  struct Case {
    const char* input;
    const char* answer;
  };
  // Parameters must match in number, so an unquoted text of two words is refused. Two spaces make
  // an empty second word, so "zt  notify 3" finds no command, and a single word is too short to
  // name one.
  for (const Case& c : {Case{"zt say hello world", "Mismatched parameters!\nzt say (text)"},
                        Case{"zt notify", "Mismatched parameters!\nzt notify (delay) : test"},
                        Case{"zt  notify 3", "Command not found!"},
                        Case{"zt", "Nothing to execute!"},
                        Case{"", "Nothing to execute!"},
                        Case{"nope nothing", "Command not found!"},
                        Case{"zt move 3", "Not a type value!"}}) {
    EXPECT_TRUE(Run(c.input).empty()) << c.input;
    EXPECT_TRUE(log_.Contains(c.answer)) << c.input;
  }
  // The log still holds the last case alone: the line is echoed even though its argument could not
  // be converted.
  EXPECT_TRUE(log_.Contains("Execute: zt move 3"));
}

TEST_F(ConsoleCommandsTest, WordsSplitOnSingleSpacesAndWholeCodePoints) {
  // Each space ends a word, so two in a row leave an empty one between them.
  EXPECT_EQ(ConsoleCommands::SplitWords("a  b"), (std::vector<std::string>{"a", "", "b"}));
  // U+2020 and U+00A0 hold no space byte of their own, whatever their bytes.
  EXPECT_EQ(ConsoleCommands::SplitWords("share text \xE2\x80\xA0\xC2\xA0x"),
            (std::vector<std::string>{"share", "text", "\xE2\x80\xA0\xC2\xA0x"}));
  // The text ends after two bytes of a three-byte sequence; the splitter must neither read past
  // the end nor drop them.
  EXPECT_EQ(ConsoleCommands::SplitWords("x \xE2\x80"), (std::vector<std::string>{"x", "\xE2\x80"}))
      << "a cut sequence at the end stays in its word";
}

}  // namespace
}  // namespace tessaro
