// The sharing facade, the screenshot sharer and the store page.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "infrastructure/sharing/share_screenshoter.h"
#include "infrastructure/sharing/social_and_sharing.h"
#include "infrastructure/sharing/utils.h"
#include "platform/device/device.h"
#include "platform/device/url_opener.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/window/display.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using infrastructure::Utils;

// One call that reached the back end; what is "text", "file" or "log".
struct Share {
  std::string what, path, text;
  int width = 0, height = 0;  // of the shared file, read when it was shared
};

// A back end that records calls instead of opening a share sheet, and can be told to fail so a
// test sees how the facade treats an exception.
class RecordingUtils : public Utils::IUtils {
 public:
  void ShareText(const std::string& text) override {
    if (fail) throw std::runtime_error("share sheet is gone");
    shares.push_back({"text", "", text});
  }
  void ShareFile(const std::string& path, const std::string& text) override {
    Share s{"file", path, text};
    int channels = 0;
    // The file is decoded during the call, which shows that it was complete when shared. The
    // pixels are freed at once and just the size is kept; a file that cannot be opened leaves it
    // at 0 by 0.
    if (unsigned char* pixels = stbi_load(path.c_str(), &s.width, &s.height, &channels, 4)) stbi_image_free(pixels);
    shares.push_back(s);
  }
  void ShareLog() override { shares.push_back({"log"}); }
  std::string Name() const override { return "RecordingUtils"; }
  std::vector<Share> shares;
  bool fail = false;
};

class Sharing : public testing_support::EngineTest {
 protected:
  std::shared_ptr<RecordingUtils> utils_ = std::make_shared<RecordingUtils>();
};

TEST_F(Sharing, TheFirstBackEndWinsAndItsErrorsAreLoggedAndSwallowed) {
  Utils::ShareText("before any back end");  // logged only
  Utils::Initialize(utils_);
  // Neither a second back end nor a null one replaces the first, and the log keeps its single line
  // about the instance.
  Utils::Initialize(std::make_shared<RecordingUtils>());
  Utils::Initialize(nullptr);
  EXPECT_EQ(Utils::Backend(), utils_);
  EXPECT_EQ(log_.Count("[Utils] Initialized with instance: RecordingUtils"), 1);
  Utils::ShareText("hello");
  Utils::ShareFile("/a.png", "look");
  Utils::ShareLog();
  utils_->fail = true;
  Utils::ShareText("broken");
  // Three, because the call made before there was a back end and the one that threw recorded
  // nothing.
  ASSERT_EQ(utils_->shares.size(), 3u);
  EXPECT_EQ(utils_->shares[0].text, "hello");
  EXPECT_EQ(utils_->shares[1].path, "/a.png");
  EXPECT_EQ(utils_->shares[2].what, "log");
  // The facade logs a call whether or not a back end takes it, and the message of the exception
  // ends up in the log too.
  for (const char* line : {"[Utils] ShareText before any back end", "[Utils] ShareText hello", "[Utils] ShareFile /a.png look",
                           "[Utils] ShareLog", "share sheet is gone"})
    EXPECT_TRUE(log_.Contains(line)) << line;
}

