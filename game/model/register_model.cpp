/*
 * Makes the model known to the engine by component name and clears PlayInfo on engine resets. The
 * flag is never cleared, so the reset hook is added once.
 */
#include "game/model/register_model.h"

#include "game/model/gem_base.h"
#include "game/model/play_info.h"
#include "game/model/settings.h"
#include "platform/app/engine.h"
#include "platform/resources/component_types.h"

namespace brisk {

void RegisterModel() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::ComponentTypes::Register<Settings>("Settings");
  platform::ComponentTypes::Register<GemBase>("GemBase");
  platform::OnEngineReset([] { PlayInfo::Reset(); });
}

}  // namespace brisk
