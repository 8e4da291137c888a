// The desktop recorder's events file: the user's own, never written through
// a link or into anything but a regular file, and capped in size.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "infrastructure/analytics/analytics_fixture.h"

namespace infrastructure {
namespace {

namespace fs = std::filesystem;
using P = Analytics::Provider;

// Gives an empty string when the file cannot be opened, so a missing file and an empty one look
// the same to the caller.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Counts newline characters, which equals the number of events as long as each record ends its
// line; an unfinished last line is not counted.
int Lines(const fs::path& p) {
  std::string text = ReadAll(p);
  return int(std::count(text.begin(), text.end(), '\n'));
}

// Uses lstat so that a link is judged by itself and not by its target. The mask drops the file
// type and leaves the permission bits; if the call fails, the check is recorded and 0 is returned.
unsigned Mode(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_mode & 0777;
}

class AnalyticsEventsFile : public testing_support::AnalyticsTest {
 protected:
  fs::path events() const { return dataDir() / RecordingAnalytics::kEventsFile; }
  void Send(const char* name) { Analytics::Design::NewEvent(P::Default, name, false, {"a", 1}); }
};

// One way to block the events path. The name becomes the suffix of the test name, so it may hold
// only letters, digits and underscores.
struct Occupant {
  const char* name;
  // Puts something that is not a plain file of ours at `path`; `outside` may receive a target.
  std::function<void(const fs::path& path, const fs::path& outside)> place;
};

class AnalyticsEventsFileRefusal : public AnalyticsEventsFile, public ::testing::WithParamInterface<Occupant> {};

TEST_P(AnalyticsEventsFileRefusal, NothingIsWrittenAndTheEventsStayInMemory) {
  const fs::path outside = dataDir() / "elsewhere.txt";
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // anything links to it.
  std::ofstream(outside) << "keep\n";
  GetParam().place(events(), outside);
  Send("one");
  Send("two");
  Send("three");
  EXPECT_EQ(ReadAll(outside), "keep\n") << "a link's target is never written";
  // symlink_status does not follow links; plain status would report a link to a regular file as
  // regular and fail the first case.
  EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(events())));
  EXPECT_EQ(log_.Count("[Analytics] Can't write events: " + events().string()), 1) << "logged once, not per event";
  EXPECT_EQ(recorder_->Events("one").size(), 1u);
  EXPECT_EQ(recorder_->Events("three").size(), 1u);
}

// The dangling case points at the outside name plus ".new", which does not exist. Opening a FIFO
// for writing normally blocks until a reader comes, so a recorder that simply opened the path
// would hang in the last case.
INSTANTIATE_TEST_SUITE_P(
    NotARegularFile, AnalyticsEventsFileRefusal,
    ::testing::Values(
        Occupant{"SymbolicLinkToAnotherFile", [](const fs::path& p, const fs::path& o) { fs::create_symlink(o, p); }},
        Occupant{"DanglingSymbolicLink",
                 [](const fs::path& p, const fs::path& o) { fs::create_symlink(o.string() + ".new", p); }},
        Occupant{"Directory", [](const fs::path& p, const fs::path&) { fs::create_directory(p); }},
        Occupant{"Fifo", [](const fs::path& p, const fs::path&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }}),
    [](const ::testing::TestParamInfo<Occupant>& info) { return std::string(info.param.name); });

// Opening a dangling link with create permission would normally make the target, which the refusal
// suite does not look for.
TEST_F(AnalyticsEventsFile, DanglingLinkCreatesNoFileAtItsTarget) {
  const fs::path target = dataDir() / "planted.txt";
  fs::create_symlink(target, events());
  Send("one");
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(AnalyticsEventsFile, IsPrivateToTheUser) {
  Send("one");
  EXPECT_EQ(Mode(events()), 0600u);

  // A file an earlier version left readable by all is made private and kept.
  fs::remove(events());
  std::ofstream(events()) << "{\"event\":\"old\"}\n";
  fs::permissions(events(), fs::perms(0644));
  Send("two");
  EXPECT_EQ(Mode(events()), 0600u);
  // Two lines, the old record and the new one, show that the file was tightened in place and not
  // replaced.
  EXPECT_EQ(Lines(events()), 2);
}

TEST_F(AnalyticsEventsFile, MovesAsideWhenFullReplacingTheOlderOne) {
  const fs::path older = events().string() + ".1";
  std::ofstream(older) << "oldest\n";
  {
    std::ofstream(events()) << "{}\n";
  }
  // Growing the file pads it with zero bytes to four below the limit. An event line needs more
  // than that, so the next one must trigger the move even though the limit is not yet reached.
  fs::resize_file(events(), RecordingAnalytics::kMaxEventsFileBytes - 4);
  Send("one");
  // The size shows that the full file took the ".1" name and that the short "oldest" text is gone.
  EXPECT_EQ(fs::file_size(older), RecordingAnalytics::kMaxEventsFileBytes - 4);
  EXPECT_EQ(Lines(events()), 1);
  EXPECT_EQ(Mode(events()), 0600u);
  Send("two");
  EXPECT_EQ(Lines(events()), 2) << "a file with room is appended to";
  EXPECT_FALSE(log_.Contains("Can't write events"));
}

}  // namespace
}  // namespace infrastructure
