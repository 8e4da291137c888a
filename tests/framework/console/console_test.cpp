/*
 * Exercises the in-game console from end to end: lines queued by the log or by Console::AddLog,
 * moved one by one to the display list, then given text elements while in view. Enable(true) comes
 * first in the tests that need a console object, because draining goes through
 * Console::instance(). The incoming queue and the displayed lines are reached through static
 * functions, so tests that count lines drain the start-up messages and often clear the list first.
 * The queue, the line list and the frame rate meter are also tested as plain objects with small
 * limits.
 */
#include "framework/console/console.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <set>
#include <thread>

#include "framework/screens/screen_templates.h"
#include "platform/scene/world.h"
#include "support/engine_fixture.h"

namespace tessaro {
namespace {

// The destructor body runs before the engine fixture is torn down, so the console is switched off
// while the world it was shown in still exists.
class ConsoleTest : public testing_support::EngineTest {
 protected:
  ConsoleTest() { RegisterFrameworkComponentTypes(); }
  ~ConsoleTest() override { Console::Enable(false); }
  // Moves every queued line to the display.
  void Drain() {
    // The loop also looks at dropped(), since a queue that lost lines still has a notice to hand
    // out. A failed ASSERT here leaves only Drain, not the test that called it.
    Console* console = Console::instance();
    ASSERT_NE(console, nullptr);
    while (Console::Incoming().size() > 0 || Console::Incoming().dropped() > 0) console->PumpOne();
  }
  // DisplayText rather than the raw text, so a collapsed line comes with its repeat count, as in
  // "(5) careful".
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& l : Console::Lines().lines()) out.push_back(l.DisplayText());
    return out;
  }
};

TEST_F(ConsoleTest, ShownFromItsLayoutWithTheInformationLine) {
  EXPECT_FALSE(Console::Enabled());
  Console::Enable(true);
  ASSERT_TRUE(Console::Enabled());
  Console* console = Console::instance();
  ASSERT_NE(console->infoLabel.get(), nullptr);
  // rfind with position 0 can match only at the very start, which makes it a "starts with" check.
  // The same form is used throughout these tests.
  EXPECT_EQ(console->infoLabel->text().rfind("Ver: ", 0), 0u);
  EXPECT_NE(console->systemInfo->text().find("TotalUnusedReservedMemory:"), std::string::npos);
  Console::Enable(true);
  EXPECT_EQ(Console::instance(), console) << "created once";

  Drain();
  // An ASSERT, because front() and index 1 below need both lines to exist.
  ASSERT_GE(Console::Lines().lines().size(), 2u);
  EXPECT_EQ(Console::Lines().lines().front().text.rfind("Start Version ", 0), 0u);
  EXPECT_EQ(Console::Lines().lines()[1].text.rfind("Searching in all assemblies for console commands: ", 0), 0u)
      << "the console's own start-up is in its log";

  // Lines on screen get a text element each; the line template stays empty.
  Frames(3);
  ASSERT_NE(Console::Lines().lines().front().visual.get(), nullptr);

  Console::Enable(false);
  EXPECT_FALSE(Console::Enabled());
  // The queue was drained earlier, so a size of 0 after the next log line means that the line was
  // never queued, not that it was taken out.
  log_.Clear();
  platform::log::Info("while hidden");
  EXPECT_EQ(Console::Incoming().size(), 0u) << "no console: the log is not kept";
  Console::AddLog("added", Console::kGreen);
  EXPECT_EQ(Console::Incoming().size(), 1u) << "AddLog still queues for a later console";
}

TEST_F(ConsoleTest, TheViewFollowsNewLinesAndOnlyVisibleLinesHaveTextElements) {
  Console::Enable(true);
  Drain();
  // The number keeps neighbouring texts different; equal ones would collapse into one line and the
  // list would be too short to scroll.
  for (int i = 0; i < 200; ++i) Console::AddLog("line " + std::to_string(i), Console::kGreen);
  Drain();
  Frames(1);
  Console* console = Console::instance();
  const auto& lines = Console::Lines().lines();
  EXPECT_GT(console->scrollOffset(), 0) << "scrolled to the newest line";
  EXPECT_NE(lines.back().visual.get(), nullptr);
  EXPECT_EQ(lines.front().visual.get(), nullptr);
  int shown = 0;
  for (const auto& l : lines) shown += l.visual.get() != nullptr;
  EXPECT_LT(shown, 60) << "text elements exist for the lines in view only";

  // Scrolled up by hand, the view stays where it is as lines come in.
  platform::ui::PointerEventData drag;
  // Far more than the height of the content, so the offset has to stop at its limit of 0.
  drag.delta = {0, -100000};
  console->OnDrag(drag);
  EXPECT_EQ(console->scrollOffset(), 0);
  Console::AddLog("one more", Console::kGreen);
  Drain();
  Frames(1);
  EXPECT_EQ(console->scrollOffset(), 0);
  // The first line had no text element while the view was at the bottom; scrolling back up gives
  // it one again.
  EXPECT_NE(lines.front().visual.get(), nullptr);

  console->ClearDisplay();
  EXPECT_TRUE(Console::Lines().lines().empty());
  EXPECT_EQ(console->content()->sizeDelta().y, 10);
}

