// Prefab and template files (<assets>/<path>.json): any bytes as the file,
// read as the resource loader reads it, built into the world, run for a
// frame and destroyed.
#include <string>
#include <vector>

#include "fuzz/support.h"
#include "platform/app/engine.h"
#include "platform/records/json.h"
#include "platform/resources/templates.h"
#include "platform/scene/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Engine& engine = brisk_fuzz::Engine();
  // As resources::LoadJson: comments allowed; text that is not JSON is no prefab.
  const platform::Json prefab = platform::Json::parse(brisk_fuzz::Text(data, size), nullptr, false, true);
  if (prefab.is_discarded()) return 0;
  std::vector<std::string> problems;
  platform::Templates::Build(engine.world(), prefab, nullptr, problems);
  // Start and Update of what was built; then the scene is emptied (what the
  // frame destroyed on its own is gone already, so no pointer is kept).
  engine.Frame();
  engine.world().LoadScene([](platform::World&) {});
  engine.Frame();
  return 0;
}
