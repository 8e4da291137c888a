/*
 * Runs the content check over the shipped assets and over copies broken on purpose, and reads the
 * list of problem texts it returns. A test copies the assets into its own folder, changes or
 * removes files there, and only then calls the check. Two tables of cases hold the check to a
 * stricter rule: one fault gives one problem, and its text begins with the file at fault and the
 * place inside it. That rule can be tested only while the untouched assets give no problem at all.
 */
#include "game/model/content_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <utility>
#include <vector>

#include "model_fixture.h"

namespace brisk {
namespace {

class ContentCheckTest : public testing::ModelTest {
 protected:
  // A copy of the shipped assets that the test may break.
  void UseCopyOfShippedAssets() {
    // This copy does not overwrite, so it throws if a file is already there. It must therefore
    // come before a test's first Write.
    std::filesystem::copy(testing::kShippedAssets, content(), std::filesystem::copy_options::recursive);
    UseOwnContent();
  }
  // Looks for the part anywhere in a problem, so it does not tell which file the text begins with;
  // the table tests check that themselves.
  static bool Mentions(const std::vector<std::string>& problems, const std::string& part) {
    return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(part) != std::string::npos; });
  }
  // One problem to a line, for the message of a failed expectation.
  static std::string Joined(const std::vector<std::string>& problems) {
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    return all;
  }
};

