#pragma once
// The collection side of the game: the heroes popup (hero sets page by
// page, picking an owned hero, buying a locked one of a gem set, a gem ad),
// the chest room the main screen opens while three keys are held, the single
// chest of the daily reward, and the key indicator. Every chest and purchase
// shows what it gave through the reward popup.
//
// Layouts: States/Popup_Heros, States/Popup_OpenChest, States/Popup_Chest;
// the items and the key indicator are components inside layouts:
//
//   { "type": "UiHerosItem", "backImage": "Back", "heroImage": "Face", "button": "." }
//   { "type": "UiChestItem", "button": ".", "animator": "Visual" }
//   { "type": "UiKeysView", "keys": ["Key1", "Key2", "Key3"], "disabledKeyColor": [0, 0, 0, 0.3] }
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/animation/simple_animation.h"
#include "framework/core/base.h"
#include "framework/screens/game_state.h"
#include "game/model/config_model.h"
#include "game/model/rewards.h"
#include "platform/math/color.h"
#include "platform/records/json.h"
#include "platform/scene/handle.h"
#include "platform/tasks/task.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace brisk {

// A component of a layout whose members name objects below it, the way a
// screen's do. Clones made at run time (the heroes popup's items, the
// chests) find their own parts: the names are kept and bound again on the
// copy, never the template's objects.
class LayoutBoundItem : public tessaro::Base {
 public:
  LayoutBoundItem() = default;
  LayoutBoundItem(const LayoutBoundItem& other) : Base(other), layout_(other.layout_) {}

  void Load(const platform::Json& j) { layout_ = j; }
  // At build (the content check hears what finds nothing) and on each copy.
  void BindLayout(std::vector<std::string>& problems);
  void Awake() override { EnsureBound(); }

 protected:
  virtual void DeclareMembers(tessaro::LayoutMembers& m) = 0;
  // Binds once on this object; what finds nothing is logged.
  void EnsureBound();

 private:
  platform::Json layout_;
  bool bound_ = false;
};

class UiHerosItem : public LayoutBoundItem {
 public:
  static constexpr platform::Color kSelectedColor{1.f, 0.9215686f, 0.0156863f, 1.f};

  platform::Ref<platform::ui::Image> backImage, heroImage;
  platform::Ref<platform::ui::Button> button;
  // Optional: a plate behind the face in the hero's body colour.
  platform::Ref<platform::ui::Image> bodyImage;
  platform::Color defaultColor = platform::Color::White();

  UiHerosItem() = default;
  UiHerosItem(const UiHerosItem& other) : LayoutBoundItem(other), defaultColor(other.defaultColor) {}

  int HeroId() const { return heroId_; }
  void SetHeroId(int id) { heroId_ = id; }
  UiHerosItem* Setup(int heroId);
  void UpdateVisual();
  // Selects the hero when it is owned and not selected yet: the playground
  // rebuilds it at once, and every item beside this one updates its look.
  void OnClick();

 protected:
  void DeclareMembers(tessaro::LayoutMembers& m) override;

 private:
  int heroId_ = 0;
};

class Popup_Heros : public tessaro::GameState {
 public:
  static constexpr const char* kSetIndexKey = "Popup_Heros.CurrentSetIndex";
  // What the gem ad pays, whatever its placement's own reward says.
  static constexpr int kAdGems = 500;

  platform::Ref<platform::ui::Text> title, priceText;
  platform::Ref<platform::ui::Button> nextButton, prevButton, unlockButton, adButton, closeButton;
  platform::Ref<UiHerosItem> itemPrefab;
  platform::Ref<platform::Object> unlockByGems, unlockInChests;
  // The balance, shown beside the price.
  platform::Ref<platform::ui::Text> gemsLabel;
  // Where the items stand: the template's place, then `spacing` apart, `columns` to a row.
  int columns = 3;
  platform::Vec2 spacing{96, 96};

  void DeclareMembers(tessaro::LayoutMembers& m) override;
  void Start() override;
  void Back() override;

  static int SetIndex();
  static void SetSetIndex(int index);
  // The gem price of one hero of the shown set; none when the shop lists no
  // price for it (the set is then not for sale).
  static std::optional<int> Price();
  static std::optional<int> PriceOf(int setIndex);
  void DisplayHeros();
  void UpdateUnlockButton();
  // Buys a random locked hero of the shown set; nothing when none is left or
  // the gems don't reach the price.
  void Purchase();
  void WatchAdForGems();
  // The shown items (the template's clones), in order.
  std::vector<UiHerosItem*> Items() const;
  // The shown heroes not owned yet, as the last update found them.
  const std::vector<int>& Locked() const { return locked_; }

