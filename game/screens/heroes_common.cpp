#include <algorithm>

#include "framework/screens/game_manager.h"
#include "framework/storage/player_prefs_ex.h"
#include "game/gameplay/play_ground.h"
#include "game/model/config.h"
#include "game/model/play_info.h"
#include "game/model/profile.h"
#include "game/screens/game_screens.h"
#include "game/screens/heroes.h"
#include "game/screens/main_links.h"
#include "framework/screens/screen_templates.h"
#include "infrastructure/profile/profile.h"
#include "platform/app/per_engine.h"
#include "platform/log/log.h"
#include "platform/resources/component_types.h"
#include "platform/scene/object.h"

namespace brisk {
namespace {

const platform::Logger kHeroesCommonLog{"Heroes"};

struct ChestRun {
  bool rolled = false;
};

}  // namespace

// --- layout-bound items ----------------------------------------------------

void LayoutBoundItem::BindLayout(std::vector<std::string>& problems) {
  if (!layout_.is_object()) layout_ = platform::Json::object();
  tessaro::LayoutMembers members(object(), layout_, problems);
  DeclareMembers(members);
  members.Finish();
  bound_ = true;
}

void LayoutBoundItem::EnsureBound() {
  if (bound_) return;
  std::vector<std::string> problems;
  BindLayout(problems);
  for (const auto& p : problems) kHeroesCommonLog.Warning("\"{}\": {}", object().name(), p);
}

// --- chests ------------------------------------------------------------------

model::Reward ChestRolls::Next(int totalOpened) {
  model::Reward reward = Config::Rewards().chests;
  if (RolledThisRun()) reward.chanceHero.x = kLaterHeroChance;
  // Always passes the roll; which hero is drawn among every locked chest hero.
  if (totalOpened == 2) reward.chanceHero = {100, 9, 18};
  return reward;
}

void ChestRolls::NoteRolled() { platform::PerEngine<ChestRun>().rolled = true; }
bool ChestRolls::RolledThisRun() { return platform::PerEngine<ChestRun>().rolled; }

void PayChest(const Rewards::Result& result, const char* place) {
  infrastructure::Profile::EarnGems(result.gems, place, "chest");
  if (result.hero > 0) {
    Profile::AddHero(result.hero);
    Profile::SetHero(result.hero);
    PlayInfo::heroId = result.hero;
    if (PlayGround* ground = PlayGround::instance.get()) ground->ResetHero();
  }
  infrastructure::Profile::Save();
}

// The count lives in the profile record beside the keys each chest spends,
// so one save writes both: in the preferences, a kill between the two files
// kept the key spent and the count behind, and the second chest's hero could
// come twice. A count the preferences kept from before still counts.
int UiChestItem::TotalOpened() {
  return std::max(infrastructure::Profile::GetInt(kTotalOpenedKey, 0),
                  tessaro::PlayerPrefsEx::GetInt(kTotalOpenedKey, 0));
}
void UiChestItem::SetTotalOpened(int value) { infrastructure::Profile::SetInt(kTotalOpenedKey, value); }

// --- registration --------------------------------------------------------------

void RegisterHeroScreens() {
  using platform::ComponentTypes;
  ComponentTypes::Register<UiHerosItem>("UiHerosItem");
  ComponentTypes::Register<UiChestItem>("UiChestItem");
  ComponentTypes::Register<UiKeysView>("UiKeysView");
  tessaro::RegisterScreenType<Popup_Heros>();
  tessaro::RegisterScreenType<Popup_OpenChest>();
  tessaro::RegisterScreenType<Popup_Chest>();
}

void LinkHeroScreens() {
  MainLinks& links = MainLinks::Get();
  links.openHeroes = [] { tessaro::GameManager::OpenPopup<Popup_Heros>(); };
  links.openChestRoom = [] {
    // Once: a menu reopened under the room (a reload) must not stack another.
    if (!dynamic_cast<Popup_OpenChest*>(tessaro::GameManager::CurrentPopup()))
      tessaro::GameManager::OpenPopup<Popup_OpenChest>();
  };
}

}  // namespace brisk
