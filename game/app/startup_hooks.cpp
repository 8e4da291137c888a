/*
 * Fills a table of start-up hooks, each tied to a moment, and runs the moments around the building
 * of the first scene. Early hooks register content types and bring up the web client and the
 * profile, which the scene and the loader then rely on. The scene hands the game entry object its
 * settings through static setters before creating it. The last moment starts the loader and the
 * services that come after the scene.
 */
#include "game/app/startup_hooks.h"

#include "bridge/analytics.h"
#include "bridge/harrowlink.h"
#include "bridge/play_services.h"
#include "bridge/utils.h"
#include "framework/audio/audio_manager.h"
#include "framework/console/console.h"
#include "framework/core/core.h"
#include "framework/localization/local_kit.h"
#include "framework/net/http.h"
#include "framework/screens/game.h"
#include "framework/screens/game_canvas.h"
#include "framework/screens/screen_templates.h"
#include "game/ads/brisk_ad.h"
#include "game/app/loader.h"
#include "game/gameplay/hero_camera.h"
#include "game/gameplay/register.h"
#include "game/model/profile.h"
#include "game/model/register_model.h"
#include "game/model/settings.h"
#include "game/screens/game_screens.h"
#include "infrastructure/ad/brisk_ad_dummy.h"
#include "infrastructure/analytics/recording_analytics.h"
#include "infrastructure/config/config.h"
#include "infrastructure/loader/loader.h"
#include "infrastructure/monitoring/monitoring_fps.h"
#include "infrastructure/profile/profile.h"
#include "platform/app/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/storage/save_notice.h"
#include "platform/ui/ui_builder.h"

