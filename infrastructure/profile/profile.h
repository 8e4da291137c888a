#pragma once
// The player's persistent record and its life cycle: loaded at start-up from
// the object store ("Profile.Data") and, with a cloud-save service, from the
// cloud; sessions counted once per run; currencies and counters masked
// (CryptoInt); a small key/value bag; saved locally and to the cloud whenever
// it changed (the persistent "Profile" object checks once a second of real
// time), when the application is paused and when it quits.
//
// The record type is extensible: the game derives its own record and declares it
// before anything loads, and the profile then creates, stores and loads that type.
//
//   struct ProfileModel : infrastructure::Profile::Database {
//     int heroId = 0;
//     BRISK_RECORD_DERIVED(ProfileModel, infrastructure::Profile::Database, heroId)
//   };
//   infrastructure::Profile::SetDataType<ProfileModel>();
//   infrastructure::Profile::GetData<ProfileModel>()->heroId = 3;
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "framework/storage/crypto_int.h"
#include "framework/storage/player_prefs_ex.h"
#include "platform/events/event.h"
#include "platform/records/record.h"
#include "platform/tasks/task.h"

namespace infrastructure {

class Profile {
 public:
  struct Item {
    std::string sku;
    BRISK_RECORD(Item, sku)
  };
  struct KeyValue {
    std::string k;
    std::string v;
    BRISK_RECORD(KeyValue, k, v)
  };

  // The stored record; its member names are the JSON member names, in this order.
  struct Database {
    virtual ~Database() = default;
    tessaro::CryptoInt sessions = 0;
    tessaro::CryptoInt level = 1;
    tessaro::CryptoInt score = 0;
    tessaro::CryptoInt highScore = 0;
    tessaro::CryptoInt campainLevel = 1;
    tessaro::CryptoInt campainScore = 0;
    tessaro::CryptoInt campainHighScore = 0;
    tessaro::CryptoInt challengeLevel = 1;
    tessaro::CryptoInt challengeScore = 0;
    tessaro::CryptoInt challengeHighScore = 0;
    tessaro::CryptoInt gems = 0;
    tessaro::CryptoInt coins = 0;
    tessaro::CryptoInt keys = 0;
    bool noAds = false;
    bool instagram = false;
    std::vector<Item> items;
    std::vector<KeyValue> values;
    BRISK_RECORD(Database, sessions, level, score, highScore, campainLevel, campainScore, campainHighScore,
                 challengeLevel, challengeScore, challengeHighScore, gems, coins, keys, noAds, instagram, items,
                 values)
  };

  // The cloud-save service (the native play-services adapter on the device).
  // Callbacks come on the main thread.
  class ISerializer {
   public:
    virtual ~ISerializer() = default;
    virtual void SignIn(std::function<void(bool success)> callback) = 0;
    // Delivers the stored cloud text (the record's JSON), or nothing.
    virtual void Load(std::function<void(std::optional<std::string> data)> onCompleted) = 0;
    virtual void Save(const std::string& data, std::function<void(bool success)> callback) = 0;
    // The text form used in the log.
    virtual std::string Name() const = 0;
  };

  // How the profile creates, stores and reads the declared record type.
  struct DataType {
    std::string name;
    std::function<std::unique_ptr<Database>()> create;
    std::function<platform::Json(const Database&)> toJson;
    // A record read from JSON text, or none when the text is not a record.
    std::function<std::unique_ptr<Database>(const std::string& text)> parse;
    // False when the record could not be written.
    std::function<bool(std::string_view key, const Database&)> store;
    std::function<std::unique_ptr<Database>(std::string_view key, const Database& current)> load;
  };

  static constexpr const char* kStoreKey = "Profile.Data";
  static constexpr const char* kObjectName = "Profile";
  static constexpr float kSignInTimeout = 60;
  static constexpr float kLoadTimeout = 5;
  static constexpr float kFirstSessionLoadTimeout = 15;

  // --- counters and flags ---
  static int Sessions();
  static void SetSessions(int value);
  static int Level();
  static void SetLevel(int value);
  static int Score();
  static void SetScore(int value);
  static int HighScore();
  static void SetHighScore(int value);
  static int ChallengeLevel();
  static void SetChallengeLevel(int value);
  static int ChallengeScore();
  static void SetChallengeScore(int value);
  static int ChallengeHighScore();
  static void SetChallengeHighScore(int value);
  static int Gems();
  static int Coins();
  static int Keys();
  static bool NoAds();
  static void SetNoAds(bool value);
  static bool Instagram();
  static void SetInstagram(bool value);
  // True exactly when the session count is 1.
  static bool IsFirstSession();

