/*
 * Runs the screen of a level in play: it starts the hero and the food, lets the controller drive
 * the hero and copies their progress to the bars on each update. The hero reports its state
 * through OnStateChanged, which leads either to the prelose popup or to the end of the level. The
 * end goes out through PlayInfo::onWin or PlayInfo::onLosed, which receive a function that closes
 * this screen. Hero and food are fetched from PlayGround at each use, because either may be gone.
 */
#include "framework/screens/game_manager.h"
#include "framework/widgets/ui_show_hide.h"
#include "game/gameplay/feedback.h"
#include "game/gameplay/followed.h"
#include "game/gameplay/hero.h"
#include "game/gameplay/play_ground.h"
#include "game/gameplay/player_controller.h"
#include "game/model/factory.h"
#include "game/model/play_info.h"
#include "game/screens/game_screens.h"
#include "infrastructure/profile/profile.h"
#include "platform/app/engine.h"
#include "platform/scene/object.h"

namespace brisk {

void State_Playing::DeclareMembers(tessaro::LayoutMembers& m) {
  m.Bind("controller", controller);
  m.Bind("progressView", progressView);
  m.Bind("totalGemsView", totalGemsView);
  m.Bind("tutorial", tutorial);
  m.Bind("heroProgress", heroProgress);
  m.Bind("followedProgress", followedProgress);
  // The food's picture beside its bar: a layout may leave it out.
  m.Bind("followedImage", followedImage, tessaro::LayoutMembers::Optional);
  m.Bind("levelLabel", levelLabel);
  m.Bind("gemsLabel", gemsLabel);
  m.Bind("pauseButton", pauseButton);
  m.Bind("gemCounter", gemCounter);
  m.Bind("gemBurst", gemBurst, tessaro::LayoutMembers::Optional);
}

void State_Playing::TakeOver(tessaro::GameState& previous) {
  // Carried over so that a screen taking the place of a finished one neither ends the level again
  // nor opens the pause popup.
  finished_ = static_cast<State_Playing&>(previous).finished_;
}

void State_Playing::Awake() {
  if (auto* t = tutorial.get()) t->SetActive(PlayInfo::level.number < 2);
  PlayGround::Instance()->LoadIllusion();
  // The play's gem total starts from the balance, so the counter shows the
  // balance plus every gem picked up.
  PlayInfo::stats.startGems = infrastructure::Profile::Gems();
}

void State_Playing::Start() {
  GameState::Start();
  if (auto* b = pauseButton.get()) b->onClick.Subscribe([this] { Back(); });
  // A food id of 0 or less means a level without food, and its progress view is hidden.
  const bool hasFood = PlayInfo::foodId > 0;
  if (auto* p = progressView.get()) p->SetActive(hasFood);
  // The gem counter stays up on food levels too: gems are picked up on
  // every level, and the player should see each one land.
  if (auto* g = totalGemsView.get()) g->SetActive(true);
  if (auto* c = gemCounter.get()) {
    c->ShowValue();
    platform::Ref<tessaro::UiParticleEmitter> burst = gemBurst;
    c->OnParticleDead.Subscribe([burst] {
      if (auto* b = burst.get()) b->Play();
    });
  }
  ShowLevelName(levelLabel.get());
  tessaro::UiShowHide::ShowAll(transform());
  if (Hero* hero = PlayGround::hero.get()) {
    // The callback holds a reference it checks on each call, so a hero that outlives the screen
    // does no harm. It is set before Go(), so that a state change raised by the start is not
    // missed.
    platform::Ref<State_Playing> self(this);
    hero->OnStateChanged = [self](StateMode state) {
      State_Playing* screen = self.get();
      if (!screen) return;
      // Losing is not yet the end: the player may still choose to go on. Only Losed and Finished
      // end the level.
      if (state == StateMode::Losing) screen->GameFinishing();
      else if (state == StateMode::Losed) screen->GameFinished(false);
      else if (state == StateMode::Finished) screen->GameFinished(true);
    };
    hero->Go();
  }
  if (Followed* food = PlayGround::followed.get()) {
    if (auto* image = followedImage.get())
      if (auto texture = Factory::Followeds::GetSprite(PlayInfo::foodId)) image->sprite = platform::ui::MakeSprite(texture);
    food->Go();
  }
  feedback::PlaySound(Factory::Sounds().start);
}

void State_Playing::Update() {
  Hero* hero = PlayGround::hero.get();
  if (!hero) return;
  if (PlayerController* c = controller.get()) c->Drive(*hero);
  if (auto* p = heroProgress.get()) p->Set(hero->Progress(), 1);
  if (auto* f = followedProgress.get()) {
    if (Followed* food = PlayGround::followed.get()) f->Set(food->Progress(), 1);
    // Caught or escaped: its bar (the whole view it sits in) goes.
    else if (auto* view = progressView.get()) view->SetActive(false);
    else f->object().SetActive(false);
  }
}

void State_Playing::Back() {
  if (finished_) return;
  auto& time = platform::CurrentEngine().time();
  // Time stops before the popup opens. If it does not open, the scale goes back to 1 at once,
  // since no popup would be there to resume the game.
  time.SetTimeScale(0);
  auto* popup = tessaro::GameManager::OpenPopup<Popup_Pause>();
  if (!popup) {
    time.SetTimeScale(1);
    return;
  }
  popup->Setup([](bool home) {
    // Restored for both answers and before the main screen opens, which would otherwise start with
    // time stopped.
    platform::CurrentEngine().time().SetTimeScale(1);
    if (home) {
      tessaro::GameManager::ClosePopup(true);
      tessaro::GameManager::OpenState<State_Main>(true);
    }
  });
}

void State_Playing::GameFinishing() {
  Followed* food = PlayGround::followed.get();
  // The food is held while the player decides, and released only if the hero goes on.
  if (food) food->disabled = true;
  auto* popup = tessaro::GameManager::OpenPopup<Popup_Prelose>();
  // Captures nothing and looks up hero and food again, because they may have gone while the popup
  // was open. Without a popup the answer counts as no.
  auto decide = [](bool keepMoving) {
    Hero* hero = PlayGround::hero.get();
    if (!hero) return;
    if (!keepMoving) {
      hero->Losed();
      return;
    }
    hero->Go();
    hero->AddCombo();
    if (Followed* f = PlayGround::followed.get()) f->disabled = false;
  };
  if (popup) popup->Setup(decide);
  else decide(false);
}

void State_Playing::GameFinished(bool winner) {
  if (finished_) return;
  // Set before the callback runs, so a second report of the end is ignored and Back() no longer
  // pauses.
  finished_ = true;
  platform::Ref<State_Playing> self(this);
  auto closeThis = [self] {
    if (State_Playing* screen = self.get()) tessaro::GameManager::Back(screen);
  };
  // The callbacks State_Main sets use closeThis differently: the losing one passes it on to the
  // lose popup, the winning one ignores it and opens State_Win. With no callback set, the screen
  // closes itself.
  auto& callback = winner ? PlayInfo::onWin : PlayInfo::onLosed;
  if (callback) callback(closeThis);
  else closeThis();
}

}  // namespace brisk
