#include "framework/net/http_log.h"

#include <algorithm>
#include <cctype>

#include "framework/util/debug_ex.h"
#include "platform/records/json.h"

namespace tessaro::net {
namespace {

constexpr std::string_view kSecretParts[] = {"key",    "token",   "secret", "pass", "pwd",  "auth",  "sig",
                                             "session", "cookie", "credential", "bearer", "private", "jwt", "csrf",
                                             "xsrf"};
// Too short to look for inside other names, but credentials on their own.
constexpr std::string_view kSecretNames[] = {"sid", "code", "otp", "pin"};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Lower case, percent-escapes decoded, '+' as a space: "Api%5FKey" reads "api_key".
std::string NormalName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == '%' && i + 2 < name.size()) {
      int hi = HexValue(name[i + 1]), lo = HexValue(name[i + 2]);
      if (hi >= 0 && lo >= 0) {
        c = char(hi * 16 + lo);
        i += 2;
      }
    } else if (c == '+') {
      c = ' ';
    }
    out += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// Appends `params` ("a=1&token=t&b") with the values of secret names redacted.
void RedactParams(std::string_view params, std::string& out, bool& found) {
  while (true) {
    const auto amp = params.find('&');
    const std::string_view param = params.substr(0, amp);
    const auto eq = param.find('=');
    if (eq != std::string_view::npos && IsSecretName(param.substr(0, eq))) {
      found = true;
      out += param.substr(0, eq + 1);
      out += kRedacted;
    } else {
      out += param;
    }
    if (amp == std::string_view::npos) return;
    out += '&';
    params.remove_prefix(amp + 1);
  }
}

std::string Redact(std::string_view url, bool& found) {
  std::string out;
  out.reserve(url.size());
  // User info: "scheme://user:password@host" (or "//user@host").
  std::size_t authority = std::string_view::npos;
  if (const auto scheme = url.find("://"); scheme != std::string_view::npos && url.find_first_of("/?#") > scheme)
    authority = scheme + 3;
  else if (url.starts_with("//"))
    authority = 2;
  std::size_t rest = 0;
  if (authority != std::string_view::npos) {
    const std::size_t end = std::min(url.find_first_of("/?#", authority), url.size());
    const auto at = url.substr(authority, end - authority).rfind('@');
    if (at != std::string_view::npos) {
      found = true;
      out += url.substr(0, authority);
      out += kRedacted;
      rest = authority + at;
    }
  }
  const auto query = url.find('?', rest);
  const auto fragment = url.find('#', rest);
  const bool hasQuery = query != std::string_view::npos && (fragment == std::string_view::npos || query < fragment);
  const std::size_t pathEnd = hasQuery ? query : std::min(fragment, url.size());
  out += url.substr(rest, pathEnd - rest);
  if (hasQuery) {
    out += '?';
    const std::size_t end = fragment == std::string_view::npos ? url.size() : fragment;
    RedactParams(url.substr(query + 1, end - query - 1), out, found);
  }
  if (fragment != std::string_view::npos) {
    // "#access_token=..." or a route with its own query, "#/done?token=...".
    std::string_view frag = url.substr(fragment + 1);
    out += '#';
    const auto inner = frag.find('?');
    if (inner != std::string_view::npos) {
      out += frag.substr(0, inner + 1);
      RedactParams(frag.substr(inner + 1), out, found);
    } else if (frag.find('=') != std::string_view::npos) {
      RedactParams(frag, out, found);
    } else {
      out += frag;
    }
  }
  return out;
}

bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '%' || c == '[' ||
         c == ']' || c == '+';
}

}  // namespace

bool IsSecretName(std::string_view name) {
  const std::string n = NormalName(name);
  for (std::string_view part : kSecretParts)
    if (n.find(part) != std::string::npos) return true;
  for (std::string_view whole : kSecretNames)
    if (n == whole) return true;
  return false;
}

std::string RedactUrl(std::string_view url) {
  bool found = false;
  return Redact(url, found);
}

bool UrlCarriesCredentials(std::string_view url) {
  bool found = false;
  Redact(url, found);
  return found;
}

bool BodyLooksLikeCredentials(std::string_view body) {
  std::size_t i = 0;
  while (i < body.size()) {
    if (!IsNameChar(body[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < body.size() && IsNameChar(body[i])) ++i;
    const std::string_view name = body.substr(start, i - start);
    // A field name: then perhaps a closing quote and blanks, then ':' or '='.
    std::size_t j = i;
    if (j < body.size() && (body[j] == '"' || body[j] == '\'')) ++j;
    while (j < body.size() && (body[j] == ' ' || body[j] == '\t')) ++j;
    if (j < body.size() && (body[j] == ':' || body[j] == '=') && IsSecretName(name)) return true;
    // "api key": a name in two words counts by its last one, which the scan reaches next.
  }
  return false;
}

bool CarriesCredentials(std::string_view url, const std::optional<HeaderList>& header,
                        const std::optional<std::string>& postData) {
  if (UrlCarriesCredentials(url)) return true;
  if (header)
    for (const auto& [name, value] : *header)
      if (IsSecretName(name)) return true;
  return postData && BodyLooksLikeCredentials(*postData);
}

std::string DumpHeaders(const HeaderList& headers) {
  platform::Json map = platform::Json::object();
  for (const auto& [name, value] : headers) map[name] = IsSecretName(name) ? std::string(kRedacted) : value;
  return DebugEx::GetStringDebug(map, 1);
}

std::string CutForLog(std::string_view body, std::size_t limit) {
  if (body.size() <= limit) return std::string(body);
  // Steps back over UTF-8 continuation bytes. With a limit of 4 and "abc" followed by a two-byte
  // character, byte 4 is a continuation, so the cut moves to 3 and the note says 2 more bytes.
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(body[end]) & 0xC0) == 0x80) --end;
  return std::string(body.substr(0, end)) + "... (" + std::to_string(body.size() - end) + " more bytes)";
}

std::string WithheldBody(std::size_t bytes) {
  return std::string(kRedacted) + " (" + std::to_string(bytes) + " bytes)";
}

std::string RequestLog(std::string_view method, std::string_view url, const std::optional<HeaderList>& header,
                       const std::optional<std::string>& postData) {
  std::string text = "\n" + std::string(method) + " " + RedactUrl(url);
  if (header) text += "\nHeader: " + DumpHeaders(*header);
  if (postData)
    text += "\nPostData:" +
            (CarriesCredentials(url, header, postData) ? WithheldBody(postData->size()) : CutForLog(*postData));
  return text + "\n";
}

std::string ResponseLog(std::string_view method, std::string_view url, const Transfer* transfer,
                        std::string_view errorWhenUnfinished, bool requestCarriesCredentials) {
  const bool finished = transfer && transfer->done();
  std::string error = finished ? transfer->error() : std::string(errorWhenUnfinished);
  const std::string_view body = transfer ? std::string_view(transfer->body()) : std::string_view();
  const bool withhold = requestCarriesCredentials || UrlCarriesCredentials(url) || BodyLooksLikeCredentials(body);
  return "\nDownloaded " + std::to_string(body.size()) + " Bytes from " + std::string(method) + " " +
         RedactUrl(url) + "\nResponseCode: " + std::to_string(transfer ? transfer->responseCode() : 0) +
         "\nHeader: " + DumpHeaders(transfer ? transfer->headers() : HeaderList{}) +
         "\nError: " + (error.empty() ? "No error" : error) + "\n" +
         (withhold ? WithheldBody(body.size()) : CutForLog(body)) + "\n";
}

}  // namespace tessaro::net
