// The profile's part of start-up: post-load actions 20 (cloud sign-in), 50
// (load and count the session) and 100 (first session), and its summary section.
#include <climits>

#include "framework/util/stop_watch.h"
#include "infrastructure/analytics/analytics.h"
#include "infrastructure/analytics/events.h"
#include "infrastructure/loader/loader.h"
#include "infrastructure/profile/profile.h"
#include "infrastructure/profile/profile_auto_save.h"
#include "platform/app/summary.h"
#include "platform/tasks/waits.h"

namespace infrastructure {
namespace {

const platform::Logger kProfileStartupLog{"Profile"};

// Starts the sign-in; the flag clears when it answers or could not start.
// (Kept out of the coroutine: g++ 12 mishandles try blocks and early returns there.)
std::shared_ptr<bool> StartSignIn(Profile::ISerializer& serializer) {
  auto waiting = std::make_shared<bool>(true);
  try {
    serializer.SignIn([waiting](bool) { *waiting = false; });
  } catch (const std::exception& e) {
    kProfileStartupLog.Exception(e);
    *waiting = false;
  }
  return waiting;
}

platform::Task<> SignIn() {
  if (auto serializer = Profile::Serializer()) {
    Analytics::Design::NewUniqueEvent(events::kProviders, events::kAppLoadingSignin, false);
    auto waiting = StartSignIn(*serializer);
    auto watch = tessaro::StopWatch::Create();
    // A named awaiter: g++ 12 destroys temporaries of a co_await expression twice.
    auto answered = platform::Until([waiting, watch] { return !*waiting || watch.Timer() >= Profile::kSignInTimeout; });
    co_await answered;
  } else {
    co_await platform::NextFrame();
  }
}

platform::Task<> LoadAndCountSession() {
  Analytics::Design::NewUniqueEvent(events::kProviders, events::kAppLoadingProfile, false);
  kProfileStartupLog.Info("Loading player profile");
  auto load = Profile::Load();
  co_await load;
  // A forged or ancient count stays at the top instead of wrapping negative.
  const int sessions = Profile::Sessions();
  Profile::SetSessions(sessions < INT_MAX ? sessions + 1 : INT_MAX);
  kProfileStartupLog.Info("Loaded player profile. session: {}", Profile::Sessions());
  Profile::HoldSavesForFirstSession(Profile::IsFirstSession());
  ProfileAutoSave::Create();
}

platform::Task<> Completed() {
  Analytics::Design::NewUniqueEvent(events::kProviders, events::kAppLoadingCompleted, false);
  if (Profile::IsFirstSession()) {
    Profile::HoldSavesForFirstSession(false);
    Profile::OnFirstSession().Raise();
    kProfileStartupLog.Info("Invoked first session");
  }
  co_await platform::NextFrame();
}

}  // namespace

void Profile::OnInitialize() {
  if (AutoSignin()) Loader::AddPostloadAction(20, &SignIn);
  Loader::AddPostloadAction(50, &LoadAndCountSession);
  Loader::AddPostloadAction(100, &Completed);
  platform::summary::Add("profile", [] {
    return platform::Json{{"sessions", Sessions()}, {"isFirstSession", IsFirstSession()},
                          {"level", Level()},       {"gems", Gems()},
                          {"coins", Coins()},       {"keys", Keys()},
                          {"noAds", NoAds()},       {"dataType", GetDataType().name}};
  });
}

}  // namespace infrastructure
