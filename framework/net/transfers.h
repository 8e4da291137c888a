#pragma once
// Web transfers on libcurl's multi interface: started from the main thread,
// carried on by Poll() once per frame, never blocking.
//
// Only http and https are allowed, redirects are not followed, certificates
// are verified, and a header whose name or value could smuggle in another
// header (line breaks, NUL) is refused before anything is sent.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct curl_slist;

namespace tessaro::net {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct TransferSpec {
  std::string url;
  std::optional<std::string> body;  // present: a POST with this body
  HeaderList headers;               // sent in this order
};

struct Multi;

class Transfer {
 public:
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  bool done() const { return done_; }
  // 0 until a status line arrived.
  long responseCode() const;
  const std::string& body() const { return body_; }
  // The final response's headers, a repeated name keeping its last value.
  const HeaderList& headers() const { return headers_; }
  // The transport's failure text; empty when it had none.
  const std::string& error() const { return error_; }
  // Received part of the announced length, 0 to 1 (1 once done).
  float progress() const;

 private:
  friend class TransferPool;
  Transfer() = default;
  void Finish(int curlCode);
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);

  std::shared_ptr<Multi> multi_;
  void* easy_ = nullptr;
  ::curl_slist* headerList_ = nullptr;
  std::string body_;
  HeaderList headers_;
  std::string error_;
  char errorBuffer_[256] = {};
  long code_ = 0;
  bool attached_ = false, done_ = false, tooLarge_ = false;
};

class TransferPool {
 public:
  TransferPool();
  ~TransferPool();
  TransferPool(const TransferPool&) = delete;
  TransferPool& operator=(const TransferPool&) = delete;

  // Starts a transfer, or returns none and sets `refusal` when the request
  // is not allowed (scheme, header injection) or can't be set up.
  std::shared_ptr<Transfer> Start(const TransferSpec& spec, std::string* refusal);
  // Moves every running transfer on and marks the finished ones done.
  void Poll();
  int running() const { return running_; }

  // Larger answers fail: a misbehaving server can't fill the memory.
  static constexpr std::size_t kMaxBodyBytes = 64u << 20;

 private:
  std::shared_ptr<Multi> multi_;
  int running_ = 0;
};

// Header names compare without regard to case.
bool SameHeaderName(std::string_view a, std::string_view b);
// Replaces the value of a header of that name, or adds the header at the end.
void SetHeader(HeaderList& headers, const std::string& name, std::string value);

// Why the URL may not be fetched (anything but http or https), or none.
std::optional<std::string> CheckUrl(const std::string& url);
// Why the header may not be sent, or none.
std::optional<std::string> CheckHeader(const std::string& name, const std::string& value);

}  // namespace tessaro::net
