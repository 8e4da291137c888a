#pragma once
// The desktop plugin from the C++ side: where its jar is, and the settings
// its next main object starts with (handed over as Java system properties,
// which its constructor reads).
//
//   platform::jni::StartVm({.classPath = harrow::ClassPath(binDir)});
//   harrow::Configure({.dataDir = platform::paths::DataDir(), .script = "faults.json", .seed = 7});
#include <cstdint>
#include <filesystem>
#include <vector>

namespace harrow {

inline constexpr const char* kJarName = "harrow-desktop.jar";

struct DesktopSettings {
  // The game's data folder; the plugin's files go to its "harrow" folder.
  std::filesystem::path dataDir;
  // A fault script (docs/plugin-script.md); empty: the plugin's defaults.
  std::filesystem::path script;
  // The seed of the plugin's choices when the script names none.
  std::uint32_t seed = 1;
};

// The platform's jar and the plugin's, both in `folder`.
std::vector<std::filesystem::path> ClassPath(const std::filesystem::path& folder);
// The folder the running executable is in (where the jars are built).
std::filesystem::path ExecutableFolder();
// Hands `settings` to the plugin objects made from now on. Needs a running VM
// (throws platform::jni::JavaError otherwise).
void Configure(const DesktopSettings& settings);

}  // namespace harrow
