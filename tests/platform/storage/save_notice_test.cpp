// The player is told on screen, once, when progress can't be saved (a full
// disk in those words), the game goes on, and the next save that can work
// does and is told too.
#include "platform/storage/save_notice.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/app/summary.h"
#include "platform/scene/object.h"
#include "platform/storage/faulty_disk.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"
#include "platform/storage/save_status.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

namespace {

namespace prefs = platform::prefs;
namespace saves = platform::saves;

class SaveNoticeTest : public testing_support::EngineTest {
 protected:
  SaveNoticeTest() {
    // The data lies in a folder below root_, so a FaultyDisk set on root_ covers each save. The
    // folder is created here, while the disk still works.
    platform::paths::SetDataDir(root_ / "data");
    platform::files::CreateFolders(root_ / "data");
    saves::ShowNoticesOnScreen(world());
  }
  ~SaveNoticeTest() override { platform::paths::SetDataDir(dataDir()); }

  // Looks the banner up afresh on each call and gives null while the notice or its banner doesn't
  // exist, so callers needn't know when it is built.
  platform::Object* Banner() {
    platform::Object* notice = world().Find("SaveNotice");
    platform::Transform* banner = notice ? notice->transform().Find("Banner") : nullptr;
    return banner ? &banner->object() : nullptr;
  }
  bool Showing() { return Banner() && Banner()->activeInHierarchy(); }
  // Needs an existing banner, so the test asserts Showing() before it asks for the text.
  std::string Shown() {
    auto* text = Banner()->GetComponentInChildren<platform::ui::Text>(true);
    return text ? text->text() : "";
  }

  const std::filesystem::path root_ = dataDir() / "root";
};

TEST_F(SaveNoticeTest, AFullDiskIsToldOnceTheGameGoesOnAndTheNextSaveThatCanWorkDoes) {
  // A game screen with a high order of its own, for the notice's canvas to be compared with
  // further down.
  platform::ui::CreateCanvas(world(), "Screens", 500);
  Frames(1);
  EXPECT_FALSE(Showing());
  {
    platform::files::FaultyDisk disk(root_);
    disk.SetFull(true);
    // Each change gets 30 frames, half a second, so it fails once and the timed retry doesn't come
    // in between. That gives five failed saves within one outage.
    for (int i = 0; i < 5; ++i) {
      prefs::SetInt("Progress", i);
      Frames(30);
    }
    ASSERT_TRUE(Showing());
    EXPECT_EQ(Shown(), saves::OutageNotice(std::strerror(ENOSPC)));
    EXPECT_NE(Shown().find("storage is full"), std::string::npos) << Shown();
    EXPECT_EQ(saves::FailedSaves(), 5);
    EXPECT_EQ(saves::NoticesShown().size(), 1u) << "once, not once per failed save";
    const auto* notice = world().Find("SaveNotice")->GetComponent<platform::ui::Canvas>();
    // The last canvas in draw order is painted over the others, so being at the back of this list
    // means being on top.
    EXPECT_EQ(platform::ui::Canvas::RootCanvasesInDrawOrder().back(), notice) << "drawn above every screen";

    // Seconds times 60 frames. The disk stays full meanwhile, so the banner goes by its own time
    // and not through a recovery.
    Frames(int(saves::kOutageNoticeSeconds * 60));
    EXPECT_FALSE(Showing()) << "gone after a few seconds";
    disk.SetFull(false);
    // A new change gets the save done within the next two frames, without waiting for the timed
    // retry.
    prefs::SetInt("Progress", 9);
    Frames(2);
  }
  ASSERT_TRUE(Showing());
  EXPECT_EQ(Shown(), saves::RecoveryNotice());
  EXPECT_EQ(saves::NoticesShown().size(), 2u);
  // The faulty disk is gone by now, so the 9 is read from the real file.
  prefs::Reload();
  EXPECT_EQ(prefs::GetInt("Progress"), 9);
  const auto summary = platform::summary::Build()["saves"];
  // Outages are counted, not failed saves: five or more failures in a row make one. With its
  // recovery that gives the two notices.
  EXPECT_EQ(summary["outages"], 1);
  EXPECT_EQ(summary["recoveries"], 1);
  EXPECT_EQ(summary["notices"].size(), 2u);
}

TEST_F(SaveNoticeTest, OtherFailuresAreToldWithTheSystemsWords) {
  struct Case {
    int error;
    const char* shows;
  };
  // A full disk and a used-up quota have different system messages but must lead to the same words
  // for the player. Other errors keep the system's text.
  for (const auto& c : {Case{ENOSPC, "storage is full"}, Case{EDQUOT, "storage is full"},
                        Case{EACCES, "can't be written (Permission denied)"},
                        Case{EIO, "can't be written (Input/output error)"}}) {
    // The reason carries a prefix, as a failed write would report it. The expected text has the
    // system's words right after the bracket, so "write failed: " must be cut off before it is
    // shown.
    const std::string reason = std::string("write failed: ") + std::strerror(c.error);
    EXPECT_NE(saves::OutageNotice(reason).find(c.shows), std::string::npos) << saves::OutageNotice(reason);
    EXPECT_NE(saves::OutageNotice(reason).find("The game goes on"), std::string::npos);
  }
}

}  // namespace
