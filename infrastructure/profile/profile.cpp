/*
 * Keeps one live player record behind static accessors and moves it between memory, the local
 * store and an optional cloud serializer. The functions bundled in DataType create, parse, store
 * and load it, so the code here handles a derived record through its base type. Data creates the
 * record on first use, while SetDataType, Load, Reset and an accepted cloud answer put a new
 * object in its place; a reference taken earlier must not be used after them. SetDataType starts
 * from a blank record, so it belongs before Load. Earn and Spend change a balance and report it to
 * analytics in one step.
 */
#include "infrastructure/profile/profile.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <climits>
#include <cstdlib>

#include "framework/console/console_commands.h"
#include "framework/util/mono_ex.h"
#include "framework/util/stop_watch.h"
#include "infrastructure/analytics/analytics.h"
#include "infrastructure/analytics/events.h"
#include "platform/app/engine.h"
#include "platform/storage/preferences.h"
#include "platform/tasks/waits.h"

namespace infrastructure {
namespace {

const platform::Logger kProfileLog{"Profile"};

struct ProfileState {
  Profile::DataType dataType;
  std::unique_ptr<Profile::Database> data;
  std::shared_ptr<Profile::ISerializer> serializer;
  int saveInterval = 1;
  bool autoSignin = true;
  // While true, Save returns false and writes neither locally nor to the cloud.
  bool holdForFirstSession = false;
};

// Declared ahead because ResetState and GetProfileState refer to each other.
ProfileState& GetProfileState();

void ResetState() {
  ProfileState& s = GetProfileState();
  // The declared type goes too, so a game with its own record has to call SetDataType again after
  // an engine reset; otherwise Data falls back to the base type.
  s.dataType = Profile::DataType{};
  s.data.reset();  // created again, of the base type, on first use
  s.serializer.reset();
  s.saveInterval = 1;
  s.autoSignin = true;
  s.holdForFirstSession = false;
  Profile::OnFirstSession().Clear();
}

ProfileState& GetProfileState() {
  static ProfileState state;
  // A local static runs its initialiser once, so the reset hook is registered a single time, on
  // the first use of the state.
  static const bool initialised = [] {
    platform::OnEngineReset(&ResetState);
    return true;
  }();
  (void)initialised;
  return state;
}

// The reference points into the live record, so use it at once and don't hold it across a load or
// reset.
tessaro::CryptoInt& Balance(Profile::Currency c) {
  auto& d = Profile::Data();
  switch (c) {
    case Profile::Currency::Gems: return d.gems;
    case Profile::Currency::Coins: return d.coins;
    case Profile::Currency::Keys: break;
  }
  return d.keys;
}

const char* CurrencyName(Profile::Currency c) {
  switch (c) {
    case Profile::Currency::Gems: return events::kGems;
    case Profile::Currency::Coins: return events::kCoins;
    case Profile::Currency::Keys: break;
  }
  return events::kKeys;
}

// Linear search; the first entry wins if a loaded record holds a key twice. The pointer is good
// until the bag grows or the record is replaced.
Profile::KeyValue* FindValue(std::string_view key) {
  for (auto& kv : Profile::Data().values)
    if (kv.k == key) return &kv;
  return nullptr;
}

}  // namespace

// --- the record and its type ---------------------------------------------------------

Profile::Database& Profile::Data() {
  ProfileState& s = GetProfileState();
  if (!s.data) {
    // An empty create function means that no type has been declared yet.
    if (!s.dataType.create) s.dataType = MakeDataType<Database>();
    s.data = s.dataType.create();
  }
  return *s.data;
}

const Profile::DataType& Profile::GetDataType() {
  // Called for its side effect: it fills in the base type when none was declared, so callers find
  // the bundle's functions set.
  Data();
  return GetProfileState().dataType;
}

void Profile::SetDataType(DataType type) {
  ProfileState& s = GetProfileState();
  s.dataType = std::move(type);
  // The old record is dropped and none of its values are carried over.
  s.data = s.dataType.create();
  kProfileLog.Info("Set data type to {}", s.dataType.name);
}

std::string Profile::ShortTypeName(const std::type_info& type) {
  int status = 0;
  // The returned buffer comes from malloc and belongs to the caller, so the name is copied before
  // the free below; freeing null on failure does nothing.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // Keeps what follows the last "::", so "infrastructure::Profile::Database" becomes "Database".
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string Profile::ToJsonText() { return GetDataType().toJson(Data()).dump(); }

// --- counters and flags ------------------------------------------------------------------

int Profile::Sessions() { return Data().sessions; }
void Profile::SetSessions(int v) { Data().sessions = v; }
int Profile::Level() { return Data().level; }
void Profile::SetLevel(int v) { Data().level = v; }
int Profile::Score() { return Data().score; }
void Profile::SetScore(int v) { Data().score = v; }
int Profile::HighScore() { return Data().highScore; }
void Profile::SetHighScore(int v) { Data().highScore = v; }
int Profile::ChallengeLevel() { return Data().challengeLevel; }
void Profile::SetChallengeLevel(int v) { Data().challengeLevel = v; }
int Profile::ChallengeScore() { return Data().challengeScore; }
void Profile::SetChallengeScore(int v) { Data().challengeScore = v; }
int Profile::ChallengeHighScore() { return Data().challengeHighScore; }
void Profile::SetChallengeHighScore(int v) { Data().challengeHighScore = v; }
int Profile::Gems() { return Data().gems; }
int Profile::Coins() { return Data().coins; }
int Profile::Keys() { return Data().keys; }
bool Profile::NoAds() { return Data().noAds; }
void Profile::SetNoAds(bool v) { Data().noAds = v; }
bool Profile::Instagram() { return Data().instagram; }
void Profile::SetInstagram(bool v) { Data().instagram = v; }
bool Profile::IsFirstSession() { return Sessions() == 1; }

int Profile::SaveInterval() { return GetProfileState().saveInterval; }
void Profile::SetSaveInterval(int seconds) { GetProfileState().saveInterval = seconds; }
bool Profile::AutoSignin() { return GetProfileState().autoSignin; }
void Profile::SetAutoSignin(bool value) { GetProfileState().autoSignin = value; }

platform::Event<>& Profile::OnFirstSession() {
  // The event object outlives an engine reset; ResetState clears its subscribers instead.
  static platform::Event<> event{"Profile.OnFirstSession"};
  return event;
}

// --- key/value bag -----------------------------------------------------------------------

void Profile::SetString(std::string_view key, std::string_view value) {
  // An existing key is overwritten in place and a new one appended, so writing through here adds
  // no duplicates.
  if (auto* kv = FindValue(key)) kv->v = std::string(value);
  else Data().values.push_back({std::string(key), std::string(value)});
}

std::string Profile::GetString(std::string_view key, std::string_view defaultValue) {
  auto* kv = FindValue(key);
  return kv ? kv->v : std::string(defaultValue);
}

// Numbers are stored as text in the same bag, so SetInt and SetString on one key overwrite each
// other.
void Profile::SetInt(std::string_view key, int value) { SetString(key, std::to_string(value)); }

int Profile::GetInt(std::string_view key, int defaultValue) {
  auto* kv = FindValue(key);
  return kv ? tessaro::MonoEx::ToInt(kv->v, defaultValue) : defaultValue;
}

// The shortest text that reads back to the same float, with a point under every locale.
void Profile::SetFloat(std::string_view key, float value) { SetString(key, fmt::format("{}", value)); }

float Profile::GetFloat(std::string_view key, float defaultValue) {
  auto* kv = FindValue(key);
  return kv ? tessaro::MonoEx::ToFloat(kv->v, defaultValue) : defaultValue;
}

// --- currencies ------------------------------------------------------------------------------

void Profile::EarnByPlace(Currency currency, int reward, std::string_view placeName) {
  Earn(currency, reward, "ad_" + std::string(placeName));
}

void Profile::EarnGems(int value, std::string_view place, std::string_view item) {
  Earn(Currency::Gems, value, fmt::format("{}_{}", place, item));
}
void Profile::EarnCoins(int value, std::string_view place, std::string_view item) {
  Earn(Currency::Coins, value, fmt::format("{}_{}", place, item));
}
void Profile::EarnKeys(int value, std::string_view place, std::string_view item) {
  Earn(Currency::Keys, value, fmt::format("{}_{}", place, item));
}
bool Profile::SpendGems(int value, std::string_view place, std::string_view item) {
  return Spend(Currency::Gems, value, fmt::format("{}_{}", place, item));
}
bool Profile::SpendCoins(int value, std::string_view place, std::string_view item) {
  return Spend(Currency::Coins, value, fmt::format("{}_{}", place, item));
}
bool Profile::SpendKeys(int value, std::string_view place, std::string_view item) {
  return Spend(Currency::Keys, value, fmt::format("{}_{}", place, item));
}

void Profile::Earn(Currency currency, int value, std::string item) {
  if (value <= 0) return;
  tessaro::CryptoInt& balance = Balance(currency);
  // The limit test below subtracts from INT_MAX instead of adding, so the test itself can't
  // overflow; value is above 0 by now. With 2147483600 held and 100 earned, the bound is
  // 2147483547, so the balance becomes 2147483647.
  int current = balance;
  // A balance that would pass the largest integer stays at it rather than wrapping negative.
  balance = current > INT_MAX - value ? INT_MAX : current + value;
  // Reports the full value, also when the cap let only part of it into the balance.
  Analytics::Resources::Earn(item, CurrencyName(currency), value, Analytics::Provider::Default);
}

bool Profile::Spend(Currency currency, int value, std::string item) {
  tessaro::CryptoInt& balance = Balance(currency);
  // A negative spending would be an earning in disguise.
  if (value < 0 || balance < value) return false;
  // The check above leaves 0 <= value <= balance, so the result can't go below zero: from 5,
  // spending 5 leaves 0 and spending 6 is refused. Spending 0 succeeds and is still reported.
  balance = balance - value;
  Analytics::Resources::Spend(item, CurrencyName(currency), value, Analytics::Provider::Default);
  return true;
}

// --- saving, loading and the cloud ---------------------------------------------------------------

void Profile::SetSerializer(std::shared_ptr<ISerializer> serializer) {
  // Null is ignored, so a serializer can be replaced through here but not removed; an engine reset
  // removes it.
  if (!serializer) return;
  // Logged before the move, which leaves the local pointer empty.
  kProfileLog.Info("Initialized with serializer: {}", serializer->Name());
  GetProfileState().serializer = std::move(serializer);
}

std::shared_ptr<Profile::ISerializer> Profile::Serializer() { return GetProfileState().serializer; }

void Profile::HoldSavesForFirstSession(bool hold) { GetProfileState().holdForFirstSession = hold; }
bool Profile::SavesHeldForFirstSession() { return GetProfileState().holdForFirstSession; }

bool Profile::Save() {
  // Nothing of this session is worth a record yet; written now, the next
  // start would count a second session and never give the first one's.
  if (GetProfileState().holdForFirstSession) {
    kProfileLog.Info("Player profile not saved before the first session has started");
    return false;
  }
  kProfileLog.Info("Saving player profile...");
  const DataType& type = GetDataType();
  // The store has already told the player, once, why saving fails.
  const bool stored = type.store(kStoreKey, Data());
  // The cloud copy is attempted even when the local write failed. Its outcome is just logged,
  // since the return value speaks for the local file alone.
  if (auto serializer = Serializer()) {
    try {
      serializer->Save(type.toJson(Data()).dump(), [](bool success) {
        kProfileLog.Info("Saved player profile in serializer:{}", success ? "True" : "False");
      });
    } catch (const std::exception& e) {
      kProfileLog.Exception(e);
    }
  }
  if (!stored) {
    kProfileLog.Info("Player profile not saved");
    return false;
  }
  kProfileLog.Info("Saved player profile");
  return true;
}

void Profile::SignInToSerializer(std::function<void(bool)> callback) {
  auto serializer = Serializer();
  if (!serializer) {
    // With no service the caller still gets its answer, and no sign-in event is sent.
    tessaro::MonoEx::SafeInvoke(callback, false);
    return;
  }
  Analytics::Design::NewUniqueEvent(events::kProviders, events::kAppManualSignin, false);
  try {
    serializer->SignIn(std::move(callback));
  } catch (const std::exception& e) {
    kProfileLog.Exception(e);
  }
}

// One cloud load. The start-up load stops waiting at its time limit; an answer
// after that would replace a record this run has already changed, so it is
// logged and the local record kept.
struct Profile::LoadRequest {
  // Set by the first answer, or when the service's Load throws; later answers are then ignored.
  bool answered = false;
  // Set by Load alone, so a request made through the public LoadFromSerializer doesn't expire.
  bool expired = false;
};

void Profile::LoadFromSerializer(std::function<void(bool)> callback) {
  LoadFromSerializer(std::move(callback), std::make_shared<LoadRequest>());
}

// The service's callback shares ownership of the request, which therefore outlives a start-up load
// that has stopped waiting.
void Profile::LoadFromSerializer(std::function<void(bool)> callback, std::shared_ptr<LoadRequest> request) {
  kProfileLog.Info("Loading profile from serializer...");
  auto serializer = Serializer();
  if (!serializer) {
    tessaro::MonoEx::SafeInvoke(callback, false);
    return;
  }
  try {
    // The callback is copied, not moved, because the catch block below may need it too.
    serializer->Load([callback, request](std::optional<std::string> text) {
      if (request->answered) return;  // a service that answers twice counts once
      // Set before the callback runs, so an answer arriving from inside it is dropped as well.
      request->answered = true;
      if (request->expired) {
        kProfileLog.Warning("Cloud profile arrived after the start-up wait; keeping the local record");
        tessaro::MonoEx::SafeInvoke(callback, false);
        return;
      }
      std::unique_ptr<Database> cloud = text ? GetDataType().parse(*text) : nullptr;
      // A cloud record with as many sessions as the local one, or more, replaces it: 7 against 7
      // is taken, 6 against 7 is not.
      if (!cloud) kProfileLog.Warning("Cloud profile is missing or unreadable; keeping the local record");
      else if (cloud->sessions >= Sessions()) GetProfileState().data = std::move(cloud);
      kProfileLog.Info("Loaded profile from serializer");
      // True means that an answer came in time, not that the record was replaced; it is also sent
      // when the local one was kept.
      tessaro::MonoEx::SafeInvoke(callback, true);
    });
  } catch (const std::exception& e) {
    kProfileLog.Exception(e);
    // Keeps an answer that arrives after the exception from replacing the record or calling the
    // callback again.
    request->answered = true;
    tessaro::MonoEx::SafeInvoke(callback, false);
  }
}

platform::Task<> Profile::Load() {
  // The local record has to be in place first: its session count decides both whether the cloud's
  // wins and how long to wait.
  GetProfileState().data = GetDataType().load(kStoreKey, Data());
  if (Serializer()) {
    auto request = std::make_shared<LoadRequest>();
    // Shared with the callback, which may still run after this coroutine has finished.
    auto waiting = std::make_shared<bool>(true);
    // Any result clears the flag, so a failed load ends the wait early instead of using up the
    // limit.
    LoadFromSerializer([waiting](bool) { *waiting = false; }, request);
    // A session count of exactly 1 waits up to 15 s; other counts, 0 included, wait up to 5 s.
    const float limit = IsFirstSession() ? kFirstSessionLoadTimeout : kLoadTimeout;
    auto watch = tessaro::StopWatch::Create();
    // A named awaiter: g++ 12 destroys temporaries of a co_await expression twice.
    auto answered = platform::Until([waiting, watch, limit] { return !*waiting || watch.Timer() >= limit; });
    co_await answered;
    // Still waiting here means that the limit ended the wait. Marking the request expired sends a
    // late answer to the branch that keeps the local record.
    if (*waiting) {
      request->expired = true;
      kProfileLog.Warning("No answer from serializer within {} s; going on with the local record", limit);
    }
  }
}

void Profile::Reset() {
  // The quit is requested first, yet the wipe below still runs to its end in this call; without an
  // engine only the wipe happens.
  if (platform::HasEngine()) platform::CurrentEngine().RequestQuit();
  platform::prefs::DeleteAll();
  tessaro::PlayerPrefsEx::ClearData();
  // Replaces the record in memory as well, since a later save would otherwise write the old values
  // back. The declared type is kept.
  GetProfileState().data = GetDataType().create();
  // Writes the blank record to the local store and, with a serializer set, to the cloud too; while
  // saves are held it writes neither.
  Save();
}
TESSARO_CONSOLE_COMMAND("profile", "reset", ": Quit the game, clear all and reset profile data", Profile::Reset);

void Profile::Display() { kProfileLog.Info("{}", GetDataType().toJson(Data()).dump(4)); }
TESSARO_CONSOLE_COMMAND("profile", "display", ": Display all profile data", Profile::Display);

}  // namespace infrastructure
