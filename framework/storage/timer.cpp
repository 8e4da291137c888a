/*
 * Keeps one process-wide list of countdown timers and works out what is left of each on demand, by
 * subtracting its start from the timer clock, so nothing ticks. The static calls work on that
 * shared state directly, while the component instance only brings the engine's callbacks: Awake
 * loads the list, Update retries a failed save, pause and quit write it. Awake assigns the list as
 * a whole, so it has to run before timers are set or queried.
 */
#include "framework/storage/timer.h"

#include <cmath>
#include <ctime>
#include <limits>

#include "framework/storage/player_prefs_ex.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace tessaro {
namespace {

const platform::Logger kTimerLog{"Timer"};

struct TimerState {
  Timer* instance = nullptr;
  std::vector<Timer::TimeData> data;
  // Added to the wall clock on every read. Save writes only `data`, so a new process starts from
  // zero until the next sync.
  std::chrono::seconds deltaTime{0};
  // A save that failed (a full disk) is tried again a second later, until it
  // is written: nothing else may change the list for a day.
  bool unsaved = false;
  double retryAt = 0;
};

TimerState& GetTimerState() {
  static TimerState state;
  static const bool registered = [] {
    platform::OnEngineReset([] { state = {}; });
    return true;
  }();
  (void)registered;
  return state;
}

// The pointer goes into the vector, so adding or erasing an entry invalidates it. With duplicate
// ids the first entry wins.
Timer::TimeData* Find(std::int32_t id) {
  for (auto& entry : GetTimerState().data)
    if (entry.id == id) return &entry;
  return nullptr;
}

// The local calendar's offset from UTC at `t`, in seconds.
std::int64_t LocalOffset(std::time_t t) {
  std::tm local{};
  if (!::localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

}  // namespace

Timer::LocalTime Timer::CurrentTime() {
  const auto now = platform::HasEngine() ? platform::CurrentEngine().time().Now() : std::chrono::system_clock::now();
  return now + GetTimerState().deltaTime;
}

std::int64_t Timer::CurrentSeconds() {
  // Floors instead of truncating, so times before 1970 also round down: -0.5 s becomes -1.
  const auto unix = std::chrono::floor<std::chrono::seconds>(CurrentTime().time_since_epoch()).count();
  // Unix second 0 at UTC+1 gives 0 + 3600 + 62135596800 = 62135600400.
  return unix + LocalOffset(std::time_t(unix)) + kEpochOffset;
}

std::chrono::seconds Timer::DeltaTime() { return GetTimerState().deltaTime; }

bool Timer::Set(std::int32_t timerId, float duration, std::int64_t startTime) {
  TimeData* entry = Find(timerId);
  if (!entry) {
    GetTimerState().data.push_back(TimeData{timerId, 0, 0});
    // Taken after the push, which may have moved the whole list.
    entry = &GetTimerState().data.back();
  }
  entry->duration = duration;
  entry->startTime = startTime == 0 ? CurrentSeconds() : startTime;
  return Save();
}

int Timer::GetRemainSeconds(std::int32_t timerId, float duration) {
  if (!Find(timerId)) Set(timerId, duration, 0);
  // Set leaves an entry behind even when its save fails, so this second lookup can't be null.
  const TimeData& entry = *Find(timerId);
  // The two large second counts are subtracted as integers first: as floats
  // they are some 6e10 apart from zero and would lose whole minutes.
  const std::int64_t elapsed = CurrentSeconds() - entry.startTime;
  // A duration of 1.5 with 2 seconds elapsed leaves -0.5, which becomes -1.
  const double remain = std::floor(double(entry.duration) - double(elapsed));
  // Written as a negation so that a NaN duration ends here too; converting NaN or an out-of-range
  // double to int is undefined.
  if (!(remain > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (remain > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return int(remain);
}

bool Timer::Exist(std::int32_t timerId) { return Find(timerId) != nullptr; }

void Timer::Remove(std::int32_t timerId) {
  const auto removed = std::erase_if(GetTimerState().data, [timerId](const TimeData& e) { return e.id == timerId; });
  if (removed > 0) Save();
}

Timer::LocalTime Timer::UnixTimeToLocalTime(std::int64_t date) {
  using std::chrono::seconds;
  using std::chrono::system_clock;
  // The clock's range in seconds, with room for the offset added later.
  constexpr std::int64_t limit =
      std::chrono::duration_cast<seconds>(system_clock::duration::max()).count() / 2;
  if (date > limit || date < -limit) return CurrentTime();
  return LocalTime(seconds(date));
}

void Timer::SyncTimer(std::int64_t unixTime) {
  if (unixTime < kEarliestTrustedTime) return;
  const auto now = platform::HasEngine() ? platform::CurrentEngine().time().Now() : std::chrono::system_clock::now();
  // Measured from the raw clock, so repeated syncs replace the offset instead of adding up. With
  // the clock at 1000.4 and a trusted 1010, 9.6 floors to 9. An out-of-range time comes back as
  // the current timer time, which leaves the offset as it was.
  GetTimerState().deltaTime = std::chrono::floor<std::chrono::seconds>(UnixTimeToLocalTime(unixTime) - now);
  constexpr std::chrono::hours k1800Days{24 * 1800};
  if (GetTimerState().deltaTime > k1800Days || GetTimerState().deltaTime < -k1800Days)
    kTimerLog.Info("Timer synced {} s away from the device clock", GetTimerState().deltaTime.count());
}

void Timer::InitializeTimer() {
  if (Instance()) return;
  platform::World& world = platform::CurrentEngine().world();
  platform::Object* object = world.CreateObject(kObjectName);
  object->AddComponent<Timer>();
  world.DontDestroyOnLoad(object);
}

Timer* Timer::Instance() { return GetTimerState().instance; }

const std::vector<Timer::TimeData>& Timer::Data() { return GetTimerState().data; }

void Timer::Clear() {
  // Only memory is emptied; the stored list stays until the next save.
  GetTimerState().data.clear();
  GetTimerState().deltaTime = std::chrono::seconds(0);
}

bool Timer::Save() {
  const bool saved = PlayerPrefsEx::SetObject(kStoreKey, GetTimerState().data);
  GetTimerState().unsaved = !saved;
  if (!saved && platform::HasEngine()) GetTimerState().retryAt = platform::CurrentEngine().time().realtime() + 1;
  return saved;
}

bool Timer::Unsaved() { return GetTimerState().unsaved; }

void Timer::Update() {
  // Another failure moves `retryAt` on by a second inside Save, so a full disk isn't hit every
  // frame.
  if (GetTimerState().unsaved && platform::CurrentEngine().time().realtime() >= GetTimerState().retryAt) Save();
}

void Timer::Awake() {
  GetTimerState().instance = this;
  GetTimerState().data = PlayerPrefsEx::GetObject(kStoreKey, GetTimerState().data);
}

void Timer::OnDestroy() {
  // The check keeps a destroyed duplicate from clearing the pointer to the instance that replaced
  // it.
  if (GetTimerState().instance == this) GetTimerState().instance = nullptr;
}

void Timer::OnApplicationPause(bool) { Save(); }

void Timer::OnApplicationQuit() { Save(); }

}  // namespace tessaro