// The tests that expect exactly one problem depend on this one: a fault in the shipped assets
// would add to each of their counts, so look here first when many of them fail together.
TEST_F(ContentCheckTest, ShippedAssetsPass) {
  auto problems = CheckContent();
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST_F(ContentCheckTest, BrokenCopyFailsNamingEachFileAndField) {
  UseCopyOfShippedAssets();
  // Piece1 exists and Gone does not, so the problem must point at pieces[1], counted from 0.
  Write("Game/Levels/Level03.json", R"({"theme": 1, "pieces": ["Game/Roads/Theme1/Piece1", "Game/Roads/Theme1/Gone"]})");
  Write("Game/Heroes/Set2.json", R"({"unlockType": 1, "heros": [{"sprite": "Game/Heroes/Faces/Missing"}]})");
  Write("Game/Foods/Apple.json", R"({"name": "Apple", "components": [{"type": "NoSuchShape"}]})");
  Write("Configs/Config.json", R"({"dynamicModel": {"gameplay": {"comboCount": "five"}}})");
  Write("Configs/Factory.json", R"({"soundEffects": {"win": "Sounds/NoSuchClip"}})");
  // The sixth fault, in a sixth file. Text that does not parse must not end the check, since the
  // other five are expected from the same call.
  Write("Game/Levels/Level05.json", "{ \"pieces\": [ ");
  auto problems = CheckContent();
  const std::string all = Joined(problems);
  EXPECT_TRUE(Mentions(problems, "Game/Levels/Level03.json: pieces[1]")) << all;
  EXPECT_TRUE(Mentions(problems, "Game/Heroes/Set2.json: heros[0].sprite")) << all;
  EXPECT_TRUE(Mentions(problems, "Game/Foods/Apple.json: components[0].type")) << all;
  EXPECT_TRUE(Mentions(problems, "Configs/Config.json: dynamicModel.gameplay.comboCount")) << all;
  EXPECT_TRUE(Mentions(problems, "Configs/Factory.json: soundEffects.win")) << all;
  EXPECT_TRUE(Mentions(problems, "Game/Levels/Level05.json: not valid JSON")) << all;
}

TEST_F(ContentCheckTest, ABrokenCoreAssetIsReportedWithoutQuotingItsTexts) {
  UseCopyOfShippedAssets();
  // The text breaks off inside the value of cryptokey. A parser's own message may quote what it
  // read last, so the problem may give only the position of the error.
  Write("Configs/Core.json", R"({"securityOptions": {"salt": "nor-me", "cryptokey": "do-not-echo-me)");
  auto problems = CheckContent();
  const std::string all = Joined(problems);
  EXPECT_TRUE(Mentions(problems, "Configs/Core.json: not valid JSON (error at byte")) << all;
  EXPECT_EQ(all.find("do-not-echo-me"), std::string::npos) << all;
  EXPECT_EQ(all.find("nor-me"), std::string::npos) << all;
}

TEST_F(ContentCheckTest, EmptyOrMissingContentFolderIsReported) {
  UseOwnContent();
  auto problems = CheckContent();
  EXPECT_TRUE(Mentions(problems, "Game/Levels: no level definitions")) << Joined(problems);
  EXPECT_TRUE(Mentions(problems, "Game/Prefabs/Hero.json: missing")) << Joined(problems);
  // With no folder at all there is a single problem, instead of one for each file that would be
  // missing from it.
  platform::resources::SetRoot(content() / "nowhere");
  problems = CheckContent();
  ASSERT_EQ(problems.size(), 1u) << Joined(problems);
  EXPECT_TRUE(Mentions(problems, "the asset folder is missing"));
}

// One fault, one problem, and the problem names the file at fault.
struct OneFault {
  const char* name;
  // A list, because some faults need two files: the Ramp case adds a piece to Theme1 and a level
  // that lays it, and the fault is that Theme0 has no such piece.
  std::vector<std::pair<const char*, const char*>> writes;  // file, text
  const char* problem;  // the start of the one problem
  // Found anywhere after the start has matched, as for the level and place that lay a piece the
  // bonus theme lacks.
  const char* mentions = "";  // and a further part of it
};

// GoogleTest prints the parameter of a failed case through this; without it the struct would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const OneFault& c) { return out << c.name; }

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added. TestWithParam would bring in that base a second time.
class OneFaultTest : public ContentCheckTest, public ::testing::WithParamInterface<OneFault> {};

TEST_P(OneFaultTest, InACopyOfTheShippedAssetsIsExactlyOneProblemNamingTheFile) {
  UseCopyOfShippedAssets();
  for (const auto& [file, text] : GetParam().writes) Write(file, text);
  auto problems = CheckContent();
  // A fault must not echo through the files that refer to the broken one. The assertion also
  // guards the reads of problems[0] below.
  ASSERT_EQ(problems.size(), 1u) << Joined(problems);
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // problem begins with the text.
  EXPECT_EQ(problems[0].rfind(GetParam().problem, 0), 0u) << problems[0];
  EXPECT_NE(problems[0].find(GetParam().mentions), std::string::npos) << problems[0];
}

// The level that the level cases overwrite. Their text becomes the whole file, so members it
// leaves out, such as theme in the segments cases, must not count as problems of their own.
const char* const kLevel = "Game/Levels/Level03.json";

// In the segments cases the numbers are places in the theme's listing of pieces: [1, 0, 2] fails
// at segments[1] because place 0 holds End, and 99 lies past the listing. Numbers are refused, not
// bent to fit: 1e20 is out of range and 4.5 is not rounded. In the Theme7 case the theme is
// reported and the piece inside it is not, which keeps the count at one. The last argument names
// the tests, and GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Content, OneFaultTest,
    ::testing::Values(
        OneFault{"LevelThatIsNotJson", {{kLevel, R"({"theme": 1, "pieces": [)"}}, "Game/Levels/Level03.json: not valid JSON"},
        OneFault{"LevelThemeOfTheWrongType", {{kLevel, R"({"theme": "one", "pieces": ["Game/Roads/Theme1/Piece1"]})"}},
                 "Game/Levels/Level03.json: theme: expected a number"},
        OneFault{"LevelThemeOfTwentyDigits",
                 {{kLevel, R"({"theme": 12345678901234567890, "pieces": ["Game/Roads/Theme1/Piece1"]})"}},
                 "Game/Levels/Level03.json: theme: 12345678901234567890 is out of range"},
        OneFault{"LevelPieceNotInItsTheme", {{kLevel, R"({"pieces": ["Game/Roads/Theme1/Piece1", "Game/Roads/Theme1/Gone"]})"}},
                 "Game/Levels/Level03.json: pieces[1]: \"Game/Roads/Theme1/Gone\" is not a road piece"},
        OneFault{"LevelLayingTheEndPieceBetween",
                 {{kLevel, R"({"pieces": ["Game/Roads/Theme1/Piece1", "Game/Roads/Theme1/End", "Game/Roads/Theme1/Piece2"]})"}},
                 "Game/Levels/Level03.json: pieces[1]: \"Game/Roads/Theme1/End\" ends every road"},
        OneFault{"LevelLayingTheStartPieceBetween", {{kLevel, R"({"pieces": ["Game/Roads/Theme1/Start"]})"}},
                 "Game/Levels/Level03.json: pieces[0]: \"Game/Roads/Theme1/Start\" begins every road"},
        OneFault{"LevelSegmentOnTheEndPiece", {{kLevel, R"({"segments": [1, 0, 2]})"}},
                 "Game/Levels/Level03.json: segments[1]: index 0 is \"Game/Roads/Theme1/End\""},
        OneFault{"LevelSegmentPastTheTheme", {{kLevel, R"({"segments": [1, 99]})"}},
                 "Game/Levels/Level03.json: segments[1]: index 99 is past the"},
        OneFault{"LevelSegmentNegative", {{kLevel, R"({"segments": [-2, 1]})"}},
                 "Game/Levels/Level03.json: segments[0]: negative index"},
        OneFault{"LevelOfAThemeWithoutPieces", {{kLevel, R"({"theme": 7, "pieces": ["Game/Roads/Theme7/Piece1"]})"}},
                 "Game/Levels/Level03.json: theme: 7: Game/Roads/Theme7 holds no road pieces"},
        OneFault{"LevelLayingAPieceTheBonusThemeLacks",
                 {{"Game/Roads/Theme1/Ramp.json", R"({"name": "Ramp", "components": [{"type": "Road"}],
                     "children": [{"name": "Waypoints", "children": [{"name": "W0"}, {"name": "W1", "position": [0, 0, 5]}]}]})"},
                  {kLevel, R"({"pieces": ["Game/Roads/Theme1/Piece1", "Game/Roads/Theme1/Ramp"]})"}},
                 "Game/Roads/Theme0: no piece \"Ramp\"", "Game/Levels/Level03.json pieces[1]"},
        OneFault{"ConfigVersionOutOfRange", {{"Configs/Config.json", R"({"version": 1e20})"}},
                 "Configs/Config.json: version: 1e+20 is out of range"},
        OneFault{"ConfigNestedIntegerFromAFraction",
                 {{"Configs/Config.json", R"({"dynamicModel": {"gameplay": {"comboCount": 4.5}}})"}},
                 "Configs/Config.json: dynamicModel.gameplay.comboCount: 4.5 is not a whole number"},
        OneFault{"PrefabComponentTypeOfTheWrongType",
                 {{"Game/Prefabs/Key.json", R"({"children": [{"components": [{"type": []}]}]})"}},
                 "Game/Prefabs/Key.json: children[0].components[0].type: expected a text"},
        OneFault{"PrefabNameOfTheWrongType", {{"Game/Foods/Apple.json", R"({"name": ["Apple"]})"}},
                 "Game/Foods/Apple.json: name: expected a text"},
        OneFault{"PrefabThatIsNotJson", {{"Game/Prefabs/Gem.json", "{"}}, "Game/Prefabs/Gem.json: not valid JSON"},
        OneFault{"HeroSetThatIsNotJson", {{"Game/Heroes/Set2.json", "[1,"}}, "Game/Heroes/Set2.json: not valid JSON"}),
    [](const ::testing::TestParamInfo<OneFault>& info) { return std::string(info.param.name); });

