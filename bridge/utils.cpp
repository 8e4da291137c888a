/*
 * Forwards sharing, consent and rating requests to the plugin's call group. The consent answer
 * comes back from the call itself as text, while the rating answer arrives later through a slot in
 * Harrowlink::Events.
 */
#include "bridge/utils.h"

#include <memory>

#include "bridge/harrowlink.h"
#include "platform/log/log.h"

namespace harrowlink {
namespace {

const platform::Logger kUtilsLog{"Harrow"};

}  // namespace

void Utils::OnRuntimeInitialize() {
  if (!Harrowlink::Started()) return;
  infrastructure::Utils::Initialize(std::make_shared<Utils>());
}

void Utils::ShareText(const std::string& text) {
  kUtilsLog.Info("[Utils] ShareText {}", text);
  Harrowlink::Utils::ShareText(text);
}

void Utils::ShareFile(const std::string& path, const std::string& text) {
  kUtilsLog.Info("[Utils] ShareFile {} {}", path, text);
  Harrowlink::Utils::ShareFile(path, text);
}

void Utils::ShareLog() {
  kUtilsLog.Info("[Utils] ShareLog");
  Harrowlink::Utils::ShareLog();
}

infrastructure::Utils::Boolean Utils::IsConsentRequired() {
  kUtilsLog.Info("[Utils] IsConsentRequired");
  const std::string answer = Harrowlink::Utils::IsConsentRequired();
  if (answer == "Required") return infrastructure::Utils::Boolean::True;
  if (answer == "NotRequired") return infrastructure::Utils::Boolean::False;
  // The empty text of an absent service object ends here too, so Unknown also means that nobody
  // could be asked.
  return infrastructure::Utils::Boolean::Unknown;
}

void Utils::SetConsent(bool accepted) {
  kUtilsLog.Info("[Utils] SetConsent: {}", accepted ? "True" : "False");
  Harrowlink::Utils::SetConsent(accepted);
}

void Utils::ShowRateus(std::function<void(bool)> callback) {
  kUtilsLog.Info("[Utils] ShowRateus");
  // Set before the call, so the slot is filled by the time an answer is raised. It stays set
  // afterwards and hears later answers too.
  Harrowlink::Events::OnRateAppResult = std::move(callback);
  Harrowlink::Utils::ShowRateus();
}

}  // namespace harrowlink
