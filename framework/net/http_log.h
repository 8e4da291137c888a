#pragma once
// The request and response log messages of the HTTP client, safe to paste
// into a bug report:
// - values whose name marks a credential are replaced by "[redacted]": in
//   query and fragment parameters ("#access_token=..."), header names
//   ("X-Api-Secret") and the user info of a URL ("https://u:p@h/");
// - bodies of requests that carry credentials (a secret header or parameter,
//   user info, or a body that reads like credentials) are not logged, nor are
//   their answers; only their size is;
// - long bodies are cut, so the log stays readable.
// A name is a credential when it contains, whatever its case, a part such as
// key, token, secret, pass, auth, sig, session, cookie or credential, or is
// one of a few short well-known names (sid, code, otp, pin).
#include <optional>
#include <string>
#include <string_view>

#include "framework/net/transfers.h"

namespace tessaro::net {

inline constexpr std::string_view kRedacted = "[redacted]";
inline constexpr std::size_t kLoggedBodyBytes = 2048;

// Percent-escapes are decoded and '+' read as a space before the name is judged.
bool IsSecretName(std::string_view name);
std::string RedactUrl(std::string_view url);
// User info, or a query or fragment parameter with a secret name.
bool UrlCarriesCredentials(std::string_view url);
// A secret name used as a field: `"password": ...`, `token=...`, `api key: ...`.
bool BodyLooksLikeCredentials(std::string_view body);
bool CarriesCredentials(std::string_view url, const std::optional<HeaderList>& header,
                        const std::optional<std::string>& postData);
// {Name[value] Other[value]}, secrets redacted.
std::string DumpHeaders(const HeaderList& headers);
// At most `limit` bytes (never splitting a UTF-8 character), then a note of what was left out.
std::string CutForLog(std::string_view body, std::size_t limit = kLoggedBodyBytes);
// What stands in the log for a body that is not logged.
std::string WithheldBody(std::size_t bytes);

std::string RequestLog(std::string_view method, std::string_view url, const std::optional<HeaderList>& header,
                       const std::optional<std::string>& postData);
// `requestCarriesCredentials`: the answer to such a request is not logged either.
std::string ResponseLog(std::string_view method, std::string_view url, const Transfer* transfer,
                        std::string_view errorWhenUnfinished, bool requestCarriesCredentials = false);

}  // namespace tessaro::net
