#pragma once
// What the application knows of the device and of itself.
#include <filesystem>
#include <memory>
#include <string>

namespace platform::device {

// A stable identifier of this installation: the machine id when there is
// one, else an id created once and kept in the data folder ("device.id").
// An id file over 4 KB is refused ("Can't read file: ...") and not used.
std::string UniqueId();
// Where the machine id is read ("/etc/machine-id"); tests point it elsewhere.
void SetMachineIdFile(std::filesystem::path file);
// Dotted package identifier, product name and version of the application.
std::string ApplicationId();
std::string ProductName();
std::string Version();
void SetApplicationInfo(std::string applicationId, std::string productName, std::string version);
// Memory in use by the process and in total, in megabytes.
int UsedMemoryMb();
int SystemMemoryMb();

// The vibration motor. The desktop form logs each pulse.
class Vibrator {
 public:
  virtual ~Vibrator() = default;
  virtual bool present() const = 0;
  virtual bool hasAmplitudeControl() const = 0;
  virtual void Vibrate(long milliseconds, int amplitude) = 0;  // amplitude -1: the default
  virtual void Cancel() = 0;
};
Vibrator& GetVibrator();
void SetVibrator(std::unique_ptr<Vibrator> vibrator);

}  // namespace platform::device
