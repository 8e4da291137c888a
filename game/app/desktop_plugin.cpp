/*
 * Decides whether a run loads the Java plugin, checks the plugin's script and brings up the VM.
 * The check needs no VM, so a bad script can be reported before one exists. Starting has a fixed
 * order: the class path goes into the options, the VM starts with them, and only then is the
 * plugin configured.
 */
#include "game/app/desktop_plugin.h"

#include <filesystem>
#include <fstream>

#include "platform/jni/error.h"
#include "platform/jni/vm.h"
#include "platform/log/log.h"
#include "platform/records/json.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "plugin/desktop_plugin.h"

namespace brisk {
namespace {

const platform::Logger kDesktopPluginLog{"Brisk"};

// The plugin reads at most this much; a larger script is a wrong file.
constexpr std::size_t kMaxScriptBytes = 1u << 20;

}  // namespace

bool WantsPlugin(const AppOptions& options, bool headless) {
  if (options.noPlugin) return false;
  // An explicit request outweighs headless: a headless run with a script loads the plugin, one
  // with neither option does not.
  return options.plugin || !options.pluginScript.empty() || !headless;
}

bool CheckPluginScript(const std::string& file, std::string& error) {
  std::error_code ec;
  // With an error code passed in, a file system failure reads as false instead of throwing.
  if (std::filesystem::is_directory(file, ec)) {
    error = "it is a folder";
    return false;
  }
  if (!std::filesystem::exists(file, ec)) {
    error = "it does not exist";
    return false;
  }
  std::string reason;
  auto text = platform::files::ReadLimited(file, kMaxScriptBytes, &reason);
  if (!text) {
    error = reason.empty() ? "it can't be read" : reason;
    return false;
  }
  // The last argument turns parse exceptions off; malformed text comes back as a discarded value.
  platform::Json script = platform::Json::parse(*text, nullptr, false);
  if (script.is_discarded() || !script.is_object()) {
    error = "it is not a JSON object";
    return false;
  }
  return true;
}

bool StartDesktopPlugin(const AppOptions& options) {
  platform::jni::VmOptions vm;
  vm.classPath = harrow::ClassPath(harrow::ExecutableFolder());
  if (!platform::jni::StartVm(vm)) return false;
  try {
    harrow::Configure({.dataDir = platform::paths::DataDir(),
                       .script = options.pluginScript,
                       .seed = std::uint32_t(options.seed)});
  } catch (const platform::jni::JavaError& e) {
    kDesktopPluginLog.Exception(e);
    return false;
  }
  return true;
}

}  // namespace brisk
