#pragma once
// A real HTTP server on 127.0.0.1 (any free port) with the answers the web
// client's tests need, run on its own thread. It records what it received.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/net/loopback_socket.h"

namespace net_test {

struct Received {
  std::string method, path, target, body;
  httplib::Headers headers;
};

class LoopbackServer {
 public:
  LoopbackServer() {
    auto record = [this](const httplib::Request& req) {
      std::lock_guard lock(mutex_);
      received_.push_back({req.method, req.path, req.target, req.body, req.headers});
    };
    auto route = [&](const char* path, auto answer) {
      server_.Get(path, [=](const httplib::Request& q, httplib::Response& r) { record(q); answer(q, r); });
      server_.Post(path, [=](const httplib::Request& q, httplib::Response& r) { record(q); answer(q, r); });
    };
    route("/ok", [](auto&, auto& r) { r.set_content("hello", "text/plain"); });
    route("/nocontent", [](auto&, auto& r) { r.status = 204; });
    route("/redirect", [](auto&, auto& r) { r.set_redirect("/ok", 302); });
    route("/missing", [](auto&, auto& r) { r.status = 404; r.set_content("not here", "text/plain"); });
    route("/broken", [](auto&, auto& r) { r.status = 500; r.set_content("oops", "text/plain"); });
    route("/bom", [](auto&, auto& r) { r.set_content("\xEF\xBB\xBF{\"a\":1}", "application/json"); });
    route("/long", [](auto&, auto& r) {
      r.set_header("Set-Cookie", "session=cookie-secret");
      r.set_content(std::string(5000, 'x'), "text/plain");
    });
    route("/slow", [this](auto&, auto& r) {
      std::unique_lock lock(mutex_);
      released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
      r.set_content("late", "text/plain");
    });
    route("/generate_204", [this](auto&, auto& r) {
      if (portal_) {
        // What a hotel or airport network answers before its login.
        r.status = 200;
        r.set_content("<html><body><form action=\"/login\">Sign in to continue</form></body></html>", "text/html");
      } else {
        r.status = online_ ? 204 : 503;
      }
    });
    // "/bytes/N" answers N bytes, streamed from one reused block.
    route(R"(/bytes/(\d+))", [](auto& q, auto& r) {
      const std::size_t total = std::stoull(q.matches[1].str());
      r.set_content_provider(total, "application/octet-stream",
                             [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               static const std::string block(1u << 20, 'x');
                               (void)offset;
                               return sink.write(block.data(), std::min(length, block.size()));
                             });
    });
    // One request per connection, so stopping never waits on an idle keep-alive.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  ~LoopbackServer() {
    // Must come first: a handler still held in /slow would otherwise keep the join waiting for up
    // to 10 seconds.
    Release();
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Lets the slow answers go.
  void Release() {
    {
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
  }
  void SetOnline(bool online) { online_ = online; }
  // The check endpoint answers 200 with a login page instead of its 204.
  void SetCaptivePortal(bool portal) { portal_ = portal; }

  std::vector<Received> received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  int Hits(const std::string& path) const {
    int n = 0;
    // received() returns a copy made under the lock, so the count runs without holding it.
    for (auto& r : received()) n += r.path == path;
    return n;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  std::atomic<bool> online_{true};
  std::atomic<bool> portal_{false};
  std::vector<Received> received_;
};

// A port that takes connections (the kernel queues them) but never answers.
class SilentServer {
 public:
  SilentServer() {
    fd_ = ListenOnLoopback(port_);
  }
  ~SilentServer() { ::close(fd_); }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Whether a client has connected (the connection waits in the queue, unanswered).
  bool Connected() const {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A port nothing listens on: bound once to learn a free one, then closed.
inline int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, which asks the system to pick a free one; getsockname then tells which.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace net_test