TEST_F(ContentCheckTest, ABonusThemeWithoutAPieceIsOneProblemNamingEveryLevelThatLaysIt) {
  UseCopyOfShippedAssets();
  std::filesystem::remove(content() / "Game/Roads/Theme0/Piece9.json");
  // The file was removed directly on disk, so anything the resource cache holds of it has to go
  // before the check.
  platform::resources::ClearCache();
  auto problems = CheckContent();
  // Several levels lay Piece9, yet the problem belongs to the theme: it is told once, with the
  // levels listed in it.
  ASSERT_EQ(problems.size(), 1u) << Joined(problems);
  EXPECT_EQ(problems[0].rfind("Game/Roads/Theme0: no piece \"Piece9\"", 0), 0u) << problems[0];
  for (const char* level : {"Level04.json", "Level06.json", "Level08.json", "Level11.json", "Level29.json"})
    EXPECT_NE(problems[0].find(level), std::string::npos) << level << " lays Piece9: " << problems[0];
}

TEST_F(ContentCheckTest, BonusListingOutOfStepIsOneProblem) {
  UseCopyOfShippedAssets();
  // An extra piece early in the bonus listing moves every piece after it.
  Write("Game/Roads/Theme0/Piece0.json", R"({"name": "Piece0", "components": [{"type": "Road"}],
        "children": [{"name": "Waypoints", "children": [{"name": "W0"}, {"name": "W1", "position": [0, 0, 5]}]}]})");
  // Piece0 sorts ahead of Piece1 and takes its place in the Theme0 listing. A place that means
  // Piece1 in Theme1 now means Piece0 in the bonus theme, and so on for the pieces after it. The
  // shift has one cause and is reported once.
  auto problems = CheckContent();
  ASSERT_EQ(problems.size(), 1u) << Joined(problems);
  EXPECT_EQ(problems[0].rfind("Game/Roads/Theme0: its pieces are not at the places of the pieces of Game/Roads/Theme1", 0),
            0u)
      << problems[0];
  EXPECT_NE(problems[0].find("\"Piece1\" lands on \"Piece0\""), std::string::npos) << problems[0];
}

