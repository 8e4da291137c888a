// The collection screens through the screen manager over the shipped
// content (a gem set, ids 0-8, and a chest set, ids 9-17): the chest room's
// keys, rolls and way out, the single chest, the heroes popup's pages,
// selection and purchase, the two ads and the key indicator.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/screens/game_manager.h"
#include "framework/storage/player_prefs_ex.h"
#include "game/gameplay/play_ground.h"
#include "game/model/config.h"
#include "game/model/factory.h"
#include "game/model/play_info.h"
#include "game/model/profile.h"
#include "game/screens/heroes.h"
#include "game/screens/main_links.h"
#include "infrastructure/ad/ad.h"
#include "infrastructure/profile/profile.h"
#include "framework/screens/popup_confirm.h"
#include "game/gameplay/mesh_shape.h"
#include "platform/resources/resources.h"
#include "tests/game/screens/level_loop_fixture.h"

namespace brisk {
namespace {

using tessaro::GameManager;

// Gives the tests shortcuts for what a player does on the collection screens. Much of what they
// check is static state shared by the screens (the profile, the play state, the configuration and
// the hero in the playground), so a change made through a helper shows in the popups that are
// opened later.
class HeroesTest : public testing::LevelLoopTest {
 protected:
  HeroesTest() {
    // Answers a rewarded ad as soon as it is requested. The flag is read at each request, so a
    // test can let one ad succeed and the next one fail.
    onRewarded = [this](const Call& call) {
      if (adAnswers) call.Succeed(true);
      else call.Fail("no_fill");
    };
  }

  // The main screen at level 3 with `keys` held; three or more open the room.
  State_Main* Menu(int keys) {
    State_Main* main = OpenMain({3, 1, 0, keys});
    Frames(2);
    return main;
  }
  Popup_OpenChest* Room() { return dynamic_cast<Popup_OpenChest*>(GameManager::CurrentPopup()); }
  // Opens the next unopened chest with the player's tap, and closes the reward it shows.
  void OpenNextChest(Popup_OpenChest& room) {
    for (const auto& chest : room.chests())
      if (UiChestItem* c = chest.get(); c && !c->opened()) {
        c->button->onClick.Raise();
        break;
      }
    Frames(1);
    CloseRewards();
  }
  // Stops at the first popup of another kind, so the chest room underneath stays open.
  void CloseRewards() {
    while (auto* rewards = dynamic_cast<Popup_Rewards*>(GameManager::CurrentPopup())) GameManager::ClosePopup(rewards);
    Frames(1);
  }
  // Counts from the start of the test; to judge a single step, take the difference from a count
  // made before it.
  int Asked(const std::string& placement) const {
    return int(std::count_if(provider_->calls.begin(), provider_->calls.end(),
                             [&](const Call& c) { return c.placement == placement; }));
  }
  // The selection is held both in the profile and in the play state, and the two must agree. The
  // hero already standing in the playground is not rebuilt by this.
  static void Own(std::vector<int> heros, int selected) {
    Profile::Data().heros = std::move(heros);
    Profile::SetHero(selected);
    PlayInfo::heroId = selected;
  }
  // Spends the whole balance before earning, so the result is exactly `gems` whatever was held.
  static void SetGems(int gems) {
    infrastructure::Profile::SpendGems(infrastructure::Profile::Gems(), "test", "reset");
    infrastructure::Profile::EarnGems(gems, "test", "set");
  }
  // The index is set before the press because the popup takes its page from it when it opens.
  // Gives null when the main screen is not the current state.
  Popup_Heros* OpenHeroes(int setIndex) {
    Popup_Heros::SetSetIndex(setIndex);
    auto* main = dynamic_cast<State_Main*>(GameManager::CurrentState());
    if (!main || !main->herosButton) return nullptr;
    main->herosButton->onClick.Raise();
    Frames(2);
    return dynamic_cast<Popup_Heros*>(GameManager::CurrentPopup());
  }
  // Null means that the page shown has no slot for that hero, which some tests expect.
  static UiHerosItem* ItemOf(Popup_Heros& popup, int heroId) {
    for (UiHerosItem* item : popup.Items())
      if (item->HeroId() == heroId) return item;
    return nullptr;
  }
  // Gives a default colour when there is no hero or no body, so a test need not check the pointers
  // first.
  static platform::Color BodyOfTheHeroInPlay() {
    Hero* hero = PlayGround::hero.get();
    auto* body = hero ? hero->Body() : nullptr;
    return body ? body->color : platform::Color{};
  }

