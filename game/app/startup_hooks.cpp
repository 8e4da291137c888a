#include "game/app/startup_hooks.h"

#include "infrastructure/loader/loader.h"

namespace brisk {

void AddStartupHooks(platform::Startup& startup) {
  using M = platform::StartupMoment;
  startup.Add(M::BeforeSplash, "Loader.OnRuntimeInitializeFirst", &infrastructure::Loader::OnRuntimeInitializeFirst);
  startup.Add(M::AfterFirstScene, "Infrastructure.Loader.OnRuntimeInitialize", &infrastructure::Loader::OnRuntimeInitialize);
}

void BuildFirstScene() {}

}  // namespace brisk