// A layout edited the way a designer slips: one problem, naming the file and
// the member, style, colour or file that went missing.
struct LayoutSlip {
  const char* name;
  const char* file;
  // Null when the layout is new; the text in to is then the whole file, so the two may not both be
  // null.
  const char* from;  // text replaced in the shipped file
  const char* to;    // none: the file is removed
  // The whole text of the problem, compared for equality, so rewording a message of the check
  // means changing it here as well.
  const char* problem;
};

std::ostream& operator<<(std::ostream& out, const LayoutSlip& c) { return out << c.name; }

class LayoutSlipTest : public ContentCheckTest, public ::testing::WithParamInterface<LayoutSlip> {};

TEST_P(LayoutSlipTest, InACopyOfTheShippedAssetsIsExactlyOneProblemNamingTheLayout) {
  UseCopyOfShippedAssets();
  const LayoutSlip& slip = GetParam();
  const auto file = content() / slip.file;
  // Three kinds of slip pass through here: a replaced text, a removed file when to is null, and a
  // new file when from is null.
  if (slip.from) {
    // Binary mode keeps the bytes as they are, so the rest of the file is written back unchanged.
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the first occurrence is replaced, so from must be long enough for its first match to be
    // the intended one.
    const auto at = text.find(slip.from);
    // If the shipped layout is reworded, the case stops here and says so, instead of going on
    // without its slip.
    ASSERT_NE(at, std::string::npos) << slip.from << " is not in " << slip.file;
    if (slip.to) text.replace(at, std::string(slip.from).size(), slip.to);
    else text.clear();
    // Even for a removal, from has to occur in the file, which is why that case gives a plain
    // brace.
    if (slip.to) Write(slip.file, text);
    else std::filesystem::remove(file);
  } else {
    Write(slip.file, slip.to);
  }
  // Needed for the removed file above all, since that path does not go through Write.
  platform::resources::ClearCache();
  auto problems = CheckContent();
  ASSERT_EQ(problems.size(), 1u) << Joined(problems);
  EXPECT_EQ(problems[0], slip.problem);
}

