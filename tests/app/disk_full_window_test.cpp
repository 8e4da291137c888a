// The game in a real window over a data folder on a full disk (a small
// memory file system of the test's own, in a mount namespace): the player is
// told once, the game goes on, and once room is made the next save works, so
// the next session finds its progress. Needs Xvfb and mount namespaces.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/records/json.h"
#include "support/brisk_program.h"
#include "support/capability.h"
#include "support/engine_fixture.h"
#include "support/virtual_x.h"

namespace {

namespace fs = std::filesystem;
using testing_support::OnPath;
using testing_support::TempDir;

using testing_support::kBrisk;

platform::Json ReadJson(const fs::path& file) { return platform::Json::parse(std::ifstream(file), nullptr, false); }

TEST(BriskDiskFull, AWindowRunTellsThePlayerOnceGoesOnAndSavesOnceThereIsRoom) {
  ASSERT_TRUE(fs::exists(kBrisk)) << kBrisk << " is not built";
  BRISK_REQUIRE_CAPABILITY("xvfb", OnPath("Xvfb"), "no Xvfb");
  BRISK_REQUIRE_CAPABILITY("mount-namespace", std::system("unshare -rm true >/dev/null 2>&1") == 0,
                           "unshare -rm can't make a mount namespace");
  testing_support::VirtualServer server;
  for (int attempt = 0; attempt < 3 && !server.alive(); ++attempt) {
    if (server.Start()) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (!server.alive()) server.Stop();
  }
  ASSERT_TRUE(server.alive()) << "Xvfb did not stay up";

  TempDir dir;
  const fs::path data = dir.path() / "data", kept = dir.path() / "kept", state = dir.path() / "state.json";
  fs::create_directories(data);
  fs::create_directories(kept);
  // A filler takes every byte of the folder's disk; a second after the game
  // has logged its failed save, the filler goes. What the run saved is
  // copied out before the disk goes with the namespace.
  const std::string script =
      "mount -t tmpfs -o size=256k brisk-full \"$DATA\" || exit 90; "
      "head -c 4M /dev/zero > \"$DATA/filler\" 2>/dev/null; "
      "\"$BRISK\" --frames 300 --data-dir \"$DATA\" --state-out \"$STATE\" >\"$LOG\" 2>&1 & game=$!; "
      "(until grep -q \"Can.t save the file\" \"$LOG\"; do kill -0 $game 2>/dev/null || exit 0; sleep 0.1; done; "
      "sleep 1; rm -f \"$DATA/filler\") & "
      "wait $game; code=$?; wait; cp -a \"$DATA/.\" \"$KEPT/\"; exit $code";
  const fs::path gameLog = dir.path() / "game.txt";
  // Under AddressSanitizer, leaks at exit are the other window test's to find:
  // here LeakSanitizer's exit-time tracer was seen to crash now and then,
  // failing a run whose saving was sound.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string noLeakCheck = " ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0'";
  const std::string command = "env -u SDL_VIDEODRIVER" + noLeakCheck + " DISPLAY=" + server.display() +
                              " DATA='" + data.string() + "' KEPT='" + kept.string() + "' STATE='" + state.string() +
                              "' LOG='" + gameLog.string() + "' BRISK='" + kBrisk + "' unshare -rm sh -c '" + script +
                              "' >" + (dir.path() / "log.txt").string() + " 2>&1";
  const int status = std::system(command.c_str());
  std::string log;
  for (const char* name : {"log.txt", "game.txt"}) {
    std::ifstream in(dir.path() / name);
    log.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_TRUE(WIFEXITED(status)) << log;
  ASSERT_NE(WEXITSTATUS(status), 90) << "the memory file system could not be mounted: " << log;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a window run goes on whatever the disk does: " << log;

  const platform::Json summary = ReadJson(state);
  ASSERT_TRUE(summary.is_object()) << log;
  EXPECT_FALSE(summary["engine"]["headless"].get<bool>());
  const auto& saves = summary["saves"];
  EXPECT_GE(saves["failed"].get<int>(), 1) << saves.dump();
  EXPECT_EQ(saves["outages"], 1) << saves.dump();
  EXPECT_EQ(saves["recoveries"], 1) << saves.dump();
  ASSERT_EQ(saves["notices"].size(), 2u) << saves.dump();
  EXPECT_NE(saves["notices"][0].get<std::string>().find("storage is full"), std::string::npos) << saves.dump();
  EXPECT_EQ(saves["notices"][1], "Progress is saved again.");
  EXPECT_EQ(summary["profile"]["sessions"], 1);

  // The next session finds the first one's progress.
  const fs::path next = dir.path() / "next.json";
  ASSERT_EQ(std::system((kBrisk + " --headless --frames 30 --data-dir '" + kept.string() + "' --state-out '" +
                         next.string() + "' >/dev/null 2>&1")
                            .c_str()),
            0);
  EXPECT_EQ(ReadJson(next)["profile"]["sessions"], 2);
}

}  // namespace
