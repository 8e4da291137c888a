// The web client's response side: the input is a raw HTTP response (status
// line, header lines, a blank line, the body). Header lines go through the
// transfer's rule (a status line starts over, "Name: value" replaces by name),
// the response is logged as the client logs it, and the body becomes the text
// answer as the client hands it on (bad bytes repaired, byte-order mark cut).
#include <string>
#include <string_view>

#include "framework/net/http_log.h"
#include "framework/net/transfers.h"
#include "framework/text/utf8.h"
#include "framework/util/mono_ex.h"
#include "fuzz/support.h"

namespace net = tessaro::net;
namespace utf8 = tessaro::utf8;

namespace {

// The transfer's header-line rule. Transfer::OnHeader keeps it private, so it
// is restated here: spaces and tabs trimmed, line ends dropped.
std::string Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return std::string(s);
}

void HeaderLine(net::HeaderList& headers, std::string_view line) {
  if (line.starts_with("HTTP/")) {
    headers.clear();
    return;
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return;
  net::SetHeader(headers, Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  brisk_fuzz::Prepare();
  const std::string input = brisk_fuzz::Text(data, size);
  std::size_t headEnd = input.find("\r\n\r\n");
  std::size_t bodyStart = headEnd == std::string::npos ? std::string::npos : headEnd + 4;
  if (headEnd == std::string::npos) {
    headEnd = input.find("\n\n");
    bodyStart = headEnd == std::string::npos ? input.size() : headEnd + 2;
  }
  const std::string_view head = std::string_view(input).substr(0, headEnd);
  const std::string body = input.substr(std::min(bodyStart, input.size()));

  // One call per line, each with its line end, as libcurl delivers them.
  net::HeaderList headers;
  for (std::size_t at = 0; at < head.size();) {
    const std::size_t feed = head.find('\n', at);
    const std::size_t next = feed == std::string_view::npos ? head.size() : feed + 1;
    HeaderLine(headers, head.substr(at, next - at));
    at = next;
  }
  for (const auto& [name, value] : headers) {
    (void)net::SameHeaderName(name, "Content-Type");
    // A header echoed back on a later request is checked like any other.
    (void)net::CheckHeader(name, value);
    if (net::SameHeaderName(name, "Location")) {
      (void)net::CheckUrl(value);
      (void)net::RedactUrl(value);
    }
  }
  (void)net::DumpHeaders(headers);
  (void)net::RequestLog("GET", "https://example.invalid/path?token=1&a=2", headers, body);
  (void)net::ResponseLog("GET", "https://example.invalid/path?key=3", nullptr, "Timed out after 5 s");

  // Cuts for the log never split a character of valid text.
  if (utf8::IsValid(body))
    for (std::size_t limit : {std::size_t(0), std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(7),
                              net::kLoggedBodyBytes})
      if (!utf8::IsValid(net::CutForLog(body, limit))) brisk_fuzz::Broken("CutForLog split a character");

  const std::string text = tessaro::MonoEx::GetWithoutBOM(utf8::Repaired(body));
  if (!utf8::IsValid(text)) brisk_fuzz::Broken("the text answer is not valid UTF-8");
  return 0;
}
