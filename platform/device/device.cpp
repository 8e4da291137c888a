/*
 * Answers questions about the installation, the application, its memory and the vibration motor
 * from process-wide state. UniqueId tries the machine id first, then the stored id, and only then
 * makes a new one and saves it. The application id is part of the hash made from the machine id,
 * so SetApplicationInfo has to run before the first UniqueId for the result to stay the same.
 */
#include "platform/device/device.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/md5.h"
#include "platform/storage/paths.h"
#include "platform/storage/save_status.h"

namespace platform::device {
namespace {

const Logger kDeviceLog{"Device"};
// An id is a few dozen characters; anything much larger is not one.
constexpr std::size_t kMaxIdFileBytes = 4 * 1024;

std::string appId = "games.studio.brisk", product = "Brisk", version = "1.0.0";
std::filesystem::path machineIdFile = "/etc/machine-id";

// The first whitespace-separated word of a small id file, or empty.
std::string ReadIdFile(const std::filesystem::path& file) {
  std::error_code ec;
  // A missing file is an ordinary case and stays silent; only a file that exists but can't be read
  // is logged.
  if (!std::filesystem::exists(file, ec)) return {};
  std::string error;
  auto text = files::ReadLimited(file, kMaxIdFileBytes, &error);
  if (!text) {
    kDeviceLog.Error("Can't read file: {}: {}", file.string(), error);
    return {};
  }
  const auto begin = text->find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  // For "  abc123\n" begin is 2 and the next blank is at 8, so 6 characters are taken. Without a
  // trailing blank the count is huge and substr stops at the end of the text.
  return text->substr(begin, text->find_first_of(" \t\r\n", begin) - begin);
}

class DesktopVibrator : public Vibrator {
 public:
  bool present() const override { return true; }
  bool hasAmplitudeControl() const override { return true; }
  void Vibrate(long ms, int amplitude) override {
    log::Info(fmt::format("[Vibration] pulse {} ms{}", ms, amplitude > 0 ? fmt::format(" at {}", amplitude) : ""));
  }
  void Cancel() override { log::Info("[Vibration] cancel"); }
};

std::unique_ptr<Vibrator>& Motor() {
  static std::unique_ptr<Vibrator> v = std::make_unique<DesktopVibrator>();
  return v;
}

}  // namespace

std::string UniqueId() {
  // Hashing with the application id gives each application its own value and keeps the raw machine
  // id from being handed out. A word under 16 characters doesn't count as a machine id.
  if (std::string id = ReadIdFile(machineIdFile); id.size() >= 16) return Md5Hex(id + appId).substr(0, 16);
  auto file = paths::DataDir() / "device.id";
  if (std::string stored = ReadIdFile(file); !stored.empty()) return stored;
  std::random_device rd;
  std::string fresh = Md5Hex(std::to_string(rd()) + std::to_string(rd())).substr(0, 16);
  std::string error;
  if (files::WriteAtomic(file, fresh, &error)) saves::ReportSuccess(kDeviceLog, file);
  else saves::ReportFailure(kDeviceLog, file, error);
  return fresh;
}

void SetMachineIdFile(std::filesystem::path file) { machineIdFile = std::move(file); }

std::string ApplicationId() { return appId; }
std::string ProductName() { return product; }
std::string Version() { return version; }
void SetApplicationInfo(std::string a, std::string p, std::string v) {
  appId = std::move(a);
  product = std::move(p);
  version = std::move(v);
}

int UsedMemoryMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  // The second field of statm counts resident pages: 51200 pages of 4096 bytes give 200 MB. If the
  // file can't be read, the result is 0.
  return int(resident * sysconf(_SC_PAGESIZE) / (1024 * 1024));
}

int SystemMemoryMb() { return int(sysconf(_SC_PHYS_PAGES) / 1024 * sysconf(_SC_PAGESIZE) / 1024); }

// SetVibrator destroys the motor this refers to, so fetch it for each use and don't keep the
// reference.
Vibrator& GetVibrator() { return *Motor(); }
// None puts the desktop vibrator back.
void SetVibrator(std::unique_ptr<Vibrator> v) { Motor() = v ? std::move(v) : std::make_unique<DesktopVibrator>(); }

}  // namespace platform::device
