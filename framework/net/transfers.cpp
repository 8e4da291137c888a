/*
 * Wraps libcurl: each Transfer owns one easy handle, and a TransferPool drives the attached ones
 * through a multi handle. Start() checks the request, sets up the handle and attaches it. Poll()
 * then lets curl call OnHeader() and OnBody(), and hands each finished handle to Finish(), which
 * records the result and detaches it. Pool and transfers share ownership of the multi handle, so a
 * transfer may outlive its pool. Curl holds the address of the Transfer, which therefore must not
 * move.
 */
#include "framework/net/transfers.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "framework/core/core.h"

namespace tessaro::net {
namespace {

std::string Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return std::string(s);
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

bool SameHeaderName(std::string_view a, std::string_view b) {
  // The size test comes first because std::equal would otherwise read past the end of a shorter
  // `b`.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void SetHeader(HeaderList& headers, const std::string& name, std::string value) {
  // A replaced header keeps its position and the spelling it already had.
  auto same = std::find_if(headers.begin(), headers.end(), [&](auto& h) { return SameHeaderName(h.first, name); });
  if (same != headers.end()) same->second = std::move(value);
  else headers.emplace_back(name, std::move(value));
}

struct Multi {
  CURLM* handle = nullptr;
  Multi() : handle(curl_multi_init()) {}
  ~Multi() {
    if (handle) curl_multi_cleanup(handle);
  }
};

std::optional<std::string> CheckUrl(const std::string& url) {
  // Curl's own parser is used, so the check reads the URL as the transfer will. No default scheme
  // is filled in, so "example.com/a" is refused.
  CURLU* u = curl_url();
  char* scheme = nullptr;
  std::optional<std::string> why;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) why = "not a valid URL";
  else if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) why = "no scheme";
  else if (std::string s = scheme; s != "http" && s != "https") why = "scheme \"" + s + "\" is not allowed";
  curl_free(scheme);
  curl_url_cleanup(u);
  return why;
}

std::optional<std::string> CheckHeader(const std::string& name, const std::string& value) {
  if (name.empty()) return "empty header name";
  // Unsigned, so that bytes above 127 compare as large values and are refused rather than turning
  // negative. A colon would end the name early.
  for (unsigned char c : name)
    if (c <= ' ' || c == ':' || c >= 127) return "header name \"" + name + "\" has a character not allowed";
  for (char c : value)
    if (c == '\r' || c == '\n' || c == '\0') return "header " + name + " has a line break in its value";
  return std::nullopt;
}

// --- Transfer ------------------------------------------------------------

Transfer::~Transfer() {
  CURL* easy = static_cast<CURL*>(easy_);
  // Curl wants the handle detached before its cleanup. The multi handle still exists here, because
  // the member holding it is released only after this body; the header list goes last, as the easy
  // handle refers to it.
  if (attached_) curl_multi_remove_handle(multi_->handle, easy);
  if (easy) curl_easy_cleanup(easy);
  curl_slist_free_all(headerList_);
}

long Transfer::responseCode() const {
  if (done_ || !easy_) return code_;
  // While the transfer runs curl is asked directly, so this can already say 200 before the body is
  // complete.
  long code = 0;
  curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_RESPONSE_CODE, &code);
  return code;
}

float Transfer::progress() const {
  if (done_) return 1.f;
  curl_off_t total = -1;
  curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
  // Curl gives -1 for an unknown length; progress then stays 0 until the transfer is done. With 50
  // of 200 bytes it is 0.25.
  if (total <= 0) return 0.f;
  return std::min(1.f, float(double(body_.size()) / double(total)));
}

void Transfer::Finish(int curlCode) {
  CURL* easy = static_cast<CURL*>(easy_);
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code_);
  // Asked first, because curl itself would report only a failed write. Otherwise the detailed
  // message is preferred, if curl left one.
  if (tooLarge_) error_ = "the answer is larger than " + std::to_string(TransferPool::kMaxBodyBytes) + " bytes";
  else if (curlCode != CURLE_OK) error_ = errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(CURLcode(curlCode));
  curl_multi_remove_handle(multi_->handle, easy);
  // Keeps the destructor from detaching the handle a second time.
  attached_ = false;
  done_ = true;
}

std::size_t Transfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* t = static_cast<Transfer*>(self);
  std::size_t n = size * count;
  // Tested before appending, so the body never grows past the limit of 67108864 bytes; one of
  // exactly that size still passes.
  if (t->body_.size() + n > TransferPool::kMaxBodyBytes) {
    t->tooLarge_ = true;
    return 0;  // fails the transfer
  }
  t->body_.append(data, n);
  return n;
}

std::size_t Transfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto* t = static_cast<Transfer*>(self);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    t->headers_.clear();  // a new response (after "100 Continue") starts over
    return line.size();
  }
  auto colon = line.find(':');
  // The blank line that ends the headers lands here. It must be reported as fully consumed, since
  // a smaller count makes curl fail the transfer.
  if (colon == std::string_view::npos) return line.size();
  SetHeader(t->headers_, Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  return line.size();
}

// --- TransferPool --------------------------------------------------------

TransferPool::TransferPool() {
  // Must precede curl_multi_init(), which the Multi constructor calls.
  GlobalInit();
  multi_ = std::make_shared<Multi>();
}

TransferPool::~TransferPool() = default;

std::shared_ptr<Transfer> TransferPool::Start(const TransferSpec& spec, std::string* refusal) {
  auto refuse = [&](std::string why) {
    if (refusal) *refusal = std::move(why);
    return nullptr;
  };
  if (auto why = CheckUrl(spec.url)) return refuse(*why);
  for (const auto& [name, value] : spec.headers)
    if (auto why = CheckHeader(name, value)) return refuse(*why);
  if (!multi_->handle) return refuse("no transfer handle");

  // The constructor is private, so std::make_shared can't reach it. From here on an early return
  // frees the handle through the destructor.
  std::shared_ptr<Transfer> t(new Transfer());
  t->multi_ = multi_;
  CURL* easy = curl_easy_init();
  if (!easy) return refuse("no transfer handle");
  t->easy_ = easy;
  curl_easy_setopt(easy, CURLOPT_URL, spec.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, ("Tessaro/" + Core::Version()).c_str());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer_);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
  if (spec.body) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // Set before the body, so that curl copies this many bytes instead of stopping at the first
    // NUL. The copy frees the transfer from the lifetime of `spec`.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(spec.body->size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, spec.body->c_str());
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  for (const auto& [name, value] : spec.headers) {
    // "Name;" is curl's way to send a header with an empty value.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    t->headerList_ = curl_slist_append(t->headerList_, line.c_str());
  }
  // Curl keeps the pointer and doesn't copy the list, so the Transfer has to hold it.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headerList_);
  if (curl_multi_add_handle(multi_->handle, easy) != CURLM_OK) return refuse("can't start the transfer");
  t->attached_ = true;
  return t;
}

void TransferPool::Poll() {
  if (!multi_->handle) return;
  curl_multi_perform(multi_->handle, &running_);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_->handle, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    // A destroyed transfer has already detached its handle, so this pointer leads to a living one.
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    CURLcode result = msg->data.result;  // read before Finish() detaches the handle
    if (t) t->Finish(result);
  }
}

}  // namespace tessaro::net