TEST_F(ConsoleTest, RepeatsCollapseAndLongTextsSplit) {
  Console::Enable(true);
  Drain();
  // Removes the start-up lines so that the indices below count from the first warning.
  Console::Lines().Clear();
  for (int i = 0; i < 5; ++i) platform::log::Warning("careful");
  std::string longText;
  // The letter changes every 1000 characters: 40 blocks, a to z and then a to n. The pieces
  // therefore differ, and joining them in a wrong order would not give longText back.
  for (int i = 0; i < 40000; ++i) longText += char('a' + i / 1000 % 26);
  platform::log::Info(longText);
  Drain();
  const auto& lines = Console::Lines().lines();
  // One collapsed line for the five warnings plus three pieces of the long text.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].DisplayText().rfind("(5) careful", 0), 0u);
  EXPECT_EQ(lines[0].color, Console::kYellow);
  // The odd piece comes first: 40000 = 10000 + 15000 + 15000.
  EXPECT_EQ(lines[1].text.size(), 10000u);
  EXPECT_EQ(lines[2].text.size(), 15000u);
  EXPECT_EQ(lines[3].text.size(), 15000u);
  EXPECT_EQ(lines[1].text + lines[2].text + lines[3].text, longText);
  EXPECT_LT(lines[2].top, lines[1].top) << "each line below the one before";
}

TEST_F(ConsoleTest, BothListsAreBoundedAndTellWhatTheyDropped) {
  ConsoleQueue queue(3);
  for (int i = 1; i <= 5; ++i) queue.Push("line " + std::to_string(i), Console::kGreen);
  std::vector<std::string> popped;
  while (auto line = queue.Pop()) popped.push_back(line->first);
  EXPECT_EQ(popped, (std::vector<std::string>{"(2 older lines dropped)", "line 3", "line 4", "line 5"}));

  // With room for two, adding "c" pushes out "a". Text() puts the count of removed lines on top
  // and ends each line with a newline.
  ConsoleLines lines(2);
  for (const char* t : {"a", "b", "c"}) lines.Add(t, Console::kGreen, 100, {});
  ASSERT_EQ(lines.lines().size(), 2u);
  EXPECT_EQ(lines.lines().front().text, "b");
  EXPECT_EQ(lines.Text(), "(1 earlier lines removed)\nb\nc\n");
}

TEST_F(ConsoleTest, TheMeterReadsFramesOverTime) {
  struct Case {
    float step;
    float low, high;
    platform::Color color;
  };
  // Steps of 1/60, 1/20 and 1/5 of a second stand for 60, 20 and 5 frames per second, one for each
  // colour.
  for (const Case& c : {Case{1.f / 60, 59.5f, 65, Console::kGreen}, Case{1.f / 20, 19.5f, 20.5f, Console::kYellow},
                        Case{1.f / 5, 4.5f, 5.5f, Console::kRed}}) {
    Console::FpsMeter meter;
    std::optional<float> fps;
    // Step gives no value until it has a reading. The cap of 100 steps turns a meter that never
    // reports into a failure instead of an endless loop.
    for (int i = 0; i < 100 && !fps; ++i) fps = meter.Step(c.step);
    ASSERT_TRUE(fps.has_value());
    EXPECT_GE(*fps, c.low) << c.step;
    EXPECT_LE(*fps, c.high) << c.step;
    EXPECT_EQ(Console::FpsMeter::ColorOf(*fps), c.color) << c.step;
  }
}

TEST_F(ConsoleTest, SavedLogsUseWindowsLineEndsAndNameTheirFile) {
  Console::Enable(true);
  Drain();
  Console::AddLog("one\ntwo", Console::kGreen);
  Drain();
  // Cleared so that the "Saved to" line can only come from the save below.
  log_.Clear();
  const std::string file = Console::SaveLog();
  ASSERT_FALSE(file.empty());
  EXPECT_TRUE(log_.Contains("Saved to " + file));
  // Binary mode, as a text stream on Windows would turn "\r\n" into "\n" and hide what is being
  // checked.
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("one\r\ntwo\r\n"), std::string::npos);
  // Two "\n" in a row would mean a line end written without its "\r"; even an empty line has a
  // "\r" between them.
  EXPECT_EQ(text.find("\n\n"), std::string::npos);
}

TEST_F(ConsoleTest, LinesFromEightThreadsAllArriveThreaded) {
  Console::Enable(true);
  Drain();
  Console::Lines().Clear();
  constexpr int kThreads = 8, kLines = 150;
  // Holds the writers back until all threads have been created, so that their writes overlap.
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &go] {
      while (!go.load()) std::this_thread::yield();
      // Odd numbers go through the log and even ones through AddPluginLine, so each thread uses
      // both ways in, 75 times each.
      for (int i = 0; i < kLines; ++i) {
        if (i % 2) platform::log::Info("t" + std::to_string(t) + " line " + std::to_string(i));
        else Console::AddPluginLine("t" + std::to_string(t) + " plugin " + std::to_string(i));
      }
    });
  go = true;
  // The frame pump runs while the writers write.
  for (int f = 0; f < 300; ++f) Frames(1);
  // Joined before the last drain, otherwise a line could be queued after the drain had finished.
  for (auto& t : threads) t.join();
  Drain();
  std::vector<std::string> texts;
  for (const auto& t : Texts())
    if (t.rfind("t", 0) == 0 && (t.find(" line ") != std::string::npos || t.find(" plugin ") != std::string::npos))
      texts.push_back(t);
  const std::set<std::string> unique(texts.begin(), texts.end());
  // 8 threads with 150 lines each make 1200. The count shows that none is lost, and the set of the
  // same size that none arrives twice.
  EXPECT_EQ(texts.size(), std::size_t(kThreads * kLines));
  EXPECT_EQ(unique.size(), texts.size());
  EXPECT_TRUE(unique.count("t3 plugin 10"));
  EXPECT_TRUE(unique.count("t7 line 149"));
}

}  // namespace
}  // namespace tessaro
