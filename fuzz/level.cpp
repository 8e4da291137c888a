// Level definitions (<assets>/Game/Levels/*.json): any bytes as a level file,
// loaded as the factory loads one and its road built as the play ground
// builds it, over the shipped themes and road pieces.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/support.h"
#include "game/model/content_loading.h"
#include "game/model/factory.h"
#include "platform/app/engine.h"
#include "platform/resources/resources.h"
#include "platform/scene/world.h"

namespace {
namespace fs = std::filesystem;

constexpr const char* kLevel = "Game/Levels/FuzzLevel";
// Enough pieces to cover a level's road; longer lists only repeat the work.
constexpr std::size_t kMaxPieces = 12;

// An asset folder that is the shipped one except for Game/Levels, which holds
// only the fuzzed file: links to everything else.
fs::path MakeAssetRoot() {
  const fs::path shipped = platform::resources::Root();
  const fs::path root = brisk_fuzz::Scratch() / "assets";
  fs::create_directories(root / "Game" / "Levels");
  for (const auto& entry : fs::directory_iterator(shipped))
    if (entry.path().filename() != "Game") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(shipped / "Game"))
    if (entry.path().filename() != "Levels")
      fs::create_directory_symlink(entry.path(), root / "Game" / entry.path().filename());
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Engine& engine = brisk_fuzz::Engine();
  static const fs::path root = [] {
    fs::path made = MakeAssetRoot();
    platform::resources::SetRoot(made);
    return made;
  }();
  brisk_fuzz::WriteFile(root / (std::string(kLevel) + ".json"), brisk_fuzz::Text(data, size));
  platform::resources::ClearCache();

  std::vector<std::string> problems;
  const auto level = brisk::content::LoadLevel(kLevel, problems);
  if (level) {
    using Roads = brisk::Factory::Roads;
    Roads::CreateStart(nullptr, level->theme);
    const std::size_t pieces = std::min(level->segments.size(), kMaxPieces);
    for (std::size_t i = 0; i < pieces; ++i) Roads::Create(nullptr, level->theme, level->segments[i]);
    Roads::CreateEnd(nullptr, level->theme);
  }
  engine.world().LoadScene([](platform::World&) {});
  engine.Frame();
  return 0;
}
