#pragma once
// Countdown timers that survive restarts (the daily reward's interval, the
// delay of its reminder). Each timer is an id, a start in whole seconds of
// the timer clock and a duration; it reports the seconds that remain
// (negative once it has run out) and never expires by itself.
//
//   Timer::GetRemainSeconds(kDaily, 86400);   // starts the timer on first use
//   Timer::Set(kDaily, 86400);                // restarts it now
//
// The timer clock is the device's local date and time (the engine's wall
// clock, which tests move) plus an offset a trusted time may set; its
// seconds count from 0001-01-01 00:00 on the local calendar. The list is
// kept in the object store under "Tessaro.Timer" as {"obj": [{"id",
// "startTime", "duration"}, ...]}, written on every change (a removal too,
// so a crash never brings a removed timer back), on pause, resume and quit;
// a write that failed is tried again every second until it succeeds.
// Main thread only.
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/records/record.h"
#include "platform/scene/component.h"

namespace tessaro {

class Timer : public platform::Component {
 public:
  static constexpr const char* kStoreKey = "Tessaro.Timer";
  static constexpr const char* kObjectName = "Timer";
  // Seconds from 0001-01-01 to 1970-01-01.
  static constexpr std::int64_t kEpochOffset = 62'135'596'800;
  // Trusted times before this (2022-03-01 13:31:02 UTC) are implausible.
  static constexpr std::int64_t kEarliestTrustedTime = 1'646'141'462;

  struct TimeData {
    std::int32_t id = 0;
    std::int64_t startTime = 0;
    float duration = 0;
    BRISK_RECORD(TimeData, id, startTime, duration)
  };

  using LocalTime = std::chrono::system_clock::time_point;

  // The device's local time plus the offset, and the same in whole seconds
  // since year 1 of the local calendar.
  static LocalTime CurrentTime();
  static std::int64_t CurrentSeconds();

  // Starts (or restarts) a timer: `startTime` 0 means now. Saved at once;
  // false when that save failed (the timer still runs for this session).
  static bool Set(std::int32_t timerId, float duration, std::int64_t startTime = 0);
  // Whole seconds left, rounded down; an unknown id starts a timer of
  // `duration` now (an existing one keeps its own duration).
  static int GetRemainSeconds(std::int32_t timerId, float duration);
  static bool Exist(std::int32_t timerId);
  // Removes every timer of that id, and saves.
  static void Remove(std::int32_t timerId);
  // Follows a trusted Unix time from now on; implausible values are ignored.
  static void SyncTimer(std::int64_t unixTime);
  // Unix seconds as a local time; the current local time when out of range.
  static LocalTime UnixTimeToLocalTime(std::int64_t date);
  static std::chrono::seconds DeltaTime();

  // Start-up (before the first scene): the persistent "Timer" object.
  static void InitializeTimer();
  static Timer* Instance();
  static const std::vector<TimeData>& Data();
  // Forgets the list and the offset, as at process start (the instance stays).
  static void Clear();
  // False when the list could not be written (the store has said why); it
  // is then tried again every second of real time until it is.
  static bool Save();
  static bool Unsaved();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};

}  // namespace tessaro