  // Set to false to make the next rewarded ad fail as unavailable.
  bool adAnswers = true;
};

// --- the chest room ---------------------------------------------------------

struct LeaveCase {
  const char* name;
  int keyAds;  // key ads watched, each after the keys held were spent
  // Three keys to begin with and three more per ad, so 3, 6 or 9.
  int opened;
  // Whether leaving asks for the "reward_loseit" ad: it does after three chests, but not after six
  // or nine.
  bool loseIt;
  // The continue button replaces the key ad once all nine chests are open.
  bool continueShown;
};

class ChestRoomLeaving : public HeroesTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ChestRoomLeaving, KeysKeepThePlayerInAndFewChestsEndOnTheLoseItInterstitial) {
  const LeaveCase& c = GetParam();
  ASSERT_NE(Menu(3), nullptr);
  Popup_OpenChest* room = Room();
  ASSERT_NE(room, nullptr) << "three keys open the chest room from the menu";
  ASSERT_EQ(room->chests().size(), 9u);
  EXPECT_FALSE(room->adButton->object().activeSelf());
  EXPECT_FALSE(room->backButton->object().activeSelf());

  // Spends one key and leaves two, so both ways out tried next must be refused.
  OpenNextChest(*room);
  room->noButton->onClick.Raise();
  engine().input().Push({platform::InputEvent::Type::Back});
  Frames(2);
  EXPECT_EQ(Room(), room) << "keys are left: neither no nor back lets the player out";

  // One more round than there are ads: each round spends every key held, then watches an ad unless
  // it is the last. With one ad, the first round opens chests 2 and 3, the ad gives three keys,
  // and the second round opens chests 4 to 6.
  for (int ad = 0; ad <= c.keyAds; ++ad) {
    while (Profile::Keys() > 0) OpenNextChest(*room);
    if (ad == c.keyAds) break;
    ASSERT_TRUE(room->adButton->object().activeSelf()) << "with the keys spent the key ad is offered";
    room->adButton->onClick.Raise();
    Frames(1);
    EXPECT_EQ(Profile::Keys(), 3);
    // The ad is offered only while no key is held, so it goes away as soon as it has paid.
    EXPECT_FALSE(room->adButton->object().activeSelf());
  }
  EXPECT_EQ(room->openedCount, c.opened);
  EXPECT_EQ(UiChestItem::TotalOpened(), c.opened);
  // With all nine open there is nothing left to spend keys on, so the ad is no longer offered.
  EXPECT_EQ(room->adButton->object().activeSelf(), c.opened < 9);
  EXPECT_EQ(room->backButton->object().activeSelf(), c.continueShown);

