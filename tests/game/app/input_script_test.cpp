// Input scripts as read from their text: every malformed event is named by
// its index and skipped, the others come out in frame order.
#include "game/app/input_script.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using brisk::ParseInputScript;
using platform::InputEvent;
using Type = InputEvent::Type;

TEST(InputScript, AMalformedEventIsSkippedWithItsIndexAndWhy) {
  // Each event is malformed in one respect, and says is the piece of the message that must name
  // it. The frame 18446744073709551615 is 2^64 - 1, which fits an unsigned 64-bit integer but not
  // a signed one.
  const struct { const char* name; const char* event; const char* says; } cases[] = {
      {"type a number", R"({"frame": 1, "type": 5})", "\"type\""},
      {"type missing", R"({"frame": 1, "x": 1, "y": 1})", "\"type\""},
      {"type unknown", R"({"frame": 1, "type": "tap"})", "\"type\""},
      {"frame missing", R"({"type": "back"})", "\"frame\""},
      {"frame text", R"({"frame": "soon", "type": "back"})", "\"frame\""},
      {"frame zero", R"({"frame": 0, "type": "back"})", "\"frame\""},
      {"frame negative", R"({"frame": -3, "type": "back"})", "\"frame\""},
      {"frame fraction", R"({"frame": 2.5, "type": "back"})", "\"frame\""},
      {"frame huge", R"({"frame": 1e30, "type": "back"})", "\"frame\""},
      {"frame past 64 bits", R"({"frame": 18446744073709551615, "type": "back"})", "\"frame\""},
      {"x text", R"({"frame": 1, "type": "down", "x": "left", "y": 1})", "\"x\""},
      {"y missing", R"({"frame": 1, "type": "move", "x": 1})", "\"y\""},
      {"y null", R"({"frame": 1, "type": "up", "x": 1, "y": null})", "\"y\""},
      {"x a flag", R"({"frame": 1, "type": "down", "x": true, "y": 1})", "\"x\""},
      {"not an object", R"([1, 2])", "not an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> problems;
    // A good event goes first, so the malformed one has index 1. This shows that the index counts
    // from zero and that reading does not stop at a problem.
    const std::string text = std::string(R"([{"frame": 9, "type": "back"}, )") + c.event + "]";
    auto events = ParseInputScript(text, problems);
    ASSERT_EQ(events.size(), 1u);  // the good one stays
    EXPECT_EQ(events[0].frame, 9);
    ASSERT_EQ(problems.size(), 1u);
    // With a start position of 0, rfind can match nowhere but at the beginning, which makes this a
    // test of the prefix.
    EXPECT_EQ(problems[0].rfind("event 1: ", 0), 0u) << problems[0];
    EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
  }
}

// 3.0 is accepted because its value is whole, unlike 2.5 above. A back event needs no coordinates,
// and the stray x on it is no problem either.
TEST(InputScript, WholeNumberFramesAndFarCoordinatesAreRead) {
  std::vector<std::string> problems;
  auto events = ParseInputScript(R"([{"frame": 3.0, "type": "down", "x": 1e300, "y": -1e300},
                                     {"frame": 4, "type": "back", "x": 5}])",
                                 problems);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].frame, 3);
  // 1e300 is far beyond the range of a float and would become infinity if it were simply narrowed
  // to one. The coordinates must stay finite and keep their direction.
  EXPECT_TRUE(std::isfinite(events[0].position.x) && std::isfinite(events[0].position.y));
  EXPECT_GT(events[0].position.x, 640);
  EXPECT_LT(events[0].position.y, 0);
}

// The two events of frame 5 differ in x, 2 and then 3, so a sort that does not preserve the order
// of equal frames would show up.
TEST(InputScript, EventsComeOutInFrameOrderKeepingTheOrderWithinAFrame) {
  std::vector<std::string> problems;
  auto events = ParseInputScript(R"([{"frame": 9, "type": "up", "x": 1, "y": 1},
                                     {"frame": 5, "type": "move", "x": 2, "y": 0},
                                     {"frame": 2, "type": "down", "x": 1, "y": 1},
                                     {"frame": 5, "type": "move", "x": 3, "y": 0}])",
                                 problems);
  // The frames 9, 5, 2, 5 come out as 2, 5, 5, 9.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].type, Type::PointerDown);
  EXPECT_EQ(events[1].position.x, 2);
  EXPECT_EQ(events[2].position.x, 3);
  EXPECT_EQ(events[3].type, Type::PointerUp);
}

// Empty text, an object, an array cut short and a bare number fail as a whole: no events come out,
// and the caller's list gets a single problem.
TEST(InputScript, TextThatIsNotAnArrayOfEventsIsOneProblem) {
  for (const char* text : {"", "{}", "[{\"frame\": 1,", "42"}) {
    SCOPED_TRACE(text);
    std::vector<std::string> problems;
    EXPECT_TRUE(ParseInputScript(text, problems).empty());
    EXPECT_EQ(problems.size(), 1u);
  }
}

}  // namespace
