#pragma once
// The Java VM of a test process, started once with the platform's jar, the
// desktop plugin's jar and the test jars a suite needs. A machine without a
// JDK fails these tests unless BRISK_TEST_MAY_LACK names "jdk".
//
//   BRISK_REQUIRE_CAPABILITY("jdk", testing_support::StartJvm(), testing_support::JvmProblem());
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// The jars the test binaries are given, by name: build/bin's and build/tests'.
std::filesystem::path BinJar(const std::string& name);
std::filesystem::path TestJar(const std::string& name);

// Starts the process's VM with the platform's jar, the plugin's jar and
// `extraJars` (only the first call's list counts); whether it runs.
bool StartJvm(const std::vector<std::filesystem::path>& extraJars = {});
// Why it does not run.
std::string JvmProblem();

}  // namespace testing_support
