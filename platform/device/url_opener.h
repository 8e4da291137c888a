#pragma once
// Opening a web address in the desktop's browser (the store page). The
// opener is started directly, never through a shell, and only addresses that
// pass IsSafeUrl reach it, so no text can become a command or an option.
#include <functional>
#include <string>
#include <string_view>

namespace platform::device {

// An http or https address with a host, made only of the characters an
// address may hold unescaped (no spaces, quotes, backslashes or controls).
bool IsSafeUrl(std::string_view url);
// Hands a safe address to the opener; false (logged) for any other address
// or when the opener could not start.
bool OpenUrl(std::string_view url);
// Replaces the opener ("xdg-open" started without a shell): tests record,
// headless runs only log.
void SetUrlOpener(std::function<bool(const std::string& url)> opener);
// Percent-encodes everything but the unreserved characters, for one query value.
std::string EscapeQueryValue(std::string_view text);

}  // namespace platform::device
