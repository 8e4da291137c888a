#pragma once
// The rewarditial popup: "Video starting in 5..." counts down on real time,
// then the rewarditial ad starts and the popup closes; declining (the
// no-thanks button or the back key) closes it and answers (false, false) at
// once. The callback hears exactly one answer, from the ad or the decline.
// Its layout is assets/States/Popup_Rewarditial.json.
//
//   GameManager::OpenPopup<Popup_Rewarditial>()
//       ->Setup("FREE GEMS", "Watch a video", Config::AdPlaces().rewardResource, onDone);
#include <optional>
#include <string>

#include "framework/screens/game_state.h"
#include "infrastructure/ad/ad.h"
#include "platform/events/event.h"
#include "platform/scene/handle.h"
#include "platform/tasks/task.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace brisk {

class Popup_Rewarditial : public tessaro::GameState {
 public:
  static constexpr const char* kCountingText = "Video starting in {}...";

  platform::Ref<platform::ui::Text> title, description, countingLabel;
  platform::Ref<platform::ui::Button> noThanksButton;
  std::optional<infrastructure::AdPlace> adPlace;
  infrastructure::Ad::Completion callback;

  Popup_Rewarditial* Setup(const std::string& titleText, const std::string& descriptionText,
                           const infrastructure::AdPlace& place, infrastructure::Ad::Completion onDone);

  void DeclareMembers(tessaro::LayoutMembers& m) override;
  void Start() override;
  void Back() override;

 private:
  platform::Task<> Countdown();
  void StartAd();
  bool finished_ = false;  // the ad started or the player declined
  platform::EventToken noThanksToken_ = 0;
  platform::Ref<platform::ui::Button> subscribedNoThanks_;
};

}  // namespace brisk
