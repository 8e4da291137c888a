#pragma once
// What a test needs of the machine (a locale, an X server, a sound driver).
// A missing capability fails the test, so the suite never passes without
// having run it; a machine that may lack one says so in BRISK_TEST_MAY_LACK
// (names separated by spaces or commas, e.g. "locale xvfb"), and those tests
// are then skipped with a line on standard error.
//
//   BRISK_REQUIRE_CAPABILITY("locale", HasLocale("de_DE.UTF-8"), "de_DE.UTF-8 is not installed");
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace testing_support {

// Whether BRISK_TEST_MAY_LACK names `capability`.
bool MayLack(std::string_view capability);
// Writes the loud line of a skipped test on standard error.
void NoteMissing(std::string_view capability, const std::string& detail);

// Why this test process cannot start a fresh copy of itself, as death tests
// of the "threadsafe" style do; empty when it can. A build run under a
// user-mode emulator cannot: this machine's kernel does not start its programs
// (capability "self-exec").
std::string SelfExecProblem();

}  // namespace testing_support

// Fails (or, when allowed, skips) the current test or SetUp unless `present`.
#define BRISK_REQUIRE_CAPABILITY(capability, present, detail)                                                    \
  if (present) {                                                                                                 \
  } else if (::testing_support::MayLack(capability)) {                                                           \
    ::testing_support::NoteMissing(capability, detail);                                                          \
    GTEST_SKIP() << "this machine lacks " << (capability) << ": " << (detail);                                   \
  } else                                                                                                         \
    GTEST_FAIL() << "this machine lacks " << (capability) << ": " << (detail)                                     \
                 << " (BRISK_TEST_MAY_LACK=" << (capability) << " lets the test skip instead)"
