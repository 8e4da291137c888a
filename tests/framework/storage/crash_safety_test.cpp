#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "framework/storage/player_prefs_ex.h"
#include "platform/storage/files.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using tessaro::PlayerPrefsEx;

struct Journal {
  int seq = 0;
  std::string payload;
  BRISK_RECORD(Journal, seq, payload)
};

// Large enough that a write takes a while, and tied to `seq` so a mix of two
// versions shows.
std::string PayloadOf(int seq) {
  std::string s;
  for (int i = 0; i < 600; ++i) s += std::to_string(seq * 31 + i) + ",";
  return s;
}

int CountTemps(const fs::path& folder) {
  int n = 0;
  for (auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".tmp") != std::string::npos) ++n;
  return n;
}

class ObjectStoreCrashTest : public testing_support::EngineTest {};

TEST_F(ObjectStoreCrashTest, KilledWriterLeavesTheOldOrTheNewRecord) {
  PlayerPrefsEx::SetObject("Journal", Journal{0, PayloadOf(0)});
  std::mt19937 rng(12345);
  int last = 0, advanced = 0;
  int surelyAdvanced = 0;
  for (int kill = 0; kill < 200; ++kill) {
    // The child reports each finished save on a pipe, so the parent can let
    // it finish 0 to 2 saves and then kill it at a random moment of the next.
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(done[0]);
      for (int seq = last + 1;; ++seq) {
        PlayerPrefsEx::SetObject("Journal", Journal{seq, PayloadOf(seq)});
        if (::write(done[1], "s", 1) != 1) ::_exit(0);
      }
    }
    ::close(done[1]);
    const int saves = std::uniform_int_distribution<int>(0, 2)(rng);
    char c;
    for (int i = 0; i < saves; ++i) ASSERT_EQ(::read(done[0], &c, 1), 1);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 2000)(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(done[0]);

    Journal j = PlayerPrefsEx::GetObject("Journal", Journal{-1, ""});
    ASSERT_GE(j.seq, last + saves) << "after kill " << kill;
    ASSERT_EQ(j.payload, PayloadOf(j.seq)) << "after kill " << kill;
    if (j.seq > last) ++advanced;
    if (saves > 0) ++surelyAdvanced;
    last = j.seq;
  }
  EXPECT_TRUE(log_.Lines().empty()) << log_.Lines().front();
  EXPECT_GE(advanced, surelyAdvanced);
  // Each new writer sweeps the temporary files of the dead ones.
  EXPECT_LE(CountTemps(dataDir()), 2);
}

TEST_F(ObjectStoreCrashTest, LeftoverTempFilesNeverReplaceTheGoodFile) {
  PlayerPrefsEx::SetObject("Journal", Journal{1, PayloadOf(1)});
  const fs::path file = PlayerPrefsEx::ObjectPath("Journal");
  // What a writer killed mid-write leaves: a torn temp file (of a process long gone) beside the good one.
  const fs::path torn = file.string() + ".tmp999999999.7";
  const fs::path tornLink = platform::files::BackupOf(file).string() + ".tmp999999999.8";
  std::ofstream(torn) << "torn";
  std::ofstream(tornLink) << "torn";

  EXPECT_EQ(PlayerPrefsEx::GetObject("Journal", Journal{}).seq, 1);
  platform::files::RemoveStaleTemps(file);
  EXPECT_FALSE(fs::exists(torn));
  EXPECT_FALSE(fs::exists(tornLink));
  EXPECT_EQ(PlayerPrefsEx::GetObject("Journal", Journal{}).seq, 1);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ObjectStoreCrashTest, TempFilesOfALiveWriterAreLeftAlone) {
  const fs::path file = dataDir() / "some.file";
  const fs::path mine = file.string() + ".tmp" + std::to_string(::getpid()) + ".1";
  const fs::path parent = file.string() + ".tmp" + std::to_string(::getppid()) + ".1";
  std::ofstream(mine) << "x";
  std::ofstream(parent) << "x";
  platform::files::RemoveStaleTemps(file);
  EXPECT_TRUE(fs::exists(mine));
  EXPECT_TRUE(fs::exists(parent));
}

}  // namespace