 private:
  std::vector<platform::Ref<UiHerosItem>> items_;
  std::vector<int> locked_;
  bool adPending_ = false;
};

class UiChestItem : public LayoutBoundItem {
 public:
  static constexpr const char* kTotalOpenedKey = "UiChestItem.TotalOpened";

  platform::Ref<platform::ui::Button> button;
  platform::Ref<tessaro::SimpleAnimation> animator;

  UiChestItem() = default;
  UiChestItem(const UiChestItem& other) : LayoutBoundItem(other) {}

  // Chests opened in the chest room on this device, ever; kept in the
  // profile record (with the keys), read also from the preferences of old.
  static int TotalOpened();
  static void SetTotalOpened(int value);

  UiChestItem* Setup(std::function<void()> onOpen);
  // Spends a key and opens the chest; nothing without a key.
  void Open();
  bool opened() const { return opened_; }

 protected:
  void DeclareMembers(tessaro::LayoutMembers& m) override;

 private:
  std::function<void()> onOpen_;
  bool opened_ = false;
};

// The reward of the next chest of the chest room. The configured record
// stays as it is: the overrides go on a copy. The second chest ever opened
// on the device gives a locked chest hero whenever one is left; the first
// chest after each start uses the configured hero chance, later ones 50.
class ChestRolls {
 public:
  static constexpr int kLaterHeroChance = 50;
  // `totalOpened`: the count with this chest included.
  static model::Reward Next(int totalOpened);
  // One chest of this run was rolled.
  static void NoteRolled();
  static bool RolledThisRun();
};

// Pays a chest's roll: its gems at `place`, and a hero, which becomes the
// selected one and is rebuilt in the playground. Saves the profile.
void PayChest(const Rewards::Result& result, const char* place);

class Popup_OpenChest : public tessaro::GameState {
 public:
  static constexpr int kChests = 9;
  static constexpr int kAdKeys = 3;
  // Leaving after this many chests or fewer shows the lose-it interstitial.
  static constexpr int kLoseItChests = 3;

  platform::Ref<UiChestItem> chestPrefab;
  platform::Ref<platform::ui::Button> adButton, noButton, backButton;
  int openedCount = 0;
  int columns = 3;
  platform::Vec2 spacing{100, 110};

  void DeclareMembers(tessaro::LayoutMembers& m) override;
  // A room reopened in place (its layout changed) keeps its count, so the
  // way out follows the chests already opened.
  void TakeOver(tessaro::GameState& previous) override;
  void Awake() override;
  void Start() override;
  void UpdateButtons();
  void Back() override;
  void WatchAdForKeys();
  const std::vector<platform::Ref<UiChestItem>>& chests() const { return chests_; }

 private:
  std::vector<platform::Ref<UiChestItem>> chests_;
  bool closed_ = false;
};

// One chest with a reward of its own (the daily reward's).
class Popup_Chest : public tessaro::GameState {
 public:
  static constexpr float kCloseDelay = 1;

  platform::Ref<platform::ui::Button> button;
  platform::Ref<tessaro::SimpleAnimation> animator;

  void DeclareMembers(tessaro::LayoutMembers& m) override;
  void TakeOver(tessaro::GameState& previous) override;
  // `placement` is the caller's label; nothing reads it. `onPaid` runs
  // once the chest has paid its reward (the daily reward restarts its
  // timer there, never before).
  Popup_Chest* Setup(const model::Reward& reward, const std::string& placement,
                     std::function<void()> onPaid = {});
  void Start() override;
  void Open();
  // Ignored: a chest given is opened (it closes itself once it has paid),
  // so a back can't throw the reward away.
  void Back() override {}
  bool opened() const { return opened_; }

 private:
  model::Reward reward_;
  std::function<void()> onPaid_;
  bool opened_ = false, closed_ = false, subscribed_ = false;
};

// Key images lit for the keys held, checked at once and every second.
class UiKeysView : public LayoutBoundItem {
 public:
  static constexpr int kSlots = 3;

  std::array<platform::Ref<platform::ui::Image>, kSlots> keys;
  platform::Color disabledKeyColor{0, 0, 0, 0.3f};

  UiKeysView() = default;
  UiKeysView(const UiKeysView& other) : LayoutBoundItem(other), disabledKeyColor(other.disabledKeyColor) {}

  void Start() override;
  void Refresh();

 protected:
  void DeclareMembers(tessaro::LayoutMembers& m) override;

 private:
  platform::Task<> Watch();
};

// Lets layouts name the types above, and links the heroes popup and the
// chest room into the main screen.
void RegisterHeroScreens();
void LinkHeroScreens();

}  // namespace brisk
