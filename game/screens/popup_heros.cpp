/*
 * Runs the hero shop popup: it pages through sets of heroes, shows a tile for each hero of the
 * current set and sells a random locked one for gems. The page number lives in the player prefs,
 * and DisplayHeros rebuilds the tiles from it after each page turn. UpdateUnlockButton then
 * collects the locked heroes among those tiles into locked_, which Purchase draws from, so the
 * tiles must be current first. A tap on an owned tile selects that hero in the profile and
 * repaints its siblings. Watching a rewarded ad adds gems and refreshes the button.
 */
#include <algorithm>

#include "framework/screens/game_manager.h"
#include "framework/storage/player_prefs_ex.h"
#include "framework/widgets/ui_show_hide.h"
#include "game/ads/brisk_ad.h"
#include "game/gameplay/play_ground.h"
#include "game/model/config.h"
#include "game/model/factory.h"
#include "game/model/play_info.h"
#include "game/model/profile.h"
#include "game/screens/game_screens.h"
#include "game/screens/heroes.h"
#include "infrastructure/profile/profile.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/resources/templates.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"

namespace brisk {
namespace {

const platform::Logger kPopupHerosLog{"Popup_Heros"};

int SetCount() { return static_cast<int>(Factory::Heros::All().size()); }

// Returns null for an index outside the list, which also covers an empty one; callers must check.
// The factory keeps ownership of the set.
const HerosConfig* SetAt(int index) {
  const auto& sets = Factory::Heros::All();
  if (index < 0 || index >= static_cast<int>(sets.size())) return nullptr;
  return sets[index].get();
}

void SetShown(platform::Object* o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

// --- one hero --------------------------------------------------------------

void UiHerosItem::DeclareMembers(tessaro::LayoutMembers& m) {
  m.Bind("backImage", backImage);
  m.Bind("heroImage", heroImage);
  m.Bind("button", button);
  m.Bind("bodyImage", bodyImage, tessaro::LayoutMembers::Optional);
}

// Call once per tile, since each call adds another click handler. The members are bound first
// because the lines below read them.
UiHerosItem* UiHerosItem::Setup(int heroId) {
  EnsureBound();
  heroId_ = heroId;
  // Taken before UpdateVisual paints over it: once the tile has the selected colour, its own
  // colour could not be read back.
  if (auto* back = backImage.get()) defaultColor = back->color;
  UpdateVisual();
  if (auto* b = button.get()) b->onClick.Subscribe([this] { OnClick(); });
  return this;
}

void UiHerosItem::UpdateVisual() {
  auto* face = heroImage.get();
  auto* body = bodyImage.get();
  // A hero not owned shows neither face nor body, and its background keeps the colour it has.
  if (!Profile::HasHero(heroId_)) {
    if (face) face->object().SetActive(false);
    if (body) body->object().SetActive(false);
    return;
  }
  if (auto* back = backImage.get()) {
    platform::Color c = heroId_ == Profile::Hero() ? kSelectedColor : defaultColor;
    // Opaque whatever alpha the layout or the selected colour carries.
    c.a = 1;
    back->color = c;
  }
  const HerosConfig::Hero* visual = Factory::Heros::GetVisual(heroId_);
  // The face sits on the hero's body colour, as it does on the road.
  if (body) {
    if (visual) body->color = visual->color;
    body->object().SetActive(true);
  }
  if (!face) return;
  // Without a visual or a texture the face keeps the sprite it already has and is still shown.
  if (visual)
    if (auto texture = visual->Sprite()) face->sprite = platform::ui::MakeSprite(texture);
  face->object().SetActive(true);
}

void UiHerosItem::OnClick() {
  // Tapping the current hero or a locked one does nothing. Purchase relies on this path too, so it
  // must add the hero to the profile before calling here.
  if (heroId_ == Profile::Hero() || !Profile::HasHero(heroId_)) return;
  PlayInfo::heroId = heroId_;
  // The profile has to change before the repaint below, because UpdateVisual compares each tile
  // with Profile::Hero().
  Profile::SetHero(heroId_);
  if (PlayGround* ground = PlayGround::instance.get()) ground->ResetHero();
  // Repaints the whole row of siblings, so the tile selected before loses its highlight as this
  // one gains it. Inactive children, such as the hidden prefab, are skipped.
  if (platform::Transform* parent = transform().parent())
    for (platform::Transform* child : parent->children())
      if (auto* item = child->object().GetComponent<UiHerosItem>(); item && item->heroId_ >= 0 && child->object().activeSelf())
        item->UpdateVisual();
}

// --- the popup ---------------------------------------------------------------

void Popup_Heros::DeclareMembers(tessaro::LayoutMembers& m) {
  m.Bind("title", title);
  m.Bind("priceText", priceText);
  m.Bind("nextButton", nextButton);
  m.Bind("prevButton", prevButton);
  m.Bind("unlockButton", unlockButton);
  m.Bind("adButton", adButton);
  m.Bind("itemPrefab", itemPrefab);
  m.Bind("unlockByGems", unlockByGems);
  m.Bind("unlockInChests", unlockInChests);
  m.Bind("closeButton", closeButton, tessaro::LayoutMembers::Optional);
  m.Bind("gemsLabel", gemsLabel, tessaro::LayoutMembers::Optional);
  m.Value("columns", columns);
  m.Value("spacing", spacing);
}

int Popup_Heros::SetIndex() { return tessaro::PlayerPrefsEx::GetInt(kSetIndexKey, 0); }
void Popup_Heros::SetSetIndex(int index) { tessaro::PlayerPrefsEx::SetInt(kSetIndexKey, index); }

// A price is missing when the index has no entry or the entry is negative. Zero is a real price:
// with prices {0, 500, -1}, set 0 costs nothing, set 1 costs 500 and sets 2 and 3 are not for
// sale.
std::optional<int> Popup_Heros::PriceOf(int setIndex) {
  const auto& prices = Config::Shop().herosPrices;
  if (setIndex < 0 || setIndex >= static_cast<int>(prices.size()) || prices[setIndex] < 0) return std::nullopt;
  return prices[setIndex];
}

std::optional<int> Popup_Heros::Price() { return PriceOf(SetIndex()); }

void Popup_Heros::Start() {
  GameState::Start();
  DisplayHeros();
  if (auto* b = nextButton.get())
    b->onClick.Subscribe([this] {
      // The index is read afresh at each press. With 4 sets, index 3 is the last: 3 + 1 < 4 fails
      // and the page stays.
      if (SetIndex() + 1 < SetCount()) {
        SetSetIndex(SetIndex() + 1);
        DisplayHeros();
      }
    });
  if (auto* b = prevButton.get())
    b->onClick.Subscribe([this] {
      if (SetIndex() > 0) {
        SetSetIndex(SetIndex() - 1);
        DisplayHeros();
      }
    });
  if (auto* b = unlockButton.get()) b->onClick.Subscribe([this] { Purchase(); });
  if (auto* b = adButton.get()) {
    // The ad button appears only when the ad place is configured with a reward above zero; the
    // amount shown and paid is kAdGems.
    b->object().SetActive(Config::AdPlaces().rewardClaim.reward > 0);
    if (auto* label = b->object().GetComponentInChildren<platform::ui::Text>(true))
      label->SetText("+" + std::to_string(kAdGems));
    b->onClick.Subscribe([this] { WatchAdForGems(); });
  }
  if (auto* b = closeButton.get()) b->onClick.Subscribe([this] { Back(); });
  tessaro::UiShowHide::ShowAll(transform());
}

void Popup_Heros::Back() { tessaro::GameManager::ClosePopup(this); }

// Leaves out tiles whose object is gone, so callers get no null pointers. The pointers are for
// immediate use, as the next DisplayHeros replaces the tiles.
std::vector<UiHerosItem*> Popup_Heros::Items() const {
  std::vector<UiHerosItem*> shown;
  for (const auto& item : items_)
    if (UiHerosItem* i = item.get()) shown.push_back(i);
  return shown;
}

// Rebuilds the page from the stored index: clears the old tiles, clones the prefab for each hero,
// then sets the texts and buttons. It is used both for the first display and after each page turn.
void Popup_Heros::DisplayHeros() {
  UiHerosItem* prefab = itemPrefab.get();
  if (prefab) {
    // The prefab serves as a template and stays hidden; each clone is switched on once it is set
    // up.
    prefab->object().SetActive(false);
    if (platform::Transform* parent = prefab->transform().parent())
      for (platform::Transform* child : std::vector<platform::Transform*>(parent->children()))
        if (&child->object() != &prefab->object()) world().Destroy(&child->object());
  }
  items_.clear();
  const int count = SetCount();
  // The stored index may be past the end if there are now fewer sets: 5 stored with 3 sets becomes
  // 2. The inner max keeps the upper bound at 0 when there are no sets, as clamp needs low <=
  // high.
  int index = std::clamp(SetIndex(), 0, std::max(0, count - 1));
  // Written back before Price() is called below, since that reads the stored index and not this
  // local one.
  SetSetIndex(index);
  const HerosConfig* set = SetAt(index);
  if (prefab && set) {
    platform::Transform* parent = prefab->transform().parent();
    const auto* place = platform::ui::RectOf(prefab->object());
    const int shown = std::min<int>(static_cast<int>(set->heros.size()), HerosConfig::kSetSize);
    // At least one column, as perRow is a divisor below.
    const int perRow = std::max(1, columns);
    for (int i = 0; i < shown; ++i) {
      platform::Object* copy = platform::CloneObject(prefab->object(), parent);
      auto* item = copy ? copy->GetComponent<UiHerosItem>() : nullptr;
      if (!item) continue;
      if (auto* rect = platform::ui::RectOf(*copy); rect && place)
        rect->SetAnchoredPosition(place->anchoredPosition() +
                                  platform::Vec2{spacing.x * float(i % perRow), -spacing.y * float(i / perRow)});
      // Hero ids run on across sets, kSetSize to a set: tile 3 of set 2 is hero 2 * kSetSize + 3.
      // A set with fewer heroes still takes up a full block of ids.
      item->Setup(index * HerosConfig::kSetSize + i);
      copy->SetActive(true);
      items_.emplace_back(item);
    }
  }
  const bool byGems = set && set->unlockType == HerosConfig::ByGem;
  SetShown(unlockByGems.get(), byGems);
  SetShown(unlockInChests.get(), set && set->unlockType == HerosConfig::FromChest);
  if (auto* t = title.get()) t->SetText(set ? set->title : "");
  if (auto* p = priceText.get()) {
    const auto price = Price();
    p->SetText(price ? std::to_string(*price) : "-");
  }
  if (auto* b = nextButton.get()) b->SetInteractable(index < count - 1);
  if (auto* b = prevButton.get()) b->SetInteractable(index > 0);
  UpdateUnlockButton();
}

// Rebuilds locked_ from the tiles on show and enables the button if there is a locked hero, a
// price and enough gems. Call it after anything that changes the tiles, the owned heroes or the
// gems.
void Popup_Heros::UpdateUnlockButton() {
  locked_.clear();
  for (UiHerosItem* item : Items())
    if (item->object().activeSelf() && !Profile::HasHero(item->HeroId())) locked_.push_back(item->HeroId());
  const auto price = Price();
  const bool canBuy = !locked_.empty() && price && infrastructure::Profile::Gems() >= *price;
  if (auto* b = unlockButton.get()) b->SetInteractable(canBuy);
  if (auto* g = gemsLabel.get()) g->SetText(std::to_string(infrastructure::Profile::Gems()));
}

void Popup_Heros::Purchase() {
  // Refreshes locked_ first, so the draw works on what the profile holds now.
  UpdateUnlockButton();
  const auto price = Price();
  if (!price) {
    kPopupHerosLog.Warning("set {} has no price: not for sale", SetIndex());
    return;
  }
  // The gems go only for a hero to give.
  if (locked_.empty()) return;
  // The last check that can stop the sale; from here on the gems are spent and a hero must be
  // given.
  if (!infrastructure::Profile::SpendGems(*price, "heroPopUp", "hero")) return;
  const int last = static_cast<int>(locked_.size()) - 1;
  // With 3 locked heroes last is 2, the draw is Range(0, 3) and the clamp holds the result within
  // 0..2.
  const int hero = locked_[std::clamp(platform::Rng().Range(0, last + 1), 0, last)];
  Profile::AddHero(hero);
  // Selects the new hero as a tap would, which also reveals its face on the tile.
  for (UiHerosItem* item : Items())
    if (item->HeroId() == hero) item->OnClick();
  UpdateUnlockButton();
  infrastructure::Profile::Save();
  if (auto* popup = tessaro::GameManager::OpenPopup<Popup_Rewards>()) popup->Setup(0, hero, 0);
}

void Popup_Heros::WatchAdForGems() {
  // One ad at a time: the flag stays set until the ad's callback clears it.
  if (adPending_) return;
  adPending_ = true;
  if (auto* b = adButton.get()) b->SetInteractable(false);
  // A reference rather than a bare this, because the popup may be closed before the ad ends; get()
  // then gives null.
  platform::Ref<Popup_Heros> self(this);
  Ad::ShowRewarded(&Config::AdPlaces().rewardClaim, [self](bool rewarded) {
    // Paid whether or not the popup is still open: the player watched it.
    if (rewarded) {
      infrastructure::Profile::EarnGems(kAdGems, "shop", "rewarded");
      infrastructure::Profile::Save();
    }
    Popup_Heros* popup = self.get();
    if (!popup) return;
    popup->adPending_ = false;
    if (auto* b = popup->adButton.get()) b->SetInteractable(true);
    if (rewarded) popup->UpdateUnlockButton();
  });
}

}  // namespace brisk
