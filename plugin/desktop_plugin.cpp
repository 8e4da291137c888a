/*
 * Locates the jars for the Java VM and passes the plugin's settings to it. ClassPath is needed
 * before the VM starts; Configure calls into Java, so it comes after.
 */
#include "plugin/desktop_plugin.h"

#include <string>

#include "platform/jni/java_object.h"
#include "platform/jni/vm.h"

namespace harrow {
namespace {

void SetProperty(const std::string& key, const std::string& value) {
  platform::jni::JavaObject::CallStaticString("java.lang.System", "setProperty",
                                              "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", key, value);
}

}  // namespace

std::vector<std::filesystem::path> ClassPath(const std::filesystem::path& folder) {
  return {folder / platform::jni::kPlatformJar, folder / kJarName};
}

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  // On Linux this link names the running binary; if it can't be read, the current folder is used.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path(ec) : self.parent_path();
}

void Configure(const DesktopSettings& settings) {
  SetProperty("harrow.dataDir", std::filesystem::absolute(settings.dataDir).string());
  // An empty path stays empty, so that "no script" is not turned into a path.
  SetProperty("harrow.script", settings.script.empty() ? "" : std::filesystem::absolute(settings.script).string());
  SetProperty("harrow.seed", std::to_string(settings.seed));
}

}  // namespace harrow
