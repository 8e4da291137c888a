/*
 * Tests the start-up sequence: registered preload and postload actions run one at a time,
 * downloads are waited for within a limit, and then the completed event fires once. Actions,
 * handlers and the fetcher are registered first, OnRuntimeInitialize starts the run, and stepped
 * frames carry it forward. What arrives after the end is checked too: late actions do not run,
 * late handlers are dropped, but a late download is still taken.
 */
#include <gtest/gtest.h>

#include "framework/core/core.h"
#include "infrastructure/loader/loader.h"
#include "platform/scene/world.h"
#include "platform/storage/preferences.h"
#include "platform/tasks/waits.h"
#include "support/engine_fixture.h"

namespace {

using infrastructure::Loader;
using testing_support::EngineTest;

class LoaderTest : public EngineTest {
 protected:
  void StartLoader() { Loader::OnRuntimeInitialize(); }
};

// Writes one mark at the start and one at the end, so overlapping actions would show as
// interleaved marks. The name is taken by value because it must survive the suspension; the vector
// is a reference and has to outlive the task.
platform::Task<> Record(std::vector<std::string>& order, std::string name, int frames) {
  order.push_back(name + ">");
  co_await platform::Frames(frames);
  order.push_back("<" + name);
}
platform::Task<> Throws() {
  // Suspending first makes the exception come out of the running task on a later frame and not out
  // of the call that creates it.
  co_await platform::NextFrame();
  throw std::runtime_error("action broke");
}

TEST_F(LoaderTest, ActionsRunInOrderOneAfterAnotherAndFailuresDoNotStopTheRun) {
  std::vector<std::string> order;
  Loader::AddPostloadAction(100, [&] { return Record(order, "100", 1); });
  Loader::AddPostloadAction(20, [&] { return Record(order, "20", 2); });
  // This one fails before any task exists, while the action at 60 fails inside its task; the
  // loader has to survive both.
  Loader::AddPostloadAction(50, [&]() -> platform::Task<> { throw std::runtime_error("call broke"); });
  Loader::AddPostloadAction(60, [] { return Throws(); });
  Loader::AddPreloadAction(2147483647, [&] { return Record(order, "pre-max", 0); });
  // Written as a subtraction because 2147483648 does not fit an int. The two extremes would be
  // sorted wrongly by a comparison that subtracts and overflows.
  Loader::AddPreloadAction(-2147483647 - 1, [&] { return Record(order, "pre-min", 0); });
  int completed = 0;
  Loader::OnLoadCompleted().Subscribe([&] { ++completed; });
  Loader::OnLoadCompleted().Subscribe([] { throw std::runtime_error("handler broke"); });
  Loader::OnLoadCompleted().Subscribe([&] { ++completed; });
  StartLoader();
  Frames(10);
  // Lower numbers run first and preload comes before postload, whatever the order of registration.
  // 50 and 60 fail without a mark, and 100 still runs after them.
  EXPECT_EQ(order, (std::vector<std::string>{"pre-min>", "<pre-min", "pre-max>", "<pre-max", "20>", "<20", "100>",
                                             "<100"}));
  EXPECT_TRUE(log_.Contains("call broke"));
  EXPECT_TRUE(log_.Contains("action broke"));
  EXPECT_TRUE(log_.Contains("handler broke"));
  // The throwing handler sits between the two counting ones, so 2 proves that the last was still
  // called.
  EXPECT_EQ(completed, 2);
  EXPECT_TRUE(Loader::Completed());
  EXPECT_FALSE(Loader::OnLoadCompleted().HasSubscribers());
  // Registered after the run: never runs.
  Loader::AddPostloadAction(1, [&] { return Record(order, "late", 0); });
  Frames(3);
  EXPECT_EQ(order.size(), 8u);
}

// Handlers that come after the event are dropped, not kept for nothing.
TEST_F(LoaderTest, HandlersSubscribedAfterTheRunAreDroppedWithAWarning) {
  StartLoader();
  Frames(2);
  ASSERT_TRUE(Loader::Completed());
  auto held = std::make_shared<int>(0);
  int called = 0;
  // Keeping the reference bypasses the accessor, so this handler can only be dropped by a later
  // frame; the second half goes through the accessor and needs no frame.
  platform::Event<>& event = Loader::OnLoadCompleted();
  event.Subscribe([&called, held] { ++called; });  // as one that kept the event would
  Frames(1);
  EXPECT_EQ(event.Count(), 0u);
  EXPECT_EQ(held.use_count(), 1) << "what the handler held is released";
  EXPECT_EQ(log_.Count("[Loader] Loading has finished: dropped 1 load-completed handler(s)"), 1);

  Loader::OnLoadCompleted().Subscribe([&called] { ++called; });
  EXPECT_FALSE(Loader::OnLoadCompleted().HasSubscribers()) << "dropped as soon as the event is asked for";
  Frames(5);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(log_.Count("[Loader] Loading has finished"), 2);
}

TEST_F(LoaderTest, WithNothingRegisteredTheRunCompletesAtOnce) {
  StartLoader();
  Frames(2);
  EXPECT_TRUE(Loader::Completed());
  ASSERT_NE(world().Find("Loader"), nullptr);
  EXPECT_EQ(engine().time().targetFrameRate(), 60);
}

TEST_F(LoaderTest, BannerNamesBothVersions) {
  Loader::OnRuntimeInitializeFirst();
  EXPECT_TRUE(log_.Contains("Tessaro version 5.5.3"));
  EXPECT_TRUE(log_.Contains("Quillon version 17.5.0"));
}

TEST_F(LoaderTest, DownloadsRecordTheirDigestAndReportOnlyChangesWhenAsked) {
  // Holds the callback of the slow download so that the test can answer it after the run has
  // ended.
  std::function<void(std::optional<std::string>)> late;
  Loader::SetFetcher([&](const std::string& url, std::function<void(std::optional<std::string>)> done) {
    if (url == "http://x/slow") late = std::move(done);
    else if (url == "http://x/empty") done(std::string());
    else done(std::string("hello"));
  });
  Loader::AddDownload("a", "http://x/a");
  Loader::AddDownload("empty", "http://x/empty");
  Loader::AddDownload("slow", "http://x/slow");
  // Stands in for a previous run that received the same text, which makes "a" count as unchanged.
  platform::prefs::SetString(Loader::DigestKey("a"), tessaro::Core::ComputeMD5("hello", ""));
  StartLoader();
  // Four seconds lie before the five-second limit and the two that follow pass it.
  Frames(60 * 4);
  EXPECT_FALSE(Loader::Completed()) << "the slow download is waited for up to 5 s of real time";
  Frames(60 * 2);
  EXPECT_TRUE(Loader::Completed());
  EXPECT_EQ(Loader::GetDownloadedText("a", false), std::optional<std::string>("hello"));
  EXPECT_EQ(Loader::GetDownloadedText("a", true), std::nullopt) << "same text as the previous run";
  // An empty download is a result of its own, distinct from the nullopt of an unknown name.
  EXPECT_EQ(Loader::GetDownloadedText("empty", false), std::optional<std::string>(""));
  EXPECT_EQ(Loader::GetDownloadedText("unknown", false), std::nullopt);
  // Calling an empty std::function throws, so the test stops here if the fetcher was never asked
  // for the slow address.
  ASSERT_TRUE(late);
  late(std::string("finally"));
  EXPECT_EQ(Loader::GetDownloadedText("slow", true), std::optional<std::string>("finally"));
  EXPECT_EQ(platform::prefs::GetString(Loader::DigestKey("slow")), tessaro::Core::ComputeMD5("finally", ""));
}

}  // namespace