namespace brisk {
// StartGame reaches this through the first moment, so registration is done before the scene is
// built and before later hooks run.
void RegisterContentTypes() {
  platform::RegisterPhysicsComponents();
  tessaro::RegisterFrameworkComponentTypes();
  tessaro::RegisterFrameworkScreens();
  RegisterModel();
  RegisterGameplayComponents();
  RegisterGameScreens();
}

namespace {

// The loader's downloads go through the web client: one attempt, no timeout.
void ConnectLoaderToHttp() {
  infrastructure::Loader::SetFetcher([](const std::string& url, std::function<void(std::optional<std::string>)> done) {
    // The trailing 0 and 1 are the timeout (none) and the number of attempts. `done` is captured
    // by copy, so it stays valid if the download ends after the fetcher has returned.
    tessaro::Http::DownloadText(url, [done](std::optional<std::string> text) { done(std::move(text)); }, 0, 1);
  });
}

// The developer console shows while debug mode is on, from the start.
void FollowDebugMode() {
  // Kept between calls: if start-up runs again in the same process, the old subscription is
  // replaced. Otherwise each run would add another handler. 0 means that there is no subscription
  // yet.
  static platform::EventToken token = 0;
  auto& changed = infrastructure::Config::OnDebugModeChanged();
  if (token) changed.Unsubscribe(token);
  token = changed.Subscribe([](bool on) { tessaro::Console::Enable(on); });
  // The subscription only hears of later changes, so the present mode is applied by hand.
  tessaro::Console::Enable(infrastructure::Config::DebugMode());
}

}  // namespace

// Only fills the table; the hooks run when StartGame runs their moment.
void AddStartupHooks(platform::Startup& startup) {
  using M = platform::StartupMoment;
  using infrastructure::Loader;
  startup.Add(M::BeforeSplash, "Loader.OnRuntimeInitializeFirst", &Loader::OnRuntimeInitializeFirst);
  startup.Add(M::BeforeSplash, "Brisk.RegisterContentTypes", &RegisterContentTypes);
  startup.Add(M::CodeLoaded, "Tessaro.Localization.LocalKit.OnRuntimeInitialize",
              &tessaro::localization::LocalKit::OnRuntimeInitialize);
  // The plugin's analytics when the plugin can be made, else the desktop recorder.
  startup.Add(M::CodeLoaded, "Harrowlink.Analytics.OnRuntimeInitialize", &harrowlink::Analytics::OnRuntimeInitialize);
  // One hook does both steps, so the client is initialized before the loader is pointed at it. The
  // loader itself starts in the last moment, when its fetcher is already set.
  startup.Add(M::BeforeFirstScene, "Tessaro.Http.Initialize", [] {
    tessaro::Http::Initialize();
    ConnectLoaderToHttp();
  });
  startup.Add(M::BeforeFirstScene, "Harrowlink.Harrowlink.OnRuntimeInitialize",
              &harrowlink::Harrowlink::OnRuntimeInitialize);
  // This is the game's own Profile. infrastructure::Profile is a different class, with a hook of
  // its own in the last moment.
  startup.Add(M::BeforeFirstScene, "Brisk.Profile.Initialize", &Profile::Initialize);
  startup.Add(M::AfterFirstScene, "Tessaro.AudioManager.OnInitialize", &tessaro::AudioManager::OnInitialize);
  startup.Add(M::AfterFirstScene, "Infrastructure.BriskAdDummy.OnRuntimeInitialize",
              &infrastructure::BriskAdDummy::OnRuntimeInitialize);
  startup.Add(M::AfterFirstScene, "Brisk.Ad.OnRuntimeInitialize", &Ad::OnRuntimeInitialize);
  // Inside this function plain Loader means the infrastructure class, because of the using
  // declaration above. The game's subclass therefore needs its full name as the type to create.
  startup.Add(M::AfterFirstScene, "Infrastructure.Loader.OnRuntimeInitialize",
              &Loader::OnRuntimeInitialize<brisk::Loader>);
  startup.Add(M::AfterFirstScene, "Infrastructure.Profile.OnInitialize", &infrastructure::Profile::OnInitialize);
  startup.Add(M::AfterFirstScene, "Infrastructure.Mono.MonitoringFPS.OnLoad", &infrastructure::MonitoringFPS::OnLoad);
  startup.Add(M::AfterFirstScene, "Tessaro.Console.FollowDebugMode", &FollowDebugMode);
  // Only with the plugin started: off the device nothing would answer them.
  startup.Add(M::AfterFirstScene, "Harrowlink.PlayServices.OnRuntimeInitialize",
              &harrowlink::PlayServices::OnRuntimeInitialize);
  startup.Add(M::AfterFirstScene, "Harrowlink.Utils.OnRuntimeInitialize", &harrowlink::Utils::OnRuntimeInitialize);
}

// Needs a current engine, and expects the first three moments to have run.
void BuildFirstScene() {
  platform::World& world = platform::CurrentEngine().world();
  // The player learns at once when progress can't be saved, whatever screen is up.
  platform::saves::ShowNoticesOnScreen(world);
  platform::Object* camera = world.CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<platform::Camera>();
  camera->AddComponent<HeroCamera>();
  platform::Object* canvas = platform::ui::CreateCanvas(world, "GameCanvas");
  canvas->AddComponent<tessaro::GameCanvas>();
  // The device settings live in the first scene: loaded now, before anything
  // reads them, and written back on pause and quit for the whole run.
  platform::Object* settings = world.CreateObject("Settings");
  settings->AddComponent<Settings>();
  world.DontDestroyOnLoad(settings);
  // The entry object subscribes to "load completed" before any moment-4 hook.
  tessaro::Game::SetLoadCompletedEvent(&infrastructure::Loader::OnLoadCompleted());
  // Only stores the callback; the first session doesn't start here.
  tessaro::Game::SetFirstSessionSetup([] { Profile::StartFirstSession(); });
  // The state is chosen by its name as text, so the compiler won't notice if the screen is
  // renamed.
  tessaro::Game::SetFirstState("State_Main");
  // Created last, so the event, the callback and the first state set above are in place before the
  // component can read them.
  world.CreateObject("Game")->AddComponent<tessaro::Game>();
}

// Each call builds a fresh table that lasts only until it returns.
void StartGame() {
  platform::Startup startup;
  AddStartupHooks(startup);
  startup.Run(platform::StartupMoment::BeforeSplash);
  startup.Run(platform::StartupMoment::CodeLoaded);
  startup.Run(platform::StartupMoment::BeforeFirstScene);
  // Has to stay between these two moments: the scene relies on the registered types and the
  // initialized profile, and the entry object must be listening before the loader starts.
  BuildFirstScene();
  startup.Run(platform::StartupMoment::AfterFirstScene);
}

}  // namespace brisk
