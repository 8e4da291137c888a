#pragma once
// An engine, a loopback server and a way to step frames while the server
// answers in real time.
#include <chrono>
#include <functional>
#include <thread>

#include "framework/net/http.h"
#include "framework/net/loopback_server.h"
#include "support/engine_fixture.h"

namespace net_test {

// What one request's completion callback saw.
struct Outcome {
  int calls = 0;
  tessaro::Http::Status status = tessaro::Http::Status::Ready;
  std::optional<std::string> text;
  float gameTime = -1;
  double realTime = -1;

  tessaro::Http::StatusCallback Callback() {
    return [this](tessaro::Http::Status s, std::optional<std::string> t) {
      ++calls;
      status = s;
      text = std::move(t);
      gameTime = platform::CurrentEngine().time().time();
      realTime = platform::CurrentEngine().time().realtime();
    };
  }
};

class HttpFixture : public testing_support::EngineTest {
 protected:
  ~HttpFixture() override { tessaro::Http::SetConnectivityEndpoint(tessaro::Http::kDefaultConnectivityEndpoint); }

  // Steps frames (with a short real pause each, for the server) until
  // `done` holds; false after `realSeconds`.
  bool Pump(const std::function<bool()>& done, double realSeconds = 20,
            const std::function<void()>& eachFrame = {}) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frames(1);
      if (eachFrame) eachFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // lets loopback transfers land within a few frames, even on a busy machine
    }
    return true;
  }
  // Sends, waits for the answer, then runs a few more frames so a second
  // completion would show.
  Outcome Fetch(const std::string& url, std::optional<std::string> body = std::nullopt,
                std::optional<tessaro::Http::Header> header = std::nullopt, int timeout = 0, int efforts = 1) {
    Outcome o;
    tessaro::Http::DownloadText(url, std::move(body), std::move(header), o.Callback(), nullptr, timeout, efforts);
    EXPECT_TRUE(Pump([&] { return o.calls > 0; })) << url;
    Frames(90);
    return o;
  }
  float Now() { return engine().time().time(); }
  double RealNow() { return engine().time().realtime(); }

  LoopbackServer server_;
};

}  // namespace net_test
