// The links and wired-up events that widgets read from content.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/bound_event.h"
#include "framework/core/child_link.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace tessaro;

namespace {

// Answers "Ping" and remembers what came with it.
class Listener : public Component {
 public:
  std::vector<std::any> got;
  // Returning false tells the sender that nobody handled the method; BoundEvent turns that into a
  // log line.
  bool OnMessage(std::string_view method, const std::any& argument) override {
    if (method != "Ping") return false;
    got.push_back(argument);
    return true;
  }
};

class WidgetLinks : public testing_support::EngineTest {
 protected:
  // Room / { Shelf / Box, Desk / Lamp }
  Object* room = world().CreateObject("Room");
  Object* shelf = world().CreateObject("Shelf", &room->transform());
  Object* box = world().CreateObject("Box", &shelf->transform());
  Object* desk = world().CreateObject("Desk", &room->transform());
  Object* lamp = world().CreateObject("Lamp", &desk->transform());
};

TEST_F(WidgetLinks, PathsResolveBelowThenBesideThenFurtherUp) {
  // The search starts at Box, so Shelf is its parent, and Desk lies beside that parent.
  Component* owner = box->AddComponent<Listener>();
  const struct { const char* path; bool emptyIsSelf; Object* expected; } cases[] = {
      {"", true, box},            // the object itself
      {"", false, nullptr},       // a link whose empty path means none
      {"Desk", true, desk},       // beside an ancestor
      {"Desk/Lamp", true, lamp},  // a cousin
      {"Shelf", true, shelf},     // an ancestor named from above it
      {"Attic", true, nullptr},
  };
  for (const auto& c : cases) {
    // A new link for each case, so no target found earlier can answer for a later path.
    ChildLink<Object> link(c.emptyIsSelf);
    link.path = c.path;
    EXPECT_EQ(link.Get(*owner), c.expected) << c.path;
  }
  ChildLink<Listener> listener;
  listener.path = "Desk/Lamp";
  EXPECT_EQ(listener.Get(*owner), nullptr);  // the object is there, the component is not
}

TEST_F(WidgetLinks, ACopyKeepsThePathAndFindsItsOwnTarget) {
  ChildLink<Object> link;
  link.path = "Lamp";
  Component* onDesk = desk->AddComponent<Listener>();
  ASSERT_EQ(link.Get(*onDesk), lamp);
  Object* otherDesk = world().CreateObject("Desk2");
  Object* otherLamp = world().CreateObject("Lamp", &otherDesk->transform());
  // Copied after the link has found the first lamp. Had the found object been copied along, the
  // copy would return that lamp instead of the one under Desk2.
  ChildLink<Object> copy = link;
  EXPECT_EQ(copy.path, "Lamp");
  EXPECT_EQ(copy.Get(*otherDesk->AddComponent<Listener>()), otherLamp);
  // A target that goes away reads as none.
  world().Destroy(lamp);
  // Lets a frame pass after the destroy before the link is asked again.
  Frames(1);
  EXPECT_EQ(link.Get(*onDesk), nullptr);
}

TEST_F(WidgetLinks, ABoundEventSendsItsCallsAndSaysOnceWhatNobodyAnswers) {
  auto* target = lamp->AddComponent<Listener>();
  Component* owner = box->AddComponent<Listener>();
  BoundEvent e;
  {
    RecordIssues issues;
    // Three calls reach the lamp, of which it answers two, and one names an object that does not
    // exist. The last two entries are malformed.
    e.Load(Json::parse(R"([ { "target": "Desk/Lamp", "message": "Ping", "argument": 2.5 },
                            { "target": "Desk/Lamp", "message": "Ping", "argument": "text" },
                            { "target": "Desk/Lamp", "message": "Pong" },
                            { "target": "Attic", "message": "Ping" },
                            { "target": 7, "message": "Ping" }, { "target": "Desk" } ])"));
    // Broken entries are reported by index, counted from zero, and left out; the four good ones
    // before them still load.
    ASSERT_EQ(issues.issues().size(), 2u);
    EXPECT_EQ(issues.issues()[0], "[4].target: expected a text, not number");
    EXPECT_EQ(issues.issues()[1], "[5].message: missing");
  }
  int handled = 0;
  e.AddListener([&] { ++handled; });
  e.Invoke(*owner);
  e.Invoke(*owner);
  EXPECT_EQ(handled, 2);
  // Two answered calls times two invocations.
  ASSERT_EQ(target->got.size(), 4u);
  EXPECT_EQ(MessageArgument::Number(target->got[0], 0), 2.5f);
  EXPECT_EQ(MessageArgument::Text(target->got[1]), "text");
  // Invoked twice but logged once, so an event that fires often does not flood the log.
  EXPECT_EQ(log_.Count("answers \"Pong\""), 1);
  EXPECT_EQ(log_.Count("no object \"Attic\""), 1);
  // A copy keeps the calls, not the code's handlers.
  BoundEvent copy = e;
  copy.Invoke(*owner);
  EXPECT_EQ(handled, 2);
  // The copy sends the two answered calls once more, 4 + 2, while handled stays at 2.
  EXPECT_EQ(target->got.size(), 6u);
}

TEST_F(WidgetLinks, MessageArgumentsReadOnlyWhatFits) {
  // The second argument is the fallback. 2.0 is a whole number and fits; 2.5 is not whole, 1e20 is
  // beyond the range of an int, and the text "2" is not parsed.
  EXPECT_EQ(MessageArgument::Integer(std::any(2.f), -1), 2);
  EXPECT_EQ(MessageArgument::Integer(std::any(2.5f), -1), -1);
  EXPECT_EQ(MessageArgument::Integer(std::any(1e20f), -1), -1);
  EXPECT_EQ(MessageArgument::Integer(std::any(std::string("2")), -1), -1);
  // A NAN counts as no number and gives the fallback, the same as an empty argument.
  EXPECT_EQ(MessageArgument::Number(std::any(NAN), 4), 4);
  EXPECT_EQ(MessageArgument::Number(std::any(), 4), 4);
  // The first two expectations are the opposite of their fallbacks, so they show that the argument
  // was really read; the third has nothing to read and returns its fallback.
  EXPECT_TRUE(MessageArgument::Flag(std::any(1.f), false));
  EXPECT_FALSE(MessageArgument::Flag(std::any(false), true));
  EXPECT_TRUE(MessageArgument::Flag(std::any(), true));
}

}  // namespace
