/*
 * Looks up two-word commands in the table from ConsoleCommands::Methods() by exact, case-sensitive
 * match, then checks one entry's help text and parameter type in detail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/console/console_commands.h"

namespace {

// Every command the game's console offers is declared somewhere in its code.
TEST(ConsoleCommandTable, HoldsEveryCommandOfTheGame) {
  const auto& methods = tessaro::ConsoleCommands::Methods();
  // "Test admob" and "test admob" are separate entries, since case counts. The check runs one way:
  // a command in the table but not in this list does not fail the test.
  const char* expected[][2] = {{"Save", "Log"},       {"Clear", "Cache"},     {"Clear", "Data"},
                               {"Path", "Data"},      {"Path", "Cache"},      {"game", "notif"},
                               {"profile", "reset"},  {"profile", "display"}, {"share", "text"},
                               {"share", "log"},      {"share", "screenshot"}, {"test", "rateus"},
                               {"Test", "admob"},     {"test", "admob"},      {"test", "applovin"}};
  for (const auto& words : expected) {
    auto found = std::find_if(methods.begin(), methods.end(),
                              [&](const auto& m) { return m.space == words[0] && m.name == words[1]; });
    EXPECT_NE(found, methods.end()) << words[0] << " " << words[1];
  }
  // Matches on the second word alone, so the first "notif" in any space is taken. The assert after
  // it keeps the end iterator from being dereferenced.
  auto notif = std::find_if(methods.begin(), methods.end(), [](const auto& m) { return m.name == "notif"; });
  ASSERT_NE(notif, methods.end());
  EXPECT_EQ(notif->help, "(delayInSeconds) : Test local notification system");
  ASSERT_EQ(notif->params.size(), 1u);
  EXPECT_EQ(notif->params[0].type, "int");
}

}  // namespace
