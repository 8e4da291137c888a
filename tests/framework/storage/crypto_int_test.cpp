/*
 * Checks the masked integer both in memory, through its raw fields k, v and c, and in the object
 * store, where the same three fields become JSON members. Values go in by assignment and come out
 * through Value(), conversion or formatting. Once one field stops agreeing with the others, the
 * number reads as zero. The store test saves a record, edits its JSON and saves it again, so the
 * second read meets such a mismatch.
 */
#include "framework/storage/crypto_int.h"

#include <gtest/gtest.h>

#include <climits>

#include "framework/storage/player_prefs_ex.h"
#include "support/engine_fixture.h"

namespace {

using tessaro::CryptoInt;

TEST(CryptoIntTest, KeepsEveryValueMaskedAndFreshlyMaskedEachTime) {
  for (int value : {0, 1, -1, 42, INT_MAX, INT_MIN}) {
    CryptoInt a = value, b = value;
    EXPECT_EQ(a.Value(), value);
    EXPECT_EQ(int(b), value);
    EXPECT_EQ(a.ToString(), std::to_string(value));
    EXPECT_EQ(fmt::format("{}", a), std::to_string(value));
    EXPECT_NE(a.k, b.k) << "each assignment draws a new mask";
    if (value != 0) {
      EXPECT_NE(a.v, value) << "the plain value is not in memory";
    }
  }
  EXPECT_EQ(CryptoInt{}.Value(), 0);
}

TEST(CryptoIntTest, IncrementGivesANewRecordOfValuePlusOne) {
  CryptoInt a = 5;
  int maskBefore = a.k;
  CryptoInt old = a++;
  EXPECT_EQ(old, 5);
  EXPECT_EQ(++a, 7);
  EXPECT_NE(a.k, maskBefore);
  CryptoInt top = INT_MAX;
  EXPECT_EQ(++top, INT_MIN) << "wraps instead of overflowing";
}

TEST(CryptoIntTest, EditedFieldsReadAsZeroAndIncrementToOne) {
  for (int field = 0; field < 3; ++field) {
    CryptoInt a = 1000;
    (field == 0 ? a.k : field == 1 ? a.v : a.c) += 1;
    EXPECT_FALSE(a.Consistent());
    EXPECT_EQ(a.Value(), 0) << "field " << field;
    // The increment starts from what Value() returns, so the broken 1000 counts as 0 and the
    // result is 1, not 1001.
    EXPECT_EQ((++a).Value(), 1);
  }
}

struct Wallet {
  CryptoInt gems = 10;
  BRISK_RECORD(Wallet, gems)
};

class CryptoIntStoreTest : public testing_support::EngineTest {};

TEST_F(CryptoIntStoreTest, SavedAsKVCMembersAndAHandEditedValueReadsZero) {
  Wallet w;
  w.gems = 250;
  platform::Json j = w;
  ASSERT_TRUE(j["gems"].is_object());
  EXPECT_EQ(j["gems"].size(), 3u);
  for (const char* member : {"k", "v", "c"}) EXPECT_TRUE(j["gems"][member].is_number_integer()) << member;

  tessaro::PlayerPrefsEx::SetObject("Wallet", w);
  EXPECT_EQ(tessaro::PlayerPrefsEx::GetObject("Wallet", Wallet{}).gems, 250);

  // A player who found the field and wrote their own number:
  j["gems"]["v"] = j["gems"]["v"].get<int>() ^ 9999;
  // With an explicit type the store writes the value as it stands, so the "obj" wrapper that the
  // later untyped read looks for has to be built by hand.
  tessaro::PlayerPrefsEx::SetObject("Wallet", std::type_identity<platform::Json>{}, platform::Json{{"obj", j}});
  EXPECT_EQ(tessaro::PlayerPrefsEx::GetObject("Wallet", Wallet{}).gems, 0);
}

}  // namespace
