/*
 * Reads a kill point from the environment and waits for it as an engine system. When the frame
 * counter reaches the chosen frame, the system either kills at once or replaces the current disk
 * with a wrapper. The wrapper counts the calls that change files and kills ahead of the chosen
 * one. Both routes end in KillNow, which reports the place and raises SIGKILL.
 */
#include "game/app/kill_switch.h"

#include <signal.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <unistd.h>

#include "framework/screens/game_manager.h"
#include "framework/screens/game_state.h"

#include "platform/app/engine.h"
#include "platform/app/system.h"
#include "platform/log/log.h"
#include "platform/storage/disk.h"

namespace brisk {
namespace {

constexpr platform::Logger kKillSwitchLog{"KillSwitch"};

struct KillPoint {
  int frame = 0;
  int change = 0;  // 0: as the frame begins
};

// Accepts "12" (frame 12, change 0) and "12:3" (frame 12, change 3). Returns none for "", "-1",
// "12x", "12:" and "12:0".
std::optional<KillPoint> ParseKillPoint(std::string_view text) {
  auto number = [](std::string_view s, int& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= 0;
  };
  KillPoint point;
  const auto colon = text.find(':');
  // Without a colon, find gives npos and substr(0, npos) is the whole text, so one call covers
  // both forms.
  if (!number(text.substr(0, colon), point.frame)) return std::nullopt;
  // An explicit change of 0 is refused because 0 already means that no change was asked for.
  if (colon != std::string_view::npos && (!number(text.substr(colon + 1), point.change) || point.change < 1))
    return std::nullopt;
  return point;
}

// Tells the test where the kill lands (the screen on top), straight to the
// log's descriptor: nothing after this line runs.
[[noreturn]] void KillNow(const char* during) {
  std::string where = "start-up";
  // A popup lies over the state, so it is asked first; "start-up" stays when there is neither.
  if (tessaro::GameState* top = tessaro::GameManager::CurrentPopup()) where = top->ClassName();
  else if (tessaro::GameState* state = tessaro::GameManager::CurrentState()) where = state->ClassName();
  const std::string line = fmt::format("[kill] frame {} on {} {}\n", platform::CurrentEngine().time().frameCount(),
                                       where, during);
  // SIGKILL leaves no chance to flush, so a buffered stream could lose this line.
  [[maybe_unused]] const auto written = ::write(2, line.data(), line.size());
  ::raise(SIGKILL);
  std::abort();  // not reached: SIGKILL cannot be caught
}

// Passes every call to the disk it replaced, and kills before the chosen change.
class KillingDisk : public platform::files::Disk {
 public:
  KillingDisk(platform::files::Disk& next, int change) : next_(next), left_(change) {}

  // Calls that go straight through are not counted, and that includes Open whatever its flags.
  int Open(const char* path, int flags, mode_t mode) override { return next_.Open(path, flags, mode); }
  ssize_t Read(int fd, void* into, std::size_t size) override { return next_.Read(fd, into, size); }
  ssize_t Write(int fd, const void* from, std::size_t size) override {
    Count();
    return next_.Write(fd, from, size);
  }
  int Fstat(int fd, struct stat* st) override { return next_.Fstat(fd, st); }
  int Fsync(int fd) override {
    Count();
    return next_.Fsync(fd);
  }
  int Close(int fd) override { return next_.Close(fd); }
  int Rename(const char* from, const char* to) override {
    Count();
    return next_.Rename(from, to);
  }
  int Link(const char* existing, const char* name) override {
    Count();
    return next_.Link(existing, name);
  }
  int Unlink(const char* path) override {
    Count();
    return next_.Unlink(path);
  }
  int Mkdir(const char* path, mode_t mode) override {
    Count();
    return next_.Mkdir(path, mode);
  }

 private:
  void Count() {
    // fetch_sub returns the value from before the subtraction. With a change of 3 the calls see 3,
    // 2 and 1, so two go through and the third kills before it reaches next_. The counter is
    // atomic, so calls from different threads can't take the same count.
    if (left_.fetch_sub(1) <= 1) KillNow("inside a file change");
  }
  // Not owned: the replaced disk must outlive this wrapper.
  platform::files::Disk& next_;
  std::atomic<int> left_;
};

class KillSwitch : public platform::System {
 public:
  KillSwitch(platform::Engine& engine, KillPoint point) : engine_(engine), point_(point) {}
  int order() const override { return -1000; }
  // Frame 0 with a change arms at once: the start-up's own saves count too.
  void ArmIfDue() {
    // At or past the frame will do, so a counter that has already moved beyond it still triggers.
    if (armed_ || engine_.time().frameCount() < point_.frame) return;
    if (point_.change == 0) KillNow("as the frame begins");
    armed_ = true;
    // CurrentDisk() is read before SetDisk, so the wrapper forwards to the former disk and not to
    // itself. It is static because the pointer given to SetDisk must stay valid after this call.
    static KillingDisk disk(platform::files::CurrentDisk(), point_.change);
    platform::files::SetDisk(&disk);
  }
  void OnFrameBegin() override { ArmIfDue(); }

 private:
  platform::Engine& engine_;
  KillPoint point_;
  bool armed_ = false;
};

}  // namespace

bool InstallKillSwitch(platform::Engine& engine) {
  const char* value = std::getenv("BRISK_TEST_KILL_AT");
  if (!value || !*value) return false;
  const auto point = ParseKillPoint(value);
  if (!point) {
    kKillSwitchLog.Error("BRISK_TEST_KILL_AT=\"{}\" is not FRAME or FRAME:CHANGE; no kill", value);
    return false;
  }
  // Lives as long as the process: the kill ends it, or the run ends first.
  static KillSwitch* hook = nullptr;
  hook = new KillSwitch(engine, *point);
  engine.AddSystem(hook);
  // A plain "0" is left to OnFrameBegin, so that kill comes as the frame begins and not here
  // during installation.
  if (point->change > 0) hook->ArmIfDue();
  return true;
}

}  // namespace brisk
