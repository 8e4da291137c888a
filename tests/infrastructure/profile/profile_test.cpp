/*
 * Exercises the static Profile on a running test engine: balances and the analytics events they
 * cause, the key-value bag, typed records, saving, sign-in, auto-save and reset. Calls change one
 * shared record, and results are read back through its getters, the local store, the texts caught
 * by FakeSerializer, recorded events and log lines. Work that waits for a serializer's answer or a
 * timer needs Frames() before it can be checked, while Save() and a load without a serializer
 * finish within the call.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <locale>

#include "framework/storage/player_prefs_ex.h"
#include "infrastructure/analytics/analytics_fixture.h"
#include "infrastructure/analytics/events.h"
#include "infrastructure/profile/fake_serializer.h"
#include "infrastructure/profile/profile.h"
#include "infrastructure/profile/profile_auto_save.h"
#include "platform/app/engine.h"

namespace infrastructure {
namespace {

using testing_support::AnalyticsTest;

class ProfileTest : public AnalyticsTest {
 protected:
  // Resource events go out on the analytics second.
  std::vector<platform::Json> SentAfterASecond(const char* name) {
    // Slightly more than one second at 60 frames per second, so the sending tick falls inside the
    // wait.
    Frames(65);
    return Params(name);
  }
  // Counts from the start of the capture, so tests compare it with an earlier total rather than
  // with zero.
  int Saves() const { return log_.Count("[Profile] Saving player profile..."); }
};

TEST_F(ProfileTest, SpendingFailsWithoutChangeWhenTooLargeOrNegative) {
  struct Case {
    int balance;
    int spend;
    bool ok;
    int after;
  };
  // Spending the exact balance is allowed and leaves 0. Spending -5 must be refused, since
  // subtracting it would raise the balance from 10 to 15. Spending 0 succeeds and leaves the
  // balance alone.
  const Case cases[] = {{9, 10, false, 9}, {10, 10, true, 0}, {10, -5, false, 10}, {10, 0, true, 10}};
  int expectedEvents = 0;
  for (const auto& c : cases) {
    Profile::Data().gems = c.balance;
    Profile::Data().coins = c.balance;
    EXPECT_EQ(Profile::SpendGems(c.spend, "heroPopUp", "hero"), c.ok) << c.balance << " - " << c.spend;
    EXPECT_EQ(Profile::Gems(), c.after);
    EXPECT_EQ(Profile::SpendCoins(c.spend, "shop", "item"), c.ok);
    EXPECT_EQ(Profile::Coins(), c.after);
    if (c.ok) ++expectedEvents;
    // Sends the cached events now instead of waiting for the analytics second.
    Analytics::Resources::SendCached();
  }
  auto spent = Params(events::kSpendVirtualCurrency);
  // Two cases succeed, each in gems and coins, so four events are expected; refused spends send
  // none.
  ASSERT_EQ(spent.size(), std::size_t(2 * expectedEvents));
  EXPECT_EQ(spent[0]["item_category"], "heroPopUp_hero");
  EXPECT_EQ(spent[0]["currency"], "gems");
  EXPECT_EQ(spent[0]["value"], 10);
  EXPECT_EQ(spent[1]["currency"], "coins");
}

TEST_F(ProfileTest, EarningsAddUpAndAreSentTogether) {
  // EarnCoins and EarnGems also take an object with a name and a reward. Its category is built
  // from the name with "ad_" in front.
  struct Place {
    std::string name;
    int reward;
  };
  Profile::EarnCoins(Place{"reward_claim", 0});  // nothing
  Profile::EarnGems(Place{"reward_claim", 5});
  Profile::EarnGems(10, "winPopUp", "win");
  Profile::EarnGems(15, "winPopUp", "win");
  Profile::EarnKeys(0, "chest", "chest");
  // Zero and negative earnings are ignored: the balance stays at 0 and no event follows.
  Profile::EarnKeys(-3, "chest", "chest");
  EXPECT_EQ(Profile::Gems(), 30);
  EXPECT_EQ(Profile::Coins(), 0);
  EXPECT_EQ(Profile::Keys(), 0);
  auto earned = SentAfterASecond(events::kEarnVirtualCurrency);
  // The gems total 5 + 10 + 15 = 30, but only two events go out, because the two earnings with the
  // same place and item are summed to 25.
  ASSERT_EQ(earned.size(), 2u);
  EXPECT_EQ(earned[0]["item_category"], "ad_reward_claim");
  EXPECT_EQ(earned[0]["value"], 5);
  EXPECT_EQ(earned[1]["item_category"], "winPopUp_win");
  EXPECT_EQ(earned[1]["value"], 25);

  // The balance is already 30, so a plain int addition would overflow.
  Profile::EarnGems(INT_MAX, "cheat", "overflow");
  EXPECT_EQ(Profile::Gems(), INT_MAX) << "a huge earning stops at the largest balance";
}

TEST_F(ProfileTest, KeyValueBag) {
  Profile::SetInt("level.best", 5);
  Profile::SetInt("level.best", 6);
  Profile::SetString("name", "Ava");
  Profile::SetString("bad", "abc");
  EXPECT_EQ(Profile::GetInt("level.best", 0), 6);
  EXPECT_EQ(Profile::Data().values.size(), 3u) << "a key is stored once";
  EXPECT_EQ(Profile::GetString("name", ""), "Ava");
  EXPECT_EQ(Profile::GetString("none", "d"), "d");
  // "abc" is no number, so the numeric getters return the caller's default, just as for a key that
  // is absent.
  EXPECT_FLOAT_EQ(Profile::GetFloat("bad", 2.5f), 2.5f);
  EXPECT_EQ(Profile::GetInt("bad", 4), 4);

  // Floats are stored with a point under every locale, and read back the same.
  std::locale before;
  bool german = true;
  try {
    // German writes 0,1 with a comma. Both the C++ and the C locale are switched, because number
    // formatting may consult either one.
    std::locale::global(std::locale("de_DE.UTF-8"));
    std::setlocale(LC_ALL, "de_DE.UTF-8");
  } catch (const std::runtime_error&) {
    // The locale constructor throws when the system lacks that locale; the checks then run under
    // the current one.
    german = false;
  }
  Profile::SetFloat("ratio", 0.1f);
  // Reads back while the locale is still in force, so parsing is tested under it as well as
  // writing.
  EXPECT_FLOAT_EQ(Profile::GetFloat("ratio", 0), 0.1f);
  // The locale is process-wide, so it is put back before the test ends and cannot leak into later
  // tests.
  std::locale::global(before);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(Profile::GetString("ratio", ""), "0.1") << (german ? "under de_DE" : "de_DE not installed");
}

// A game's own record on top of the base one. The macro names the base and the added fields, which
// is how they take part in saving and loading.
struct GameRecord : Profile::Database {
  int heroId = 0;
  std::vector<int> heros;
  BRISK_RECORD_DERIVED(GameRecord, Profile::Database, heroId, heros)
};

TEST_F(ProfileTest, DerivedRecordKeepsItsFieldsThroughSaveLoadAndTheCloud) {
  Profile::SetDataType<GameRecord>();
  EXPECT_TRUE(log_.Contains("[Profile] Set data type to GameRecord"));
  ASSERT_NE(Profile::GetData<GameRecord>(), nullptr);
  Profile::GetData<GameRecord>()->heroId = 13;
  Profile::GetData<GameRecord>()->heros = {0, 13};
  Profile::SetSessions(4);
  Profile::Save();

  Profile::SetDataType<GameRecord>();  // a fresh record
  EXPECT_EQ(Profile::GetData<GameRecord>()->heroId, 0);
  platform::Task<> load = Profile::Load();
  // With no serializer set the load has nothing to wait for, so the task is finished on return
  // without any frames.
  ASSERT_TRUE(load.done());
  auto* loaded = Profile::GetData<GameRecord>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->heroId, 13);
  EXPECT_EQ(loaded->heros, (std::vector<int>{0, 13}));
  EXPECT_EQ(Profile::Sessions(), 4);

  // A cloud copy is read as the same type.
  auto serializer = std::make_shared<testing_support::FakeSerializer>();
  GameRecord cloud;
  cloud.sessions = 5;
  cloud.heroId = 21;
  serializer->cloud = platform::ToJsonText(cloud);
  Profile::SetSerializer(serializer);
  EXPECT_TRUE(log_.Contains("[Profile] Initialized with serializer: FakeSerializer"));
  bool done = false;
  Profile::LoadFromSerializer([&](bool ok) { done = ok; });
  // The fake answers after one frame, so two are enough. The lambda writes to a local by
  // reference, so the answer must arrive before the test returns.
  Frames(2);
  ASSERT_TRUE(done);
  ASSERT_NE(Profile::GetData<GameRecord>(), nullptr);
  EXPECT_EQ(Profile::GetData<GameRecord>()->heroId, 21);
  // The derived record can also be fetched as its base type.
  EXPECT_EQ(Profile::GetData<Profile::Database>()->sessions, 5);
}

TEST_F(ProfileTest, SavesLocallyAndToTheCloud) {
  auto serializer = std::make_shared<testing_support::FakeSerializer>();
  Profile::SetSerializer(serializer);
  Profile::EarnGems(3, "a", "b");
  Profile::Save();
  EXPECT_TRUE(log_.Contains("[Profile] Saved player profile in serializer:True"));
  EXPECT_TRUE(log_.Contains("[Profile] Saved player profile"));
  ASSERT_EQ(serializer->saved.size(), 1u);
  EXPECT_EQ(platform::Json::parse(serializer->saved[0])["gems"].size(), 3u) << "a masked counter: k, v, c";
  auto stored = tessaro::PlayerPrefsEx::GetObject(Profile::kStoreKey, std::type_identity<Profile::Database>{},
                                                  Profile::Database{});
  EXPECT_EQ(int(stored.gems), 3);
}

TEST_F(ProfileTest, ManualSignInWithAndWithoutSerializer) {
  bool answer = true;
  // The flag starts as true, so finding false proves that the callback ran, and ran within the
  // call.
  Profile::SignInToSerializer([&](bool ok) { answer = ok; });
  EXPECT_FALSE(answer);
  EXPECT_TRUE(recorder_->Events(events::kAppManualSignin).empty());

  Profile::SetSerializer(std::make_shared<testing_support::FakeSerializer>());
  // The second request is made before the first has been answered; the manual sign-in event is
  // still recorded once.
  for (int i = 0; i < 2; ++i) Profile::SignInToSerializer([&](bool ok) { answer = ok; });
  Frames(2);
  EXPECT_TRUE(answer);
  EXPECT_EQ(recorder_->Events(events::kAppManualSignin).size(), 1u);
}

TEST_F(ProfileTest, AutoSaveOnlyAfterAChangeAndOnPauseAndQuit) {
  ProfileAutoSave::Create();
  EXPECT_EQ(ProfileAutoSave::Create(), world().FindObjectOfType<ProfileAutoSave>()) << "one object";
  ASSERT_NE(world().Find(Profile::kObjectName), nullptr);
  Frames(3 * 60);
  EXPECT_EQ(Saves(), 0) << "nothing changed";

  Profile::EarnGems(1, "a", "b");
  Profile::EarnGems(1, "a", "b");
  // Just over one second, enough for a single periodic check to see both changes.
  Frames(62);
  EXPECT_EQ(Saves(), 1) << "two changes within a second, one save";
  Frames(3 * 60);
  EXPECT_EQ(Saves(), 1);

  Profile::SetSaveInterval(0);
  Frames(62);  // the wait running now ends, the check sees 0, and the loop ends
  Profile::EarnGems(1, "a", "b");
  Frames(3 * 60);
  int afterStop = Saves();
  // Leaves room for one more save while the loop winds down; the steady count is checked
  // afterwards.
  EXPECT_LE(afterStop, 2);
  Profile::EarnGems(1, "a", "b");
  Frames(3 * 60);
  EXPECT_EQ(Saves(), afterStop) << "periodic saving ended";

  engine().SetPaused(true);
  // Pausing saves within the call, with no frame needed in between.
  EXPECT_EQ(Saves(), afterStop + 1);
  engine().SetPaused(false);
  engine().Quit();
  // Nothing changed since the pause, so quitting saves regardless of changes. The total also shows
  // that resuming did not save.
  EXPECT_EQ(Saves(), afterStop + 2);
}

TEST_F(ProfileTest, ResetWipesEverythingAndQuits) {
  Profile::EarnGems(50, "a", "b");
  Profile::SetSessions(9);
  Profile::Save();
  tessaro::PlayerPrefsEx::SetInt("Some.Key", 3);
  Profile::Reset();
  EXPECT_TRUE(engine().quitRequested());
  EXPECT_EQ(Profile::Gems(), 0);
  EXPECT_EQ(Profile::Sessions(), 0);
  // Reset clears unrelated preferences too, not just the profile.
  EXPECT_FALSE(tessaro::PlayerPrefsEx::HasKey("Some.Key"));
  auto stored = tessaro::PlayerPrefsEx::GetObject(Profile::kStoreKey, std::type_identity<Profile::Database>{},
                                                  Profile::Database{});
  EXPECT_EQ(int(stored.sessions), 0);
  Profile::Display();
  // A counter is written as an object rather than a bare number, hence the opening brace.
  EXPECT_TRUE(log_.Contains("\"sessions\": {"));
}

}  // namespace
}  // namespace infrastructure
