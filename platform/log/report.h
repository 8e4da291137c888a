#pragma once
// The one call lower-level pieces use to report a caught exception, so they
// need not include the whole log.
#include <exception>
#include <string_view>

namespace platform::log {
// Logs `error` at the exception level, prefixed by `where` (a tag or a short place name).
void ReportException(std::string_view where, std::exception_ptr error) noexcept;
}  // namespace platform::log
