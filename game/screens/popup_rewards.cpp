/*
 * Shows what the player has just received: gems, a hero or an empty message. Setup picks the
 * contents and stores the delay, and Start launches Present, which waits that long before
 * animating them in, so Setup has to come first.
 */
#include <string>

#include "framework/widgets/ui_show_hide.h"
#include "game/gameplay/feedback.h"
#include "game/model/factory.h"
#include "game/screens/game_screens.h"
#include "platform/scene/object.h"
#include "platform/tasks/waits.h"

namespace brisk {

void Popup_Rewards::DeclareMembers(tessaro::LayoutMembers& m) {
  m.Bind("emptyContent", emptyContent);
  m.Bind("gemsContent", gemsContent);
  m.Bind("heroContent", heroContent);
  m.Bind("gemsLabel", gemsLabel);
  m.Bind("heroImage", heroImage);
  m.Bind("closeButton", closeButton, tessaro::LayoutMembers::Optional);
  m.Value("delay", delay);
}

Popup_Rewards* Popup_Rewards::Setup(int gems, int heroId, float delaySeconds) {
  // Setup(0, 7, 0) hides the empty message and the gems and shows hero 7.
  if (auto* e = emptyContent.get()) e->SetActive(heroId <= 0 && gems <= 0);
  if (gems <= 0) {
    // Unused contents are only switched off here, never on, so the layout must have them active.
    if (auto* g = gemsContent.get()) g->SetActive(false);
  } else if (auto* l = gemsLabel.get()) {
    l->SetText("+" + std::to_string(gems));
  }
  const HerosConfig::Hero* visual = heroId > 0 ? Factory::Heros::GetVisual(heroId) : nullptr;
  if (visual) {
    if (auto* image = heroImage.get())
      if (auto texture = visual->Sprite()) image->sprite = platform::ui::MakeSprite(texture);
  } else if (auto* h = heroContent.get()) {
    h->SetActive(false);
  }
  delay = delaySeconds;
  return this;
}

void Popup_Rewards::Start() {
  // Not the screens' usual start: the contents animate in only after `delay`.
  if (auto* b = closeButton.get()) b->onClick.Subscribe([this] { Back(); });
  StartRoutine(Present());
}

platform::Task<> Popup_Rewards::Present() {
  if (delay > 0) co_await platform::Seconds(delay);
  tessaro::UiShowHide::ShowAll(transform());
  // Hero content that Setup left active means a hero was won, and only then does the sound play.
  if (auto* h = heroContent.get(); h && h->activeSelf()) feedback::PlaySound(Factory::Sounds().unlockHero);
}

}  // namespace brisk
