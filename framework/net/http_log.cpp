/*
 * Builds the log text for a request and for its response. URLs pass through RedactUrl() and
 * headers through DumpHeaders(), and both ask IsSecretName() which values to hide. Bodies pass
 * through CutForLog(), while the byte count in a response is that of the whole body received.
 */
#include "framework/net/http_log.h"

#include <algorithm>
#include <cctype>

#include "framework/util/debug_ex.h"
#include "platform/records/json.h"

namespace tessaro::net {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// Matches parts of names without regard to case, so "X-Api-Key" is secret through "key". A
// harmless "monkey" is hidden as well.
bool IsSecretName(std::string_view name) {
  const std::string n = Lower(name);
  for (std::string_view part : {"authorization", "cookie", "key", "token"})
    if (n.find(part) != std::string::npos) return true;
  return false;
}

std::string RedactUrl(std::string_view url) {
  auto query = url.find('?');
  if (query == std::string_view::npos) return std::string(url);
  // Searched from the "?" on and copied back unchanged at the end: "a?id=1&token=x#top" becomes
  // "a?id=1&token=[redacted]#top".
  auto fragment = url.find('#', query);
  std::string out(url.substr(0, query + 1));
  std::string_view params = url.substr(query + 1, fragment == std::string_view::npos ? std::string_view::npos
                                                                                      : fragment - query - 1);
  bool first = true;
  while (true) {
    auto amp = params.find('&');
    std::string_view param = params.substr(0, amp);
    if (!first) out += '&';
    first = false;
    auto eq = param.find('=');
    if (eq != std::string_view::npos && IsSecretName(param.substr(0, eq))) {
      out += param.substr(0, eq + 1);
      out += kRedacted;
    } else {
      out += param;
    }
    // Tested after the parameter is written, so a trailing "&" yields one more, empty parameter
    // and survives in the output.
    if (amp == std::string_view::npos) break;
    params.remove_prefix(amp + 1);
  }
  if (fragment != std::string_view::npos) out += url.substr(fragment);
  return out;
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

std::string RequestLog(std::string_view method, std::string_view url, const std::optional<HeaderList>& header,
                       const std::optional<std::string>& postData) {
  std::string text = "\n" + std::string(method) + " " + RedactUrl(url);
  if (header) text += "\nHeader: " + DumpHeaders(*header);
  if (postData) text += "\nPostData:" + CutForLog(*postData);
  return text + "\n";
}

std::string ResponseLog(std::string_view method, std::string_view url, const Transfer* transfer,
                        std::string_view errorWhenUnfinished) {
  // Only a finished transfer supplies its own error text. An unfinished one still shows what it
  // received so far, and a null one shows code 0 and no headers.
  const bool finished = transfer && transfer->done();
  std::string error = finished ? transfer->error() : std::string(errorWhenUnfinished);
  const std::string_view body = transfer ? std::string_view(transfer->body()) : std::string_view();
  return "\nDownloaded " + std::to_string(body.size()) + " Bytes from " + std::string(method) + " " +
         RedactUrl(url) + "\nResponseCode: " + std::to_string(transfer ? transfer->responseCode() : 0) +
         "\nHeader: " + DumpHeaders(transfer ? transfer->headers() : HeaderList{}) +
         "\nError: " + (error.empty() ? "No error" : error) + "\n" + CutForLog(body) + "\n";
}

}  // namespace tessaro::net