  // Taken before the exit, so that only a request made by leaving is counted.
  const int before = Asked("reward_loseit");
  (c.continueShown ? room->backButton : room->noButton)->onClick.Raise();
  room->noButton->onClick.Raise();  // a second tap while it closes changes nothing
  Frames(2);
  EXPECT_EQ(Room(), nullptr);
  EXPECT_EQ(Asked("reward_loseit") - before, c.loseIt ? 1 : 0);
  EXPECT_EQ(Asked("reward_claim"), c.keyAds);
}

INSTANTIATE_TEST_SUITE_P(Chests, ChestRoomLeaving,
                         ::testing::Values(LeaveCase{"ThreeChestsShowTheInterstitial", 0, 3, true, false},
                                           LeaveCase{"SixChestsDoNot", 1, 6, false, false},
                                           LeaveCase{"NineChestsLeaveByContinue", 2, 9, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroesTest, AChestPressedWithoutKeysDoesNothingAndDoesNotCount) {
  ASSERT_NE(Menu(0), nullptr);
  EXPECT_EQ(Room(), nullptr) << "no keys, no room";
  // The menu does not open the room without keys, so the test opens it itself.
  auto* room = GameManager::OpenPopup<Popup_OpenChest>();
  ASSERT_NE(room, nullptr);
  Frames(2);
  const int gems = infrastructure::Profile::Gems();
  UiChestItem* chest = room->chests().front().get();
  ASSERT_NE(chest, nullptr);
  chest->button->onClick.Raise();
  Frames(2);
  EXPECT_FALSE(chest->opened());
  EXPECT_TRUE(chest->button->IsInteractable());
  EXPECT_EQ(room->openedCount, 0);
  EXPECT_EQ(UiChestItem::TotalOpened(), 0);
  EXPECT_EQ(infrastructure::Profile::Gems(), gems);
  EXPECT_EQ(GameManager::CurrentPopup(), room) << "no reward popup";
  EXPECT_EQ(log_.Count("[Sound] Sounds/UnlockChest"), 0);
}

struct SecondChestCase {
  const char* name;
  // When false, the player owns all of 9 to 17 and the hero that is due has no candidate.
  bool chestHeroLeft;
};

class SecondChestEver : public HeroesTest, public ::testing::WithParamInterface<SecondChestCase> {};

TEST_P(SecondChestEver, GivesALockedChestHeroEvenAtChanceZeroAndLeavesTheConfigurationAlone) {
  const SecondChestCase& c = GetParam();
  ASSERT_NE(Menu(0), nullptr);
  // A reference into the live configuration, so the change takes effect at once and the checks at
  // the end see any write made to it.
  model::Reward& configured = Config::Rewards().chests;
  configured.chanceHero = {0, 0, 0};
  // Hero 0 belongs to the gem set. With the nine chest heroes added the list has 10 entries, the
  // size expected below when nothing is given.
  std::vector<int> owned{0};
  if (!c.chestHeroLeft)
    for (int id = 9; id < 18; ++id) owned.push_back(id);
  Own(owned, 0);
  // One chest already counted makes the next one the second ever, which is the one that brings a
  // hero in spite of chance 0.
  UiChestItem::SetTotalOpened(1);
  ASSERT_NE(Menu(3), nullptr);
  Popup_OpenChest* room = Room();
  ASSERT_NE(room, nullptr);
  const int gems = infrastructure::Profile::Gems();
  // Kept only to compare addresses after the chest has opened.
  Hero* heroBefore = PlayGround::hero.get();

  // Any chest would do: what makes it the second is the running count and not its place in the
  // room.
  room->chests()[4]->button->onClick.Raise();
  Frames(1);
  EXPECT_EQ(UiChestItem::TotalOpened(), 2);
  EXPECT_EQ(Profile::Keys(), 2);
  auto* rewards = dynamic_cast<Popup_Rewards*>(GameManager::CurrentPopup());
  ASSERT_NE(rewards, nullptr);
  EXPECT_GE(infrastructure::Profile::Gems(), gems + 20) << "the shipped chest always pays 20 to 80 gems";
  const int hero = Profile::Hero();
  if (c.chestHeroLeft) {
    EXPECT_GE(hero, 9);
    EXPECT_LT(hero, 18);
    EXPECT_TRUE(Profile::HasHero(hero));
    EXPECT_EQ(PlayInfo::heroId, hero);
    EXPECT_NE(PlayGround::hero.get(), heroBefore) << "the new hero is built in the playground at once";
    EXPECT_EQ(BodyOfTheHeroInPlay(), Factory::Heros::GetVisual(hero)->color);
    EXPECT_TRUE(rewards->heroContent->activeSelf());
  } else {
    EXPECT_EQ(hero, 0) << "nothing left to give: the selection stays";
    EXPECT_EQ(Profile::Data().heros.size(), 10u);
    EXPECT_FALSE(rewards->heroContent->activeSelf());
  }
  EXPECT_EQ(log_.Count("[Sound] Sounds/UnlockChest"), 1);

  // The overrides went on a copy: the configured record is as it was, the
  // next chest of this run rolls at 50, and a save keeps the configured 0.
  EXPECT_EQ(configured.chanceHero, (model::Int3{0, 0, 0}));
  // Asks what a third chest would roll, now that one has been opened in this run.
  EXPECT_EQ(ChestRolls::Next(3).chanceHero.x, ChestRolls::kLaterHeroChance);
  EXPECT_EQ(ChestRolls::Next(3).chanceGems, configured.chanceGems);
  // Goes through the JSON form, so an override that had leaked into the saved configuration would
  // show here.
  EXPECT_EQ(platform::Json(Config::DynamicData())["rewards"]["chests"]["chanceHero"]["x"], 0);
}

INSTANTIATE_TEST_SUITE_P(Chests, SecondChestEver,
                         ::testing::Values(SecondChestCase{"WithAChestHeroLeft", true},
                                           SecondChestCase{"WithNoneLeft", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A chest's key and the count of chests opened go into the same saved
// record at once: nothing between two files for a kill to part (which kept
// the key spent and the count behind, so the second chest's hero could come
// twice).
TEST_F(HeroesTest, AChestSavesItsCountWithTheKeyItSpendsInOneRecord) {
  ASSERT_NE(Menu(0), nullptr);
  UiChestItem::SetTotalOpened(1);
  // Stores the count of 1 first, so the 2 read back below can only have been written by the chest.
  infrastructure::Profile::Save();
  ASSERT_NE(Menu(3), nullptr);
  Popup_OpenChest* room = Room();
  ASSERT_NE(room, nullptr);
  room->chests()[0]->button->onClick.Raise();
  // What a start now would read, before the frame ends (and the preferences are written).
  const auto& type = infrastructure::Profile::GetDataType();
  const auto blank = type.create();  // what comes back when nothing was stored
  // Loads into a separate object, which leaves the live profile untouched and shows only what has
  // reached the store.
  auto saved = type.load(infrastructure::Profile::kStoreKey, *blank);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(static_cast<int>(saved->keys), 2);
  // The count is kept as text in the record's list of keys and values, hence the comparison with
  // "2". The string stays empty when the key is missing.
  std::string count;
  for (const auto& kv : saved->values)
    if (kv.k == UiChestItem::kTotalOpenedKey) count = kv.v;
  EXPECT_EQ(count, "2") << "the count is saved with the key it spent";
  Frames(1);
  EXPECT_EQ(UiChestItem::TotalOpened(), 2);
}

// A count the preferences kept from an earlier version still counts.
TEST_F(HeroesTest, AChestCountKeptInThePreferencesStillCounts) {
  ASSERT_NE(Menu(0), nullptr);
  tessaro::PlayerPrefsEx::SetInt(UiChestItem::kTotalOpenedKey, 4);
  EXPECT_EQ(UiChestItem::TotalOpened(), 4);
  // The new count must win over the 4 kept in the preferences.
  UiChestItem::SetTotalOpened(5);
  EXPECT_EQ(UiChestItem::TotalOpened(), 5);
}

TEST_F(HeroesTest, TheFirstChestOfARunRollsTheConfiguredChanceAndLaterOnes50) {
  ASSERT_NE(Menu(0), nullptr);
  Config::Rewards().chests.chanceHero = {7, 0, 0};
  // Makes the next chest the sixth, well away from the second one, which has a rule of its own.
  UiChestItem::SetTotalOpened(5);
  EXPECT_FALSE(ChestRolls::RolledThisRun());
  EXPECT_EQ(ChestRolls::Next(6).chanceHero.x, 7);
  ASSERT_NE(Menu(3), nullptr);
  ASSERT_NE(Room(), nullptr);
  OpenNextChest(*Room());
  EXPECT_TRUE(ChestRolls::RolledThisRun());
  // One chest of this run has been opened, so 50 applies; the configured 7 must still be there
  // afterwards.
  EXPECT_EQ(ChestRolls::Next(7).chanceHero.x, 50);
  EXPECT_EQ(Config::Rewards().chests.chanceHero.x, 7);
}

// Three keys are added and the sum is held to three: 1 + 3 = 4 and 2 + 3 = 5 are both stored as 3.
struct KeyAdCase {
  const char* name;
  int keysBefore;
  bool rewarded;
  int keysAfter;
};

class KeyAd : public HeroesTest, public ::testing::WithParamInterface<KeyAdCase> {};

TEST_P(KeyAd, AddsThreeKeysStoredAtThreeAtMost) {
  const KeyAdCase& c = GetParam();
  adAnswers = c.rewarded;
  ASSERT_NE(Menu(0), nullptr);
  auto* room = GameManager::OpenPopup<Popup_OpenChest>();
  ASSERT_NE(room, nullptr);
  Frames(2);
  Profile::SetKeys(c.keysBefore);
  // Called directly, because the room hides the ad button while keys are held, as two of the cases
  // have it.
  room->WatchAdForKeys();
  Frames(1);
  if (!c.rewarded) {
    // The "no AD" notice stands over the room until the player closes it.
    auto* notice = dynamic_cast<tessaro::Popup_Confirm*>(GameManager::CurrentPopup());
    ASSERT_NE(notice, nullptr);
    notice->Close(true);
    Frames(1);
  }
  EXPECT_EQ(Profile::Keys(), c.keysAfter);
  EXPECT_TRUE(room->adButton->IsInteractable()) << "the button is usable again";
  // The failed ad was requested too, so the count is one in all four cases.
  EXPECT_EQ(Asked("reward_claim"), 1);
}

INSTANTIATE_TEST_SUITE_P(Chests, KeyAd,
                         ::testing::Values(KeyAdCase{"FromNoneToThree", 0, true, 3},
                                           KeyAdCase{"OneHeldStillThree", 1, true, 3},
                                           KeyAdCase{"TwoHeldStillThree", 2, true, 3},
                                           KeyAdCase{"UnavailableChangesNothing", 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroesTest, TheSingleChestClosesItselfASecondLaterAndLeavesTheRewardOnTop) {
  ASSERT_NE(Menu(0), nullptr);
  auto* chest = GameManager::OpenPopup<Popup_Chest>();
  ASSERT_NE(chest, nullptr);
  model::Reward reward;
  // Only the gems are set, with equal bounds, so the chest pays exactly 40.
  reward.chanceGems = {100, 40, 40};
  chest->Setup(reward, "daily");
  Frames(2);
  const int gems = infrastructure::Profile::Gems();
  const int opened = UiChestItem::TotalOpened();
  // Two presses in the same frame: the second must find the chest already opened and pay nothing.
  chest->button->onClick.Raise();
  chest->button->onClick.Raise();
  Frames(1);
  EXPECT_EQ(infrastructure::Profile::Gems(), gems + 40) << "paid once";
  EXPECT_EQ(UiChestItem::TotalOpened(), opened) << "only the room's chests count";
  auto* rewards = dynamic_cast<Popup_Rewards*>(GameManager::CurrentPopup());
  ASSERT_NE(rewards, nullptr);
  EXPECT_EQ(rewards->gemsLabel->text(), "+40");
  // Longer than the second after which the chest closes itself, while it lies under the reward
  // popup.
  Frames(70);
  EXPECT_EQ(GameManager::CurrentPopup(), rewards) << "the reward popup on top stays";
  // The old pointer is only compared and not dereferenced, since the chest may be gone by now.
  for (auto* popup : GameManager::StateStack()) EXPECT_NE(dynamic_cast<Popup_Chest*>(popup), chest);
  EXPECT_EQ(dynamic_cast<Popup_Chest*>(GameManager::CurrentPopup()), nullptr);
  GameManager::ClosePopup(rewards);
  Frames(1);
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr) << "the chest closed itself";
}

// --- the heroes popup -------------------------------------------------------------

TEST_F(HeroesTest, SelectingAnOwnedHeroTurnsItsSlotYellowAndThePreviousOneBack) {
  ASSERT_NE(Menu(0), nullptr);
  Own({0, 1}, 0);
  // Opens the main screen again, so that it starts from the ownership set just above.
  ASSERT_NE(Menu(0), nullptr);
  Popup_Heros* popup = OpenHeroes(0);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->Items().size(), 9u);
  UiHerosItem* first = ItemOf(*popup, 0);
  UiHerosItem* second = ItemOf(*popup, 1);
  UiHerosItem* locked = ItemOf(*popup, 2);
  ASSERT_TRUE(first && second && locked);
  const platform::Color back = locked->backImage->color;
  // The expected back of an owned slot is the locked slot's colour with only the alpha raised to
  // 1.
  platform::Color opaqueBack = back;
  opaqueBack.a = 1;
  EXPECT_EQ(first->backImage->color, UiHerosItem::kSelectedColor);
  EXPECT_EQ(second->backImage->color, opaqueBack) << "owned: the default back, made opaque";
  EXPECT_LT(back.a, 1.f) << "locked: the layout's see-through back";
  EXPECT_TRUE(second->heroImage->object().activeSelf());
  EXPECT_FALSE(locked->heroImage->object().activeSelf());
  EXPECT_NE(first->backImage.get(), second->backImage.get()) << "each copy has its own parts";

  // No frame is stepped before the checks, so both slots, the selection and the hero in play must
  // change within the press itself.
  second->button->onClick.Raise();
  EXPECT_EQ(second->backImage->color, UiHerosItem::kSelectedColor);
  EXPECT_EQ(first->backImage->color, opaqueBack);
  EXPECT_EQ(Profile::Hero(), 1);
  EXPECT_EQ(PlayInfo::heroId, 1);
  EXPECT_EQ(BodyOfTheHeroInPlay(), Factory::Heros::GetVisual(1)->color) << "the menu shows the new hero at once";

  locked->button->onClick.Raise();
  EXPECT_EQ(Profile::Hero(), 1) << "a locked hero can't be chosen";
  EXPECT_EQ(locked->backImage->color, back);
}

TEST_F(HeroesTest, PagesStepThroughTheSetsAndTheIndexIsKept) {
  ASSERT_NE(Menu(0), nullptr);
  // There are two sets, so the highest valid index is 1 and 7 is brought down to it.
  Popup_Heros* popup = OpenHeroes(7);  // past the end: clamped
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Popup_Heros::SetIndex(), 1);
  EXPECT_EQ(popup->title->text(), "Treasures");
  EXPECT_TRUE(popup->unlockInChests->activeSelf());
  EXPECT_FALSE(popup->unlockByGems->activeSelf());
  EXPECT_FALSE(popup->nextButton->IsInteractable());
  EXPECT_EQ(ItemOf(*popup, 9)->HeroId(), 9);
  popup->prevButton->onClick.Raise();
  // A frame is stepped before counting, so that the items of the page just left are gone from the
  // list.
  Frames(1);
  EXPECT_EQ(Popup_Heros::SetIndex(), 0);
  EXPECT_EQ(popup->title->text(), "Runners");
  EXPECT_TRUE(popup->unlockByGems->activeSelf());
  EXPECT_EQ(popup->priceText->text(), "500");
  EXPECT_EQ(popup->Items().size(), 9u) << "the previous page's items went";
  EXPECT_NE(ItemOf(*popup, 0), nullptr);
  EXPECT_EQ(ItemOf(*popup, 9), nullptr);
  // Already on the first page, so a further step back must leave the index at 0 instead of making
  // it negative.
  popup->prevButton->onClick.Raise();
  EXPECT_EQ(Popup_Heros::SetIndex(), 0);
}

// A purchase needs three things: a price for the set, a locked hero in it and enough gems. A case
// that is refused lacks exactly one of them.
struct PurchaseCase {
  const char* name;
  int gemsShort;          // gems below the price (negative: above)
  bool allOwned;          // every hero of the set owned already
  int prices;             // entries of the shop's price list
  bool bought;
};

class HeroPurchase : public HeroesTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(HeroPurchase, SpendsThePriceOnlyForAHeroToGive) {
  const PurchaseCase& c = GetParam();
  ASSERT_NE(Menu(0), nullptr);
  std::vector<int> owned{0};
  if (c.allOwned) owned = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  Own(owned, 0);
  auto& prices = Config::Shop().herosPrices;
  prices = {500, 1000};
  // A count of 2 keeps both prices and 0 empties the list, so that the set has no price at all.
  prices.resize(c.prices);
  const int price = 500;
  // A shortage of 0 gives 500 gems, 1 gives 499, and -1000 gives 1500.
  SetGems(price - c.gemsShort);
  Popup_Heros* popup = OpenHeroes(0);
  ASSERT_NE(popup, nullptr);
  const bool forSale = c.prices > 0;
  EXPECT_EQ(popup->priceText->text(), forSale ? "500" : "-");
  EXPECT_EQ(popup->unlockButton->IsInteractable(), c.bought);
  // Read after the popup has opened, so the comparison covers the purchase alone.
  const int gems = infrastructure::Profile::Gems();

  popup->Purchase();  // as a tap would, whatever the button's state
  Frames(1);
  if (!c.bought) {
    EXPECT_EQ(infrastructure::Profile::Gems(), gems) << "no gems spent";
    EXPECT_EQ(Profile::Data().heros, owned);
    EXPECT_EQ(GameManager::CurrentPopup(), popup);
    return;
  }
  EXPECT_EQ(infrastructure::Profile::Gems(), gems - price);
  ASSERT_EQ(Profile::Data().heros.size(), 2u);
  const int hero = Profile::Data().heros.back();
  // Hero 0 was owned already, so the new one must be one of the other eight in the set, 1 to 8.
  EXPECT_GE(hero, 1);
  EXPECT_LE(hero, 8);
  EXPECT_EQ(Profile::Hero(), hero) << "the bought hero is chosen";
  EXPECT_EQ(ItemOf(*popup, hero)->backImage->color, UiHerosItem::kSelectedColor);
  // The case that buys holds exactly 500 gems, so nothing is left for a second hero.
  EXPECT_FALSE(popup->unlockButton->IsInteractable()) << "the rest is out of reach now";
  auto* rewards = dynamic_cast<Popup_Rewards*>(GameManager::CurrentPopup());
  ASSERT_NE(rewards, nullptr);
  EXPECT_TRUE(rewards->heroContent->activeSelf());
  EXPECT_FALSE(rewards->gemsContent->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Heroes, HeroPurchase,
                         ::testing::Values(PurchaseCase{"ExactlyThePrice", 0, false, 2, true},
                                           PurchaseCase{"OneGemShort", 1, false, 2, false},
                                           PurchaseCase{"NoLockedHeroLeftKeepsTheGems", -1000, true, 2, false},
                                           PurchaseCase{"NoPriceForTheSetIsNotForSale", -1000, false, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroesTest, AShopWithFewerPricesThanSetsShowsTheLaterSetNotForSale) {
  ASSERT_NE(Menu(0), nullptr);
  // One price for two sets: index 1 lies past the end of the list, so the second set has no price.
  Config::Shop().herosPrices = {500};
  SetGems(5000);
  Popup_Heros* popup = OpenHeroes(1);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(Popup_Heros::Price().has_value());
  EXPECT_EQ(popup->priceText->text(), "-");
  EXPECT_FALSE(popup->unlockButton->IsInteractable());
  // Calls the purchase in spite of the disabled button, since it has to refuse by itself when
  // there is no price.
  popup->Purchase();
  EXPECT_EQ(infrastructure::Profile::Gems(), 5000);
}

TEST_F(HeroesTest, TheGemAdPays500WhateverItsPlacementSaysAndAFailedOneNothing) {
  ASSERT_NE(Menu(0), nullptr);
  Own({0}, 0);
  SetGems(100);
  Popup_Heros* popup = OpenHeroes(0);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->adButton->object().activeSelf());
  EXPECT_EQ(popup->adButton->object().GetComponentInChildren<platform::ui::Text>()->text(), "+500");
  EXPECT_FALSE(popup->unlockButton->IsInteractable());
  popup->adButton->onClick.Raise();
  Frames(1);
  // 100 held plus the 500 shown on the button; that passes the price of 500 and so enables the
  // unlock button.
  EXPECT_EQ(infrastructure::Profile::Gems(), 600);
  EXPECT_TRUE(popup->unlockButton->IsInteractable()) << "now the price is reached";
  EXPECT_TRUE(popup->adButton->IsInteractable());
  adAnswers = false;
  popup->adButton->onClick.Raise();
  Frames(1);
  // The notice about the failed ad is closed if it is on top, and the balance is read only after
  // that.
  if (auto* notice = dynamic_cast<tessaro::Popup_Confirm*>(GameManager::CurrentPopup())) notice->Close(true);
  Frames(1);
  EXPECT_EQ(infrastructure::Profile::Gems(), 600);
  EXPECT_TRUE(popup->adButton->IsInteractable());
  // The ad that failed was asked for as well, so both presses count.
  EXPECT_EQ(Asked("reward_claim"), 2);
}

// --- the key indicator ------------------------------------------------------------------

TEST_F(HeroesTest, TheKeyIndicatorsLightOneKeyPerKeyHeldWithinASecond) {
  // Two keys stay below the three that would open the chest room over the menu.
  State_Main* main = Menu(2);
  ASSERT_NE(main, nullptr);
  auto* view = main->object().GetComponentInChildren<UiKeysView>();
  ASSERT_NE(view, nullptr) << "the menu shows the keys";
  // A key counts as lit when its colour is white; an empty entry counts as unlit.
  auto lit = [view] {
    int n = 0;
    for (const auto& key : view->keys) n += key && key->color == platform::Color::White();
    return n;
  };
  EXPECT_EQ(lit(), 2);
  EXPECT_EQ(view->keys[2]->color, view->disabledKeyColor);
  Profile::SetKeys(1);
  // Setting the keys does not have to redraw the view at once; 62 frames leave room for its next
  // refresh.
  Frames(62);
  EXPECT_EQ(lit(), 1);
}

}  // namespace
}  // namespace brisk

// --- a set of twelve -----------------------------------------------------------------

namespace brisk {
namespace {

// Works on a copy of the shipped content in which the first set holds twelve heroes, three more
// than a page shows. The shipped files are left as they are.
class TwelveHeroSet : public HeroesTest {
 protected:
  TwelveHeroSet() {
    namespace fs = std::filesystem;
    fs::copy(BRISK_SOURCE_DIR "/assets", copy_.path(), fs::copy_options::recursive);
    std::string heros;
    // The face pictures are numbered 1 to 9, so the tenth hero, i = 9, wraps round to Face1.
    for (int i = 0; i < 12; ++i)
      heros += std::string(i ? ", " : "") + R"({"sprite": "Game/Heroes/Faces/Face)" + std::to_string(i % 9 + 1) + R"("})";
    std::ofstream(copy_.path() / "Game/Heroes/Set1.json") << R"({"title": "Twelve", "unlockType": 0, "heros": [)" << heros
                                                          << "]}";
    // Set during construction, before the test body opens the menu over this content.
    assets_ = copy_.path();
  }
  // The copied folder is a member and goes once this body has run. The root must point at the
  // shipped content again by then, and both caches are emptied so that later tests do not get the
  // set of twelve.
  ~TwelveHeroSet() override {
    platform::resources::SetRoot(BRISK_SOURCE_DIR "/assets");
    platform::resources::ClearCache();
    Factory::ClearCaches();
  }

 private:
  testing_support::TempDir copy_;
};

TEST_F(TwelveHeroSet, ShowsNineItems) {
  ASSERT_NE(Menu(0), nullptr);
  Popup_Heros* popup = OpenHeroes(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->title->text(), "Twelve");
  ASSERT_EQ(popup->Items().size(), 9u);
  // Nine slots hold ids 0 to 8; the heroes at positions 9 to 11 of the set get none.
  EXPECT_EQ(popup->Items().back()->HeroId(), 8);
  EXPECT_EQ(ItemOf(*popup, 9), nullptr) << "position 9 would be the next set's first hero";
}

}  // namespace
}  // namespace brisk