  static int SaveInterval();
  // 0 or less ends the periodic save at its next check; pause and quit still save.
  static void SetSaveInterval(int seconds);
  static bool AutoSignin();
  static void SetAutoSignin(bool value);
  // Raised during start-up in the first session; subscribing is thread-safe.
  static platform::Event<>& OnFirstSession();

  // --- key/value bag ---
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int defaultValue);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue);

  // --- the record ---
  template <class T>
  static void SetDataType() {
    static_assert(std::is_base_of_v<Database, T> && std::is_copy_constructible_v<T>);
    SetDataType(MakeDataType<T>());
  }
  static void SetDataType(DataType type);
  static const DataType& GetDataType();
  // The live record as T, or none.
  template <class T>
  static T* GetData() { return dynamic_cast<T*>(&Data()); }
  static Database& Data();
  static std::string ToJsonText();

  // --- currencies ---
  // By ad placement (any type with `name` and `reward`): the item is "ad_" + name.
  template <class Place>
  static void EarnGems(const Place& place) { EarnByPlace(Currency::Gems, place.reward, place.name); }
  template <class Place>
  static void EarnCoins(const Place& place) { EarnByPlace(Currency::Coins, place.reward, place.name); }
  template <class Place>
  static void EarnKeys(const Place& place) { EarnByPlace(Currency::Keys, place.reward, place.name); }
  // The item sent is place + "_" + item; nothing happens for 0 or less.
  static void EarnGems(int value, std::string_view place, std::string_view item);
  static void EarnCoins(int value, std::string_view place, std::string_view item);
  static void EarnKeys(int value, std::string_view place, std::string_view item);
  // False (and nothing changes, nothing is sent) for a negative value or one above the balance.
  static bool SpendGems(int value, std::string_view place, std::string_view item);
  static bool SpendCoins(int value, std::string_view place, std::string_view item);
  static bool SpendKeys(int value, std::string_view place, std::string_view item);

  // --- saving and the cloud ---
  static void SetSerializer(std::shared_ptr<ISerializer> serializer);
  static std::shared_ptr<ISerializer> Serializer();
  static void SignInToSerializer(std::function<void(bool)> callback);
  static void LoadFromSerializer(std::function<void(bool)> callback);
  // Local and cloud save; false when the local file could not be written
  // (then "Saved player profile" is not logged).
  static bool Save();
  // Start-up's: from the count of a first session until its first-session
  // actions have run, Save writes nothing (and says so), so a first session
  // closed or killed during start-up stays the first one at the next start.
  static void HoldSavesForFirstSession(bool hold);
  static bool SavesHeldForFirstSession();
  // Local record, then the cloud's within the time limit (start-up only).
  static platform::Task<> Load();
  // Quits, wipes every preference and stored file, starts a fresh record and saves it.
  static void Reset();
  // Logs the record, indented.
  static void Display();

  // Start-up hook (moment 4): post-load actions 20 (with AutoSignin), 50 and 100,
  // and the "profile" section of the state summary.
  static void OnInitialize();

  enum class Currency { Gems, Coins, Keys };

 private:
  struct LoadRequest;
  static void EarnByPlace(Currency currency, int reward, std::string_view placeName);
  static void Earn(Currency currency, int value, std::string item);
  static bool Spend(Currency currency, int value, std::string item);
  static void LoadFromSerializer(std::function<void(bool)> callback, std::shared_ptr<LoadRequest> request);
  static std::string ShortTypeName(const std::type_info& type);

  template <class T>
  static DataType MakeDataType() {
    DataType t;
    t.name = ShortTypeName(typeid(T));
    t.create = [] { return std::make_unique<T>(); };
    t.toJson = [](const Database& d) { return platform::Json(static_cast<const T&>(d)); };
    t.parse = [](const std::string& text) -> std::unique_ptr<Database> {
      auto record = std::make_unique<T>();
      if (!platform::FromJsonText(text, *record)) return nullptr;
      return record;
    };
    t.store = [](std::string_view key, const Database& d) {
      return tessaro::PlayerPrefsEx::SetObject(key, std::type_identity<T>{}, static_cast<const T&>(d));
    };
    t.load = [](std::string_view key, const Database& current) -> std::unique_ptr<Database> {
      return std::make_unique<T>(
          tessaro::PlayerPrefsEx::GetObject(key, std::type_identity<T>{}, static_cast<const T&>(current)));
    };
    return t;
  }
};

}  // namespace infrastructure
