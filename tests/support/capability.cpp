/*
 * Reads the names a machine may lack from the environment at every query, prints the line of a
 * skipped test, and tells from a build setting whether the test program can start itself again.
 */
#include "support/capability.h"

#include <cstdio>
#include <cstdlib>

namespace testing_support {

bool MayLack(std::string_view capability) {
  const char* list = std::getenv("BRISK_TEST_MAY_LACK");
  if (!list) return false;
  std::string_view rest(list);
  while (!rest.empty()) {
    const auto end = rest.find_first_of(" ,");
    // Whole names are compared, so "x" doesn't match "xvfb"; for the last name `end` is npos and
    // substr takes all that remains.
    if (rest.substr(0, end) == capability) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

void NoteMissing(std::string_view capability, const std::string& detail) {
  // Null when no test is running, hence the "?" below.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::fprintf(stderr, "SKIPPED %s.%s: this machine lacks %.*s (%s)\n", test ? test->test_suite_name() : "?",
               test ? test->name() : "?", int(capability.size()), capability.data(), detail.c_str());
}

std::string SelfExecProblem() {
#if defined(BRISK_TESTS_EMULATED)
  return "its programs run under an emulator, which the kernel here does not start by itself";
#else
  return {};
#endif
}

}  // namespace testing_support
