#include "game/app/autoplay.h"

#include <initializer_list>

#include "framework/screens/game_manager.h"
#include "framework/screens/popup_confirm.h"
#include "game/gameplay/bots/bot.h"
#include "game/gameplay/hero.h"
#include "game/gameplay/play_ground.h"
#include "game/model/play_info.h"
#include "platform/app/summary.h"
#include "game/model/profile.h"
#include "infrastructure/profile/profile.h"
#include "game/screens/game_screens.h"
#include "game/screens/heroes.h"
#include "game/screens/meta.h"
#include "platform/app/engine.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"

namespace brisk {
namespace {

using platform::ui::Button;

// Null is accepted, so NextButton can return nothing for a screen it does not handle.
bool Usable(Button* b) { return b && b->isActiveAndEnabled() && b->IsInteractable(); }

Button* FirstUsable(std::initializer_list<Button*> buttons) {
  for (Button* b : buttons)
    if (Usable(b)) return b;
  return nullptr;
}

// The button a player would press on a screen other than the second chance.
Button* NextButton(tessaro::GameState* popup, tessaro::GameState* state) {
  if (popup) {
    if (auto* p = dynamic_cast<Popup_Lose*>(popup)) return p->button.get();
    if (auto* p = dynamic_cast<Popup_Pause*>(popup)) return p->resumeButton.get();
    if (auto* p = dynamic_cast<Popup_Rewards*>(popup)) return p->closeButton.get();
    // Every key goes on a chest, then the player leaves without the key ad.
    if (auto* p = dynamic_cast<Popup_OpenChest*>(popup)) {
      if (Profile::Keys() > 0)
        for (const auto& chest : p->chests())
          if (UiChestItem* c = chest.get(); c && Usable(c->button.get())) return c->button.get();
      return FirstUsable({p->backButton.get(), p->noButton.get()});
    }
    if (auto* p = dynamic_cast<Popup_Chest*>(popup)) return p->button.get();
    // A hero is bought whenever the gems reach one; then the popup is closed.
    if (auto* p = dynamic_cast<Popup_Heros*>(popup)) return FirstUsable({p->unlockButton.get(), p->closeButton.get()});
    // Asked to rate, the bot leaves it for later; settings it leaves as they are.
    if (auto* p = dynamic_cast<Popup_Rateus*>(popup)) return p->closeButton.get();
    if (auto* p = dynamic_cast<Popup_Settings*>(popup)) return p->closeButton.get();
    if (auto* p = dynamic_cast<tessaro::Popup_Confirm*>(popup))
      return FirstUsable({p->cancelButton.get(), p->okButton.get()});  // a notice has only OK
    return nullptr;
  }
  if (auto* s = dynamic_cast<State_Main*>(state)) return s->playButton.get();
  // A player who likes gems takes the claim when it is offered.
  if (auto* s = dynamic_cast<State_Win*>(state))
    return FirstUsable({s->adButton.get(), s->nextButton.get(), s->noButton.get()});
  return nullptr;
}

void Tap(Button& button) {
  // Corners 0 and 2 are diagonal, so their mean is the centre: (100, 200) and (180, 240) give
  // (140, 220).
  const auto corners = platform::ui::EnsureRect(button.object()).GetWorldCorners();
  platform::Vec2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  auto& engine = platform::CurrentEngine();
  const int frame = engine.time().frameCount();
  // Called on frame 100, this presses on 101 and releases on 103, so the press lasts across
  // frames.
  engine.input().Push({platform::InputEvent::Type::PointerDown, centre, frame + 1});
  engine.input().Push({platform::InputEvent::Type::PointerUp, centre, frame + 3});
}

bool Playing() {
  return !tessaro::GameManager::CurrentPopup() && dynamic_cast<State_Playing*>(tessaro::GameManager::CurrentState());
}

}  // namespace

Autoplay::Autoplay() : bot_(MakeBot("fit")) {}
Autoplay::~Autoplay() = default;

void Autoplay::OnEnable() {
  opened_ = tessaro::GameManager::OnOpenState().Subscribe([this](tessaro::GameState* screen) {
    if (screen) ++visited_[screen->ClassName()];
  });
}

void Autoplay::OnDisable() { tessaro::GameManager::OnOpenState().Unsubscribe(opened_); }

Button* Autoplay::Choose() {
  tessaro::GameState* popup = tessaro::GameManager::CurrentPopup();
  // On the menu with the gems for a hero of the shown set, the player goes
  // shopping: once for each balance, so a set bought out is not reopened.
  if (auto* menu = dynamic_cast<State_Main*>(tessaro::GameManager::CurrentState()); menu && !popup) {
    const int gems = infrastructure::Profile::Gems();
    const auto price = Popup_Heros::Price();
    if (price && gems >= *price && gems != shopVisitedAt_ && Usable(menu->herosButton.get())) {
      shopVisitedAt_ = gems;
      return menu->herosButton.get();
    }
  }
  auto* chance = dynamic_cast<Popup_Prelose*>(popup);
  tessaro::GameState* state = tessaro::GameManager::CurrentState();
  // One claim per win: when its ad could not be shown, the player moves on.
  if (auto* win = dynamic_cast<State_Win*>(state); win && !popup) {
    if (claimed_.get() == &win->object()) return FirstUsable({win->nextButton.get(), win->noButton.get()});
    Button* b = NextButton(popup, state);
    if (b && b == win->adButton.get()) claimed_ = &win->object();
    return b;
  }
  if (!chance) return NextButton(popup, state);
  if (chance->revived()) return chance->readyButton.get();
  // One decision per fall: every other one takes the ad, the rest let the
  // countdown run out.
  if (offered_.get() == &chance->object()) return nullptr;
  offered_ = &chance->object();
  return ++falls_ % 2 == 1 ? chance->adButton.get() : nullptr;
}

Button* Autoplay::HomeButton() {
  auto* pause = dynamic_cast<Popup_Pause*>(tessaro::GameManager::CurrentPopup());
  return pause ? pause->homeButton.get() : nullptr;
}

void Autoplay::Update() {
  if (wait_ > 0) {
    --wait_;
    return;
  }
  // Revived while careless, the player gives the run up from the pause menu.
  if (goHome_) {
    if (Button* home = HomeButton(); Usable(home)) {
      goHome_ = false;
      Tap(*home);
      ++taps_;
      wait_ = pause;
      return;
    }
    // The back key pauses: the second chance's panel, still leaving, would
    // take a tap on the pause button.
    if (Playing()) {
      auto& engine = platform::CurrentEngine();
      engine.input().Push({platform::InputEvent::Type::Back, {}, engine.time().frameCount() + 1});
      wait_ = kSettle;
      return;
    }
    // The revived run ended before the pause came: nothing left to give up.
    if (!dynamic_cast<State_Playing*>(tessaro::GameManager::CurrentState())) goHome_ = false;
  }
  if (Playing()) return;  // the hero's part is the bot's, after the updates
  tessaro::GameState* top = tessaro::GameManager::CurrentPopup();
  if (!top) top = tessaro::GameManager::CurrentState();
  // A screen that just opened animates in before it takes taps.
  if (top && seen_.get() != top) {
    seen_ = top;
    wait_ = kSettle;
    return;
  }
  if (Button* b = Choose(); Usable(b)) {
    Tap(*b);
    ++taps_;
    if (b->object().GetComponent<UiChestItem>()) ++chests_;
    if (auto* shop = dynamic_cast<Popup_Heros*>(top); shop && b == shop->unlockButton.get()) ++purchases_;
    if (auto* chance = dynamic_cast<Popup_Prelose*>(top); chance && chance->revived()) {
      ++revives_;
      goHome_ = careless_;
    }
    wait_ = goHome_ ? kSettle : pause;
  }
}

void Autoplay::LateUpdate() {
  // From the first frame of a run on, whatever the menus' pause: the simulator's bot starts at once too.
  if (bot_ && Playing() && !careless_) StepBot(*bot_);
  NoteLevelEnd();
}

void Autoplay::NoteLevelEnd() {
  Hero* hero = PlayGround::hero.get();
  if (!hero) return;
  if (watched_.get() != hero) {
    // Each level played is one attempt: a hero rebuilt on the menu (one
    // bought or won there) is not one until its run starts.
    if (!dynamic_cast<State_Playing*>(tessaro::GameManager::CurrentState())) return;
    watched_ = hero;
    noted_ = false;
    ++attempts_;
    careless_ = attempts_ == carelessAttempt || attempts_ == carelessAttempt + 1;
  }
  const StateMode state = hero->State();
  if (noted_ || (state != StateMode::Finished && state != StateMode::Losed)) return;
  noted_ = true;
  Level level;
  level.number = PlayInfo::level.number;
  level.bonus = PlayInfo::level.theme == 0;  // the bonus road
  level.outcome = state == StateMode::Finished ? "finished" : "fell";
  level.careless = careless_;
  level.knockBacks = hero->tally().knockBacks;
  level.combos = hero->tally().combos;
  level.fevers = hero->tally().fevers;
  level.hero = PlayInfo::heroId;
  levels_.push_back(level);
}

platform::Json Autoplay::Summary() const {
  platform::Json j;
  j["taps"] = taps_;
  j["revives"] = revives_;
  j["chests"] = chests_;
  j["purchases"] = purchases_;
  j["visited"] = visited_;
  platform::Json list = platform::Json::array();
  for (const Level& l : levels_)
    list.push_back({{"level", l.number},
                    {"bonus", l.bonus},
                    {"outcome", l.outcome},
                    {"careless", l.careless},
                    {"knockBacks", l.knockBacks},
                    {"combos", l.combos},
                    {"fevers", l.fevers},
                    {"hero", l.hero}});
  j["levels"] = list;
  return j;
}

void StartAutoplay() {
  auto& world = platform::CurrentEngine().world();
  platform::Object* o = world.CreateObject("Autoplay");
  platform::Ref<Autoplay> bot(o->AddComponent<Autoplay>());
  world.DontDestroyOnLoad(o);
  platform::summary::Add("autoplay", [bot] { return bot ? bot->Summary() : platform::Json(); });
}

}  // namespace brisk
