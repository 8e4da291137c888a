/*
 * Runs the room of chests opened with keys, the single chest that carries a given reward, and the
 * key indicator. A room chest raises the total and spends a key before it rolls, because the roll
 * depends on that total; then it pays, opens the reward popup and calls back to the room, which
 * updates its count and buttons. The single chest shares the paying and presenting steps, but
 * spends no key and closes itself after a delay. The key balance lives in the profile, and both
 * the room and the indicator read it afresh instead of keeping a copy.
 */
#include <algorithm>
#include <utility>

#include "framework/screens/game_manager.h"
#include "framework/widgets/ui_show_hide.h"
#include "game/ads/brisk_ad.h"
#include "game/gameplay/feedback.h"
#include "game/model/config.h"
#include "game/model/factory.h"
#include "game/model/profile.h"
#include "game/model/saturating.h"
#include "game/screens/game_screens.h"
#include "game/screens/heroes.h"
#include "infrastructure/ad/ad.h"
#include "infrastructure/profile/profile.h"
#include "platform/resources/templates.h"
#include "platform/scene/object.h"
#include "platform/tasks/waits.h"
#include "platform/ui/rect_transform.h"

namespace brisk {
namespace {

// The chest's opening clip.
constexpr int kOpenClip = 1;

void PlayOpening(tessaro::SimpleAnimation* animator) {
  if (animator) animator->PlayById(kOpenClip, true);
}

void PresentChest(const Rewards::Result& result) {
  if (auto* popup = tessaro::GameManager::OpenPopup<Popup_Rewards>()) popup->Setup(result.gems, result.hero, 1);
  feedback::PlaySound(Factory::Sounds().unlockChest);
}

}  // namespace

// --- a chest of the room ------------------------------------------------------

void UiChestItem::DeclareMembers(tessaro::LayoutMembers& m) {
  m.Bind("button", button);
  m.Bind("animator", animator);
}

UiChestItem* UiChestItem::Setup(std::function<void()> onOpen) {
  // Setup may run before Awake has bound the parts. Without this the button could still be null
  // and the click would never be subscribed.
  EnsureBound();
  onOpen_ = std::move(onOpen);
  if (auto* b = button.get()) b->onClick.Subscribe([this] { Open(); });
  return this;
}

void UiChestItem::Open() {
  if (opened_ || Profile::Keys() <= 0) return;
  // Set before anything is spent or paid, so a second click on the same chest returns at the check
  // above and can't cost another key.
  opened_ = true;
  const int total = SaturatingAdd(TotalOpened(), 1);
  SetTotalOpened(total);
  Profile::SetKeys(Profile::Keys() - 1);
  if (auto* b = button.get()) b->SetInteractable(false);
  PlayOpening(animator.get());
  // The total already counts this chest, as Next expects: with one chest opened before, it is 2,
  // the chest that gives a locked chest hero while one is left.
  const model::Reward reward = ChestRolls::Next(total);
  // The keys a chest's roll may give are not paid.
  const Rewards::Result result = Rewards::GetResult(reward, -1);
  ChestRolls::NoteRolled();
  PayChest(result, "chest");
  PresentChest(result);
  // The key is already spent here, so the room sees the new balance when it decides whether to
  // offer the ad.
  if (auto onOpen = onOpen_) onOpen();
}

// --- the room ------------------------------------------------------------------

void Popup_OpenChest::DeclareMembers(tessaro::LayoutMembers& m) {
  m.Bind("chestPrefab", chestPrefab);
  m.Bind("adButton", adButton);
  m.Bind("noButton", noButton);
  m.Bind("backButton", backButton);
  m.Value("openedCount", openedCount);
  m.Value("columns", columns);
  m.Value("spacing", spacing);
}

void Popup_OpenChest::TakeOver(tessaro::GameState& previous) {
  auto& old = static_cast<Popup_OpenChest&>(previous);
  openedCount = old.openedCount;
  // Carried over with the count, so a room that was already leaving doesn't show the interstitial
  // or close a second time.
  closed_ = old.closed_;
}

void Popup_OpenChest::Awake() {
  if (auto* b = backButton.get()) {
    b->object().SetActive(false);
    b->onClick.Subscribe([this] { Back(); });
  }
  if (auto* b = adButton.get()) {
    b->object().SetActive(false);
    b->onClick.Subscribe([this] { WatchAdForKeys(); });
  }
  if (auto* b = noButton.get()) b->onClick.Subscribe([this] { Back(); });
}

void Popup_OpenChest::Start() {
  GameState::Start();
  if (UiChestItem* prefab = chestPrefab.get()) {
    platform::Transform* parent = prefab->transform().parent();
    const auto* place = platform::ui::RectOf(prefab->object());
    // At least one column, because each chest's row and column come from dividing by this; a
    // layout value of 0 would divide by zero.
    const int perRow = std::max(1, columns);
    platform::Ref<Popup_OpenChest> self(this);
    for (int i = 0; i < kChests; ++i) {
      platform::Object* copy = platform::CloneObject(prefab->object(), parent);
      auto* chest = copy ? copy->GetComponent<UiChestItem>() : nullptr;
      if (!chest) continue;
      // Offsets are counted from the template's place. With 3 columns and a spacing of 100 by 110,
      // chest 4 falls in column 1 of row 1 and is moved by (100, -110).
      if (auto* rect = platform::ui::RectOf(*copy); rect && place)
        rect->SetAnchoredPosition(place->anchoredPosition() +
                                  platform::Vec2{spacing.x * float(i % perRow), -spacing.y * float(i / perRow)});
      chest->Setup([self] {
        // A chest reaches the room through a Ref and checks it, so its callback does nothing once
        // the room has gone.
        if (Popup_OpenChest* room = self.get()) {
          room->openedCount = SaturatingAdd(room->openedCount, 1);
          room->UpdateButtons();
        }
      });
      copy->SetActive(true);
      chests_.emplace_back(chest);
    }
    prefab->object().SetActive(false);
  }
  UpdateButtons();
  tessaro::UiShowHide::ShowAll(transform());
}

void Popup_OpenChest::UpdateButtons() {
  if (auto* b = adButton.get()) {
    // The ad is offered only while the room has chests left to open and no key is held, so it goes
    // away again as soon as its keys are paid.
    const bool offer = openedCount < kChests && Profile::Keys() <= 0;
    const bool wasShown = b->object().activeSelf();
    b->object().SetActive(offer);
    // Only the change from hidden to shown runs this, so later updates don't repeat it for a
    // button that is already up.
    if (offer && !wasShown) tessaro::UiShowHide::ShowAll(b->transform());
  }
  if (auto* b = backButton.get()) b->object().SetActive(openedCount >= kChests);
}

void Popup_OpenChest::Back() {
  // The room is left only once every key is spent.
  if (closed_ || Profile::Keys() > 0) return;
  closed_ = true;
  if (openedCount <= kLoseItChests) {
    if (auto* b = noButton.get()) b->SetInteractable(false);
    infrastructure::Ad::ShowInterstitial(Config::AdPlaces().rewardLoseIt);
  }
  tessaro::GameManager::ClosePopup(this);
}

void Popup_OpenChest::WatchAdForKeys() {
  auto* button = adButton.get();
  if (!button || !button->IsInteractable()) return;
  // Stays disabled until the ad answers, so a second tap can't start another request; the callback
  // enables it again if the room is still there.
  button->SetInteractable(false);
  platform::Ref<Popup_OpenChest> self(this);
  Ad::ShowRewarded(&Config::AdPlaces().rewardClaim, [self](bool rewarded) {
    // Kept even if the room has gone: the next visit of the menu opens it again.
    if (rewarded) {
      Profile::SetKeys(SaturatingAdd(Profile::Keys(), kAdKeys));
      infrastructure::Profile::Save();
    }
    Popup_OpenChest* room = self.get();
    if (!room) return;
    if (auto* b = room->adButton.get()) b->SetInteractable(true);
    room->UpdateButtons();
  });
}

// --- the single chest -------------------------------------------------------------

void Popup_Chest::DeclareMembers(tessaro::LayoutMembers& m) {
  m.Bind("button", button);
  m.Bind("animator", animator);
}

void Popup_Chest::TakeOver(tessaro::GameState& previous) {
  auto& old = static_cast<Popup_Chest&>(previous);
  opened_ = old.opened_;
  closed_ = old.closed_;
  // Setup subscribes this popup's own button. If the old chest has already paid, its callback is
  // empty by now, so it isn't handed on to run twice.
  Setup(old.reward_, "", old.onPaid_);
  if (opened_)
    if (auto* b = button.get()) b->SetInteractable(false);
}

Popup_Chest* Popup_Chest::Setup(const model::Reward& reward, const std::string& /*placement*/,
                                std::function<void()> onPaid) {
  reward_ = reward;
  onPaid_ = std::move(onPaid);
  // Calling Setup again replaces the reward and the callback, but the flag keeps the click from
  // being subscribed twice.
  if (auto* b = button.get(); b && !subscribed_) {
    subscribed_ = true;
    b->onClick.Subscribe([this] { Open(); });
  }
  return this;
}

void Popup_Chest::Start() {
  GameState::Start();
  tessaro::UiShowHide::ShowAll(transform());
}

void Popup_Chest::Open() {
  if (opened_) return;
  opened_ = true;
  if (auto* b = button.get()) b->SetInteractable(false);
  PlayOpening(animator.get());
  // A food index of -1 adds no food bonus, so the chest pays only what its own reward rolls.
  const Rewards::Result result = Rewards::GetResult(reward_, -1);
  PayChest(result, "chestPopUp");
  // The callback is taken out of the member before it is called, so it can run only once. It comes
  // after PayChest because the daily reward restarts its timer in it.
  if (auto paid = std::exchange(onPaid_, nullptr)) paid();
  PresentChest(result);
  // This chest closes, whatever is on top by then: the reward popup stays.
  DelayCall(kCloseDelay, [this] {
    if (closed_) return;
    closed_ = true;
    tessaro::GameManager::ClosePopup(this);
  });
}

// --- the key indicator --------------------------------------------------------------

void UiKeysView::DeclareMembers(tessaro::LayoutMembers& m) {
  m.Bind<platform::ui::Image, kSlots>("keys", keys);
  m.Value("disabledKeyColor", disabledKeyColor);
}

void UiKeysView::Start() { StartRoutine(Watch()); }

void UiKeysView::Refresh() {
  const int held = Profile::Keys();
  // With 2 keys held, slots 0 and 1 are lit and slot 2 gets the disabled colour; a balance above 3
  // simply lights all the slots.
  for (int i = 0; i < kSlots; ++i)
    if (auto* image = keys[i].get()) image->color = i < held ? platform::Color::White() : disabledKeyColor;
}

platform::Task<> UiKeysView::Watch() {
  for (;;) {
    Refresh();
    co_await platform::RealSeconds(1);
  }
}

}  // namespace brisk
