#pragma once
// A general yes/no popup. Its answer reaches the callback exactly once,
// whether it comes from a button or the back key (which answers no), and
// however often either is pressed while the popup hides.
//
//   GameManager::OpenPopup<Popup_Confirm>()
//       ->Setup("Quit the game?", true, true, [](bool yes) { if (yes) Quit(); });
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/screens/game_state.h"
#include "platform/events/event.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace tessaro {

class Popup_Confirm : public GameState {
 public:
  using Args = std::vector<std::string>;

  platform::Ref<platform::ui::Text> descLabel;
  platform::Ref<platform::ui::Button> okButton;
  platform::Ref<platform::ui::Button> cancelButton;
  platform::Ref<platform::Object> characters;  // optional: one child picture is shown
  std::function<void(bool)> callbackFunc;

  Popup_Confirm* Setup(bool displayOkButton, bool displayCancelButton, std::function<void(bool)> callback);
  Popup_Confirm* Setup(const std::string& desc, bool displayOkButton, bool displayCancelButton,
                       std::function<void(bool)> callback);
  Popup_Confirm* SetupByKey(const std::string& stringKey, bool displayOkButton, bool displayCancelButton,
                            std::function<void(bool)> callback);
  // With `args` (even empty) the text is composite-formatted; a malformed one is shown as it is.
  Popup_Confirm* SetText(const std::string& desc, const std::optional<Args>& args = std::nullopt);
  Popup_Confirm* SetTextByKey(const std::string& key, const std::optional<Args>& args = std::nullopt);
  Popup_Confirm* SetCharacter(int index);
  void Close(bool isok);
  bool answered() const { return answered_; }

  void Back() override { Close(false); }
  void OnDestroy() override;
  void DeclareMembers(LayoutMembers& m) override;
  // The same question, buttons and answer for the same caller.
  void TakeOver(GameState& previous) override;

  // How keys become texts; the localisation kit installs itself here. Without one the key is shown.
  static void SetLocalizer(std::function<std::string(const std::string&)> localize);
  static std::string Localize(const std::string& key);

 private:
  void Unsubscribe();
  platform::EventToken okToken_ = 0, cancelToken_ = 0;
  platform::Ref<platform::ui::Button> subscribedOk_, subscribedCancel_;
  bool answered_ = false;
};

}  // namespace tessaro