TEST_F(Sharing, AScreenshotIsCapturedAtTwiceTheScreenSizeAndSharedOnceWritten) {
  auto display = platform::OpenDisplay(engine(), {.window = false, .offscreen = true});
  ASSERT_NE(display, nullptr) << "no offscreen GL context";
  world().CreateObject("Camera")->AddComponent<platform::Camera>();
  Utils::Initialize(utils_);
  // A file left by an earlier share must not be shared in place of the new capture.
  const fs::path path = infrastructure::ShareScreenshoter::CapturePath();
  std::ofstream(path) << "an old screenshot";
  Utils::ShareScreenshot("I reached level 12!");
  platform::Object* sharer = world().Find(infrastructure::ShareScreenshoter::kObjectName);
  ASSERT_NE(sharer, nullptr);
  // The file is written on another thread in wall-clock time, while headless frames run on simulated time.
  sharer->GetComponent<infrastructure::ShareScreenshoter>()->maxWaitSeconds = 3600;
  // The wall clock ends this loop, not the sharer's own limit. With at least 2 ms per frame, 60
  // seconds allow at most 30000 frames, which is 500 seconds of simulated time and far below 3600.
  // The sleep also gives the writing thread time to finish.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (utils_->shares.empty() && std::chrono::steady_clock::now() < until) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(utils_->shares.size(), 1u);
  const Share& s = utils_->shares[0];
  // Path and size together show that the new capture was shared: the old text file at the same
  // path would have decoded to no size at all.
  EXPECT_EQ(s.path, path.string());
  EXPECT_EQ(s.text, "I reached level 12!");
  EXPECT_EQ(s.width, 720);
  EXPECT_EQ(s.height, 1280);
  EXPECT_TRUE(log_.Contains("[Utils]  Capturing screenshot into " + path.string()));
  // The sharer removes its object after sharing, and one more frame lets that take effect.
  Frames(1);
  EXPECT_EQ(world().Find(infrastructure::ShareScreenshoter::kObjectName), nullptr);
  display.reset();
}

TEST_F(Sharing, ARunThatDrawsNothingGivesUpAfterItsLimitAndSharesNothing) {
  // Neither a window nor an offscreen context, so no frame is drawn that could be captured.
  auto display = platform::OpenDisplay(engine(), {.window = false, .offscreen = false});
  Utils::Initialize(utils_);
  Utils::ShareScreenshot("never");
  // 420 frames make seven seconds, two more than the limit.
  for (int i = 0; i < 60 * 7; ++i) Frames(1);  // the limit is five seconds of real time
  EXPECT_TRUE(utils_->shares.empty());
  EXPECT_TRUE(log_.Contains("no screenshot from a run that draws nothing"));
  EXPECT_TRUE(log_.Contains("nothing shared"));
  // Giving up cleans up as well, so a failed share leaves no object behind in the world.
  EXPECT_EQ(world().Find(infrastructure::ShareScreenshoter::kObjectName), nullptr);
}

TEST_F(Sharing, TheStorePageAndRatingOpenTheApplicationsStorePage) {
  std::vector<std::string> opened;
  // Collects the addresses instead of opening a browser; returning true reports each as opened.
  platform::device::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  // The application's details are global, so they are kept here and put back at the end for later
  // tests.
  const std::string id = platform::device::ApplicationId(), product = platform::device::ProductName(),
                    version = platform::device::Version();
  platform::device::SetApplicationInfo("com.quillon.brisk", "Brisk", "1.0");
  infrastructure::SocialAndSharing::OpenPage();
  infrastructure::SocialAndSharing::SetStoreAddress("https://store.example/");
  infrastructure::SocialAndSharing::RateUs();
  // An identifier that is not a plain package name is escaped, never passed raw.
  platform::device::SetApplicationInfo("com.x&y=1 z", "Brisk", "1.0");
  infrastructure::SocialAndSharing::OpenPage();
  // One address per call, in order: the built-in store, then the replaced one, whose trailing
  // slash is not doubled, then the escaped identifier, where & becomes %26, = becomes %3D and the
  // space %20.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.quillon.brisk",
                                              "https://store.example/store/apps/details?id=com.quillon.brisk",
                                              "https://store.example/store/apps/details?id=com.x%26y%3D1%20z"}));
  EXPECT_EQ(infrastructure::SocialAndSharing::MarketAddress(), "market://details?id=com.x&y=1 z");
  // The opener refers to the local vector above, so it must not stay installed after the test
  // returns.
  platform::device::SetUrlOpener(nullptr);
  platform::device::SetApplicationInfo(id, product, version);
}

}  // namespace
