#pragma once
// The sharing facade the rest of the system uses: texts, files, the log and
// screenshots go to the registered back end (the native utilities adapter on
// the device). The first back end registered wins; without one the facade
// only logs. An error of the back end is logged and swallowed.
//
//   infrastructure::Utils::ShareScreenshot("Level 12 done!");
#include <memory>
#include <string>
#include <string_view>

namespace infrastructure {

class Utils {
 public:
  enum class Boolean { True = 0, False = 1, Unknown = 2 };

  class IUtils {
   public:
    virtual ~IUtils() = default;
    virtual void ShareText(const std::string& text) = 0;
    virtual void ShareFile(const std::string& path, const std::string& text) = 0;
    virtual void ShareLog() = 0;
    // The text form used in the log.
    virtual std::string Name() const = 0;
  };

  // Ignored when `utils` is none or a back end is registered.
  static void Initialize(std::shared_ptr<IUtils> utils);
  static std::shared_ptr<IUtils> Backend();

  static void ShareText(std::string_view text);
  static void ShareFile(std::string_view path, std::string_view text);
  static void ShareLog();
  // Captures the screen at twice its size into the data folder and shares
  // the file with `description` once it is written (see ShareScreenshoter).
  static void ShareScreenshot(std::string_view description);
};

}  // namespace infrastructure
