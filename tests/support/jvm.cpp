#include "support/jvm.h"

#include "platform/jni/vm.h"

namespace testing_support {

std::filesystem::path BinJar(const std::string& name) { return std::filesystem::path(BRISK_BIN_DIR) / name; }

std::filesystem::path TestJar(const std::string& name) {
  return std::filesystem::path(BRISK_BIN_DIR).parent_path() / "tests" / name;
}

bool StartJvm(const std::vector<std::filesystem::path>& extraJars) {
  platform::jni::VmOptions options;
  // Test jars first: a test build of a class stands in for the shipped one.
  options.classPath = extraJars;
  options.classPath.push_back(BinJar(platform::jni::kPlatformJar));
  options.classPath.push_back(BinJar("harrow-desktop.jar"));
  // The plugin's disk through the test's own (support/native_disk.h), for any suite.
  options.classPath.push_back(TestJar("harrow-test-disk.jar"));
  return platform::jni::StartVm(options);
}

std::string JvmProblem() { return "no Java VM: " + platform::jni::VmStartError(); }

std::string JdkAbsence() {
  const std::filesystem::path libjvm = platform::jni::DefaultLibjvm();
  if (libjvm.empty()) return "this build names no libjvm";
  if (!std::filesystem::exists(libjvm)) return libjvm.string() + " does not exist";
  for (const char* jar : {platform::jni::kPlatformJar, "harrow-desktop.jar"})
    if (!std::filesystem::exists(BinJar(jar))) return BinJar(jar).string() + " is not built";
  return {};
}

}  // namespace testing_support