// Each slip is a small edit, and the expected path shows where it lands. Renaming Play leaves the
// playButton member of components[2] without its object, so the member is named and not the
// renamed object. Changing Text to Txt under Label gives styles.Label.Txt. Win.Next cut to one
// text is counted against the 2 languages of its table. The last case adds a well-formed layout
// that no screen class reads, which is a problem too.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutSlipTest,
    ::testing::Values(
        LayoutSlip{"MemberObjectRenamedAway", "States/State_Main.json", R"("name": "Play")", R"("name": "Start")",
                   "States/State_Main.json: components[2] (State_Main).playButton: no object named \"Play\""},
        LayoutSlip{"FrameworkMemberObjectRenamedAway", "Tessaro/Popup_Confirm.json", R"("name": "Desc")",
                   R"("name": "Description")",
                   "Tessaro/Popup_Confirm.json: components[2] (Popup_Confirm).descLabel: no object named \"Desc\""},
        LayoutSlip{"UnknownStyle", "States/Popup_Pause.json", R"("style": "CalmButton")", R"("style": "CalmButon")",
                   "States/Popup_Pause.json: children[3].style: no style named \"CalmButon\""},
        LayoutSlip{"UnknownColour", "States/State_Playing.json", R"("color": "heroBar")", R"("color": "heroBarr")",
                   "States/State_Playing.json: children[2].children[0].components[1] (Image).color: "
                   "no colour named \"heroBarr\""},
        LayoutSlip{"MissingSprite", "States/Popup_Prelose.json", R"("color": "play", "imageType")",
                   R"("color": "play", "sprite": "States/Ring", "imageType")",
                   "States/Popup_Prelose.json: children[1].children[1].components[1].sprite: no image \"States/Ring\""},
        LayoutSlip{"StyleOfNoComponentType", "States/Styles.json", R"("Label": { "Text")", R"("Label": { "Txt")",
                   "States/Styles.json: styles.Label.Txt: no component type \"Txt\""},
        LayoutSlip{"StyleExtendingNoStyle", "States/Styles.json", R"("Backdrop": { "extends": "Stretch")",
                   R"("Backdrop": { "extends": "Strech")",
                   "States/Styles.json: styles.Backdrop: style: \"Backdrop\" extends \"Strech\", which is no style"},
        LayoutSlip{"ScreenWithoutItsLayout", "States/Popup_Lose.json", "{", nullptr,
                   "States/Popup_Lose.json: missing (the layout of the screen Popup_Lose)"},
        LayoutSlip{"LabelKeyWithoutText", "States/Popup_Pause.json", R"("stringKey": "Pause.Home")",
                   R"("stringKey": "Pause.Homme")",
                   "States/Popup_Pause.json: children[3].children[0].components[2].stringKey: "
                   "no text for the key \"Pause.Homme\""},
        LayoutSlip{"TableKeyMissingALanguage", "LocalKit/Brisk.json", R"("Win.Next": ["NEXT", "بعدی"])",
                   R"("Win.Next": ["NEXT"])", "LocalKit/Brisk.json: Win.Next: 1 text(s) for 2 languages"},
        LayoutSlip{"TableMemberNotTexts", "LocalKit/Tessaro.json", R"("Confirm.No": ["NO", "نه"])",
                   R"("Confirm.No": "NO")", "LocalKit/Tessaro.json: Confirm.No: expected a list of texts"},
        LayoutSlip{"LayoutOfNoScreen", "States/State_Shop.json", nullptr, R"({"name": "State_Shop"})",
                   "States/State_Shop.json: no screen class State_Shop reads this layout"}),
    [](const ::testing::TestParamInfo<LayoutSlip>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brisk
