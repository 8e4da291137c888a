#pragma once
// The request and response log messages of the HTTP client. Values of
// headers and query parameters that carry credentials (authorization,
// cookie, key, token) are replaced by "[redacted]", and long bodies are cut,
// so a log shared in a bug report gives away no secret and stays readable.
#include <optional>
#include <string>
#include <string_view>

#include "framework/net/transfers.h"

namespace tessaro::net {

inline constexpr std::string_view kRedacted = "[redacted]";
inline constexpr std::size_t kLoggedBodyBytes = 2048;

bool IsSecretName(std::string_view name);
std::string RedactUrl(std::string_view url);
// {Name[value] Other[value]}, secrets redacted.
std::string DumpHeaders(const HeaderList& headers);
// At most `limit` bytes (never splitting a UTF-8 character), then a note of what was left out.
std::string CutForLog(std::string_view body, std::size_t limit = kLoggedBodyBytes);

std::string RequestLog(std::string_view method, std::string_view url, const std::optional<HeaderList>& header,
                       const std::optional<std::string>& postData);
std::string ResponseLog(std::string_view method, std::string_view url, const Transfer* transfer,
                        std::string_view errorWhenUnfinished);

}  // namespace tessaro::net
