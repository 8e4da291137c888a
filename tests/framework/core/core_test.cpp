/*
 * Checks the base services of the game code: Core's name, hash and key derivation, delayed calls,
 * messages sent down the object tree and the registry of enabled effects. The plain tests call
 * static functions or fill a Core by hand, while the CoreTest ones need a running engine for its
 * world, its frames and its log. The small structs are components made for these tests, mostly to
 * record what reaches them.
 */
#include <gtest/gtest.h>

#include "framework/core/base.h"
#include "framework/core/broadcastable.h"
#include "framework/core/core.h"
#include "framework/core/messages.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "support/engine_fixture.h"

namespace {

using tessaro::Core;
using testing_support::EngineTest;

TEST(CoreGameName, FromTheApplicationIdElseTheProductName) {
  struct Case { const char* id; const char* product; const char* name; };
  // The name is the last part of the id that is not empty, so the dot at the end of "a.b." does no
  // harm. An id without such a part falls back to the product name, lower-cased and with its
  // spaces removed.
  for (const Case& c : {Case{"games.studio.brisk", "Brisk", "brisk"}, Case{"a.b.", "X", "b"},
                        Case{"...", "Big Run Game", "bigrungame"}, Case{"", "Brisk", "brisk"},
                        Case{"single", "P", "single"}})
    EXPECT_EQ(Core::GameNameFrom(c.id, c.product), c.name) << c.id;
}

TEST(CoreMd5, UpperCaseHexAndCharactersAbove127CountAsQuestionMarks) {
  EXPECT_EQ(Core::ComputeMD5("abc", ""), "900150983CD24FB0D6963F7D28E17F72");
  // The two texts are joined before hashing, so where the split falls makes no difference.
  EXPECT_EQ(Core::ComputeMD5("a", "bc"), Core::ComputeMD5("abc", ""));
  EXPECT_EQ(Core::ComputeMD5("x\xC3\xA9y", ""), Core::ComputeMD5("x?y", "")) << "one character, two bytes";
  // Eight bytes form four characters, and each character becomes one question mark.
  EXPECT_EQ(Core::ComputeMD5("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", ""), Core::ComputeMD5("????", ""));
}

TEST(CoreInit, DerivesTheIdsAndKeyThenForgetsTheSecretTexts) {
  Core core;
  core.securityOptions.cryptokey = "key";
  core.securityOptions.salt = "salt";
  core.Initialize("device-1");
  EXPECT_EQ(core.deviceId, Core::ComputeMD5("device-1", "salt"));
  // The salt is hashed with itself as the salt, that is, the MD5 of "saltsalt".
  EXPECT_EQ(core.hashsalt, Core::ComputeMD5("salt", "salt"));
  // The key text comes first, followed by 32 bytes, the length of an MD5 in hex.
  ASSERT_EQ(core.cryptoKey.size(), 3u + 32u);
  EXPECT_EQ(std::string(core.cryptoKey.begin(), core.cryptoKey.begin() + 3), "key");
  EXPECT_TRUE(core.securityOptions.cryptokey.empty());
  EXPECT_TRUE(core.securityOptions.salt.empty());
}

class CoreTest : public EngineTest {};

TEST_F(CoreTest, TheShippedAssetReplacesThePlaceholderTextsAndTheScrambleRoundTrips) {
  const auto& key = Core::CryptoKey();
  // A Core with its default options shows which key would result if the asset's options were not
  // used.
  Core placeholder;
  placeholder.Initialize("x");
  EXPECT_NE(key, placeholder.cryptoKey) << "the asset must set its own key";
  EXPECT_EQ(Core::GameName(), "brisk");
  // Includes 0, 255 and values on both sides of 127, so the round trip is tried on more than plain
  // text.
  std::vector<std::uint8_t> data{0, 1, 2, 250, 255, 128, 7};
  auto scrambled = Core::Encrypt(data);
  EXPECT_NE(scrambled, data);
  EXPECT_EQ(Core::Decrypt(scrambled), data);
  for (const auto& line : log_.Lines()) {
    EXPECT_EQ(line.find("brisk-salt"), std::string::npos) << "secrets are never logged";
  }
}

struct Delayed : tessaro::Base {};

TEST_F(CoreTest, DelayCallRunsAtOnceForTinyDelaysLaterOnGameTimeAndNeverAfterDestruction) {
  auto* a = world().CreateObject("a")->AddComponent<Delayed>();
  int now = 0, later = 0, never = 0;
  // Checked with no frame run in between: the call happens inside DelayCall itself.
  a->DelayCall(0.0005f, [&] { ++now; });
  EXPECT_EQ(now, 1);
  a->DelayCall(0.5f, [&] { ++later; });
  auto* b = world().CreateObject("b")->AddComponent<Delayed>();
  b->DelayCall(0.5f, [&] { ++never; });
  // Destroyed while its call is still pending; the call must go with it.
  world().Destroy(&b->object());
  // 20 frames are about 0.33 s, short of the 0.5 s delay; 20 more make about 0.67 s.
  Frames(20);
  EXPECT_EQ(later, 0);
  Frames(20);
  EXPECT_EQ(later, 1);
  EXPECT_EQ(never, 0);
}

enum class Msg { Hello = 3, Other = 4 };
struct Receiver : platform::Component, tessaro::IMessages {
  std::vector<int> got;
  void OnMessage(const tessaro::Messages::Param& p) override {
    // The type arrives as the enum's number, so Hello is stored as 3.
    got.push_back(p.type);
    if (p.Is(Msg::Hello)) {
      // As gives an optional; a missing value turns into 0 and fails against 9.
      EXPECT_EQ(p.As<int>().value_or(0), 9);
    }
  }
};

TEST_F(CoreTest, MessagesReachEveryReceiverBelowTheSenderOnly) {
  auto* root = world().CreateObject("root");
  auto* child = world().CreateObject("child", &root->transform());
  world().CreateObject("plain", &root->transform());  // no receiver: skipped
  auto* sibling = world().CreateObject("sibling");
  auto* r1 = root->AddComponent<Receiver>();
  auto* r2 = child->AddComponent<Receiver>();
  auto* r3 = sibling->AddComponent<Receiver>();
  // The sender's own object is included, its children follow, and the sibling outside the tree
  // gets nothing.
  tessaro::Messages::Broadcast(*r1, Msg::Hello, 9);
  EXPECT_EQ(r1->got, std::vector<int>{3});
  EXPECT_EQ(r2->got, std::vector<int>{3});
  EXPECT_TRUE(r3->got.empty());
  tessaro::Messages::Param p{int(Msg::Other), std::string("text")};
  // A value of another type throws, while a message without any value gives an empty optional.
  EXPECT_THROW(p.As<int>(), std::bad_any_cast);
  EXPECT_FALSE(tessaro::Messages::Param{}.As<int>().has_value());
}

struct Effect : tessaro::BroadcastableBase<Effect> {
  int plays = 0, stops = 0;
  void Play(bool) override { ++plays; }
  void Stop() override { ++stops; }
};

TEST_F(CoreTest, BroadcastablesRegisterWhileEnabledAndPlayByTag) {
  auto* a = world().CreateObject("a")->AddComponent<Effect>();
  auto* tagged = world().CreateObject("b");
  tagged->SetTag("Fx");
  auto* b = tagged->AddComponent<Effect>();
  Effect::PlayAll(true);
  EXPECT_EQ(a->plays + b->plays, 2);
  Effect::PlayAllByTag("Fx", false);
  // One play from PlayAll and one by tag; the untagged effect stays at one.
  EXPECT_EQ(b->plays, 2);
  // Deactivating the object takes its effect off the list, so StopAll passes it by and one entry
  // is left.
  a->object().SetActive(false);
  Effect::StopAll();
  EXPECT_EQ(a->stops, 0);
  EXPECT_EQ(b->stops, 1);
  EXPECT_EQ(Effect::all().size(), 1u);
}

}  // namespace
