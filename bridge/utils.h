#pragma once
// The utilities back end on the plugin: sharing (the sharing facade's back
// end), and the consent and rating calls of the plugin's contract. Every call
// is logged ("[Harrow] [Utils] ...").
#include <functional>
#include <string>

#include "infrastructure/sharing/utils.h"

namespace harrowlink {

class Utils : public infrastructure::Utils::IUtils {
 public:
  // Start-up hook (moment 4): with the plugin started, the sharing facade's back end.
  static void OnRuntimeInitialize();

  void ShareText(const std::string& text) override;
  void ShareFile(const std::string& path, const std::string& text) override;
  void ShareLog() override;
  std::string Name() const override { return "Harrowlink.Utils"; }

  // "Required" is True, "NotRequired" False, any other answer Unknown.
  infrastructure::Utils::Boolean IsConsentRequired();
  void SetConsent(bool accepted);
  // `callback` hears the rating screen's answer (it replaces an earlier one's).
  void ShowRateus(std::function<void(bool)> callback);
};

}  // namespace harrowlink
