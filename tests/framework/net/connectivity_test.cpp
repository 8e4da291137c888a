/*
 * Runs the connectivity check against a local test server and watches the online state follow the
 * answers. The server can go offline, pose as a captive portal or, as a separate silent server,
 * accept a connection without replying, and the tests pump frames until the state or the hit count
 * changes. The endpoint has to be set before Http::Initialize, which starts the checks. A last
 * group needs no server and tests which endpoint addresses are accepted.
 */
#include <gtest/gtest.h>

#include <set>

#include "framework/core/core.h"
#include "framework/net/http.h"
#include "framework/net/http_test_fixture.h"

namespace {

using tessaro::Http;

class HttpConnectivityThreadedTest : public net_test::HttpFixture {
 protected:
  // Points the check at the local server before any test initialises Http, so the first check
  // already goes there.
  void SetUp() override { ASSERT_TRUE(Http::SetConnectivityEndpoint(server_.Base())); }
};

TEST_F(HttpConnectivityThreadedTest, FollowsTheCheckEndpointBothWays) {
  Http::Initialize();
  ASSERT_TRUE(Pump([&] { return server_.Hits("/generate_204") >= 1; }));
  ASSERT_TRUE(Pump([&] { return Http::IsOnline(); }));

  // While online it checks every 5 s of real time.
  const int before = server_.Hits("/generate_204");
  // Four seconds of frames end inside the five-second wait, so no new check may have arrived.
  Frames(60 * 4);
  EXPECT_EQ(server_.Hits("/generate_204"), before);

  server_.SetOnline(false);
  const float start = Now();
  ASSERT_TRUE(Pump([&] { return !Http::IsOnline(); }));
  // The worst case is a server that goes down right after a check: up to 5 s pass before the next
  // one, plus half a second of slack.
  EXPECT_LT(Now() - start, 5.5f);

  // While offline, every second.
  const int offlineStart = server_.Hits("/generate_204");
  const float t0 = Now();
  ASSERT_TRUE(Pump([&] { return server_.Hits("/generate_204") >= offlineStart + 3; }));
  // Three checks one second apart need about 3 s. At the online pace they would take 15 s, so this
  // bound tells the two rates apart.
  EXPECT_LT(Now() - t0, 3.6f);

  server_.SetOnline(true);
  ASSERT_TRUE(Pump([&] { return Http::IsOnline(); }));
}

TEST_F(HttpConnectivityThreadedTest, ACaptivePortalsLoginPageIsOffline) {
  Http::Initialize();
  ASSERT_TRUE(Pump([&] { return Http::IsOnline() && server_.Hits("/generate_204") >= 1; }));
  server_.SetCaptivePortal(true);
  ASSERT_TRUE(Pump([&] { return !Http::IsOnline(); }, 10)) << "200 with a page is not the endpoint's 204";
  server_.SetCaptivePortal(false);
  ASSERT_TRUE(Pump([&] { return Http::IsOnline(); }, 10));
}

// The check's wait counts real time, so a paused game notices a dead network.
TEST_F(HttpConnectivityThreadedTest, AHangingCheckEndsWhileTheGameIsPaused) {
  Http::Initialize();
  ASSERT_TRUE(Pump([&] { return server_.Hits("/generate_204") >= 1 && Http::IsOnline(); }));
  net_test::SilentServer silent;
  // Swapped in while online, so the state can change only through the outcome of a check against
  // the silent server.
  ASSERT_TRUE(Http::SetConnectivityEndpoint(silent.Base()));
  engine().time().SetTimeScale(0);
  // The next check starts within 5 s of the last answer, which a busy machine
  // may take a while to deliver; from its start it gives up within 5 s.
  ASSERT_TRUE(Pump([&] { return silent.Connected(); })) << "no check reached the silent endpoint";
  // A check that is still waiting does not count as a failure, so the state holds until it gives
  // up.
  ASSERT_TRUE(Http::IsOnline());
  // Game time stands still at scale zero, so the wait is measured on the real clock. Six seconds
  // leave one beyond the check's own limit of five.
  const double started = RealNow();
  while (Http::IsOnline() && RealNow() - started < 6) Frames(1);
  EXPECT_FALSE(Http::IsOnline()) << "still online " << RealNow() - started << " s into a check nobody answers";
}

TEST_F(HttpConnectivityThreadedTest, EachCheckAsksAFreshAddress) {
  Http::Initialize();
  ASSERT_TRUE(Pump([&] { return server_.Hits("/generate_204") >= 1; }));
  server_.SetOnline(false);
  // Going offline shortens the interval to a second, so several requests gather quickly for the
  // comparison.
  ASSERT_TRUE(Pump([&] { return server_.Hits("/generate_204") >= 3; }));
  std::set<std::string> targets;
  for (const auto& r : server_.received()) {
    EXPECT_EQ(r.method, "GET");
    EXPECT_TRUE(r.target.starts_with("/generate_204?")) << r.target;
    targets.insert(r.target);
  }
  // The set drops repeated targets, so equal sizes mean that no address was used twice.
  EXPECT_EQ(targets.size(), server_.received().size()) << "a new query each time, so no cache answers";
  EXPECT_FALSE(log_.Contains("generate_204")) << "checks are not logged as requests";
}

TEST_F(HttpConnectivityThreadedTest, SwitchedOffByTheCoreAsset) {
  tessaro::Core::Instance().CheckInternetConnection = false;
  Http::Initialize();
  const bool before = Http::IsOnline();
  // Ten seconds, twice the online interval, so at least one check would have shown up if checking
  // were on.
  Frames(600);
  EXPECT_EQ(server_.Hits("/generate_204"), 0);
  EXPECT_EQ(Http::IsOnline(), before);
}

TEST(HttpConnectivityEndpointTest, OnlyHttpsOrLoopbackHttpIsAccepted) {
  platform::log::Capture log;
  EXPECT_TRUE(Http::SetConnectivityEndpoint("https://check.example.org"));
  EXPECT_TRUE(Http::SetConnectivityEndpoint("http://127.0.0.1:8080"));
  EXPECT_TRUE(Http::SetConnectivityEndpoint("http://localhost:1"));
  // Among the refused are plain http to a remote host, an address without a host, one with a path,
  // one with a space, and a host name that merely begins with the loopback address.
  for (const char* bad : {"http://check.example.org", "ftp://check.example.org", "https://", "https://a/b",
                          "https://a b", "http://127.0.0.1.evil.org", "check.example.org"}) {
    EXPECT_FALSE(Http::SetConnectivityEndpoint(bad)) << bad;
  }
  // The refused addresses left the last accepted one in place.
  EXPECT_EQ(Http::ConnectivityEndpoint(), "http://localhost:1");
  // The endpoint outlives this test, so the default is put back for whatever runs next in the
  // process.
  Http::SetConnectivityEndpoint(Http::kDefaultConnectivityEndpoint);
}

}  // namespace
