/*
 * Runs Http::DownloadText over real sockets against a loopback server and checks what the caller,
 * the server and the log each see. Fetch handles the plain case: it sends one request, steps
 * frames until the callback fires, then runs 90 more so that a second completion would show in the
 * call count. Tests that need several requests in flight, a progress callback or a hook on each
 * frame call DownloadText themselves and step with Pump. The server's record of received requests
 * tells a request refused unsent from one that was sent and failed.
 */
#include "framework/net/http.h"

#include <gtest/gtest.h>

#include "framework/net/http_test_fixture.h"
#include "framework/net/transfers.h"
#include "platform/scene/world.h"

namespace {

using tessaro::Http;
using Status = tessaro::Http::Status;

class HttpThreadedTest : public net_test::HttpFixture {};

TEST_F(HttpThreadedTest, AnswersMapToTheirResultClasses) {
  struct Case {
    const char* path;
    Status status;
    // Nullopt means no text was delivered, which differs from the empty string that a 204
    // delivers.
    std::optional<std::string> text;
  };
  // An unfollowed 302 counts as a NetworkError, while 404 and 500 are ServerErrors. /bom sends the
  // bytes EF BB BF ahead of its JSON, and the expected text lacks them, so the byte order mark
  // must be stripped.
  const Case cases[] = {
      {"/ok", Status::Done, "hello"},
      {"/nocontent", Status::Done, ""},
      {"/redirect", Status::NetworkError, std::nullopt},  // not followed
      {"/missing", Status::ServerError, std::nullopt},
      {"/broken", Status::ServerError, std::nullopt},
      {"/bom", Status::Done, "{\"a\":1}"},
  };
  for (const auto& c : cases) {
    net_test::Outcome o = Fetch(server_.Url(c.path));
    EXPECT_EQ(o.calls, 1) << c.path;
    EXPECT_EQ(o.status, c.status) << c.path;
    EXPECT_EQ(o.text, c.text) << c.path;
  }
  // /redirect points at /ok, so following it would raise this count to 2. The one hit is the first
  // case's own request.
  EXPECT_EQ(server_.Hits("/ok"), 1) << "the redirect was not followed";
  ASSERT_NE(world().Find("Internet"), nullptr);
  EXPECT_TRUE(world().Find("Internet")->persistent());
}

TEST_F(HttpThreadedTest, RefusedPortIsANetworkError) {
  // ClosedPort binds a free port and closes it again, so the connection is refused and no HTTP
  // answer exists to take a response code from.
  net_test::Outcome o = Fetch("http://127.0.0.1:" + std::to_string(net_test::ClosedPort()) + "/ok");
  EXPECT_EQ(o.calls, 1);
  EXPECT_EQ(o.status, Status::NetworkError);
  EXPECT_FALSE(o.text);
  EXPECT_TRUE(log_.Contains("ResponseCode: 0"));
  EXPECT_FALSE(log_.Contains("Error: No error"));
}

TEST_F(HttpThreadedTest, TextOnlyFormsPassTheTextOrNothing) {
  std::vector<std::optional<std::string>> texts;
  // The requests are started without waiting in between, so the checks below count values and
  // don't rely on the order of completion.
  auto onText = [&](std::optional<std::string> t) { texts.push_back(std::move(t)); };
  Http::DownloadText(server_.Url("/ok"), onText);
  Http::DownloadText(server_.Url("/missing"), onText);
  // The string in second place is a post body. The server answers GET and POST alike on /ok, so
  // this call adds to the three "hello" results.
  Http::DownloadText(server_.Url("/ok"), std::string("{}"), onText);
  Http::DownloadText(server_.Url("/ok"), std::nullopt, Http::Header{{"X-A", "1"}}, onText, nullptr);
  ASSERT_TRUE(Pump([&] { return texts.size() == 4; }));
  // Pump stops as soon as the fourth text arrives, so only these extra frames could reveal a
  // fifth.
  Frames(90);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), std::optional<std::string>("hello")), 3);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), std::nullopt), 1);
}

TEST_F(HttpThreadedTest, PostSendsItsBodyAndHeadersAsGiven) {
  // The lower-case "accept" must replace the client's own Accept header, so names have to match
  // regardless of case.
  net_test::Outcome o = Fetch(server_.Url("/ok"), std::string(R"({"level":3})"),
                              Http::Header{{"X-Custom", "1"}, {"accept", "text/plain"}});
  ASSERT_EQ(o.status, Status::Done);
  auto got = server_.received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].body, R"({"level":3})");
  // The header map can hold several values under one name. Comparing the whole list with a single
  // element fails when a header was sent twice, which a plain find would hide.
  auto values = [&](const char* name) {
    std::vector<std::string> out;
    auto [from, to] = got[0].headers.equal_range(name);
    for (auto it = from; it != to; ++it) out.push_back(it->second);
    return out;
  };
  EXPECT_EQ(values("Content-Type"), std::vector<std::string>{"application/json"});
  EXPECT_EQ(values("Cache-Control"), std::vector<std::string>{"no-cache, no-store, must-revalidate"});
  EXPECT_EQ(values("X-Custom"), std::vector<std::string>{"1"});
  EXPECT_EQ(values("Accept"), std::vector<std::string>{"text/plain"}) << "a custom header replaces a fixed one";

  // Without a body the request is a GET, and the Accept value given to the previous request must
  // not carry over.
  Fetch(server_.Url("/ok"));
  got = server_.received();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].method, "GET");
  EXPECT_EQ(got[1].headers.find("Accept")->second, "*/*");
}

TEST_F(HttpThreadedTest, TimeoutZeroWaitsForASlowAnswer) {
  net_test::Outcome o;
  // The last two arguments are the timeout in seconds, where 0 sets no limit, and the number of
  // attempts.
  Http::DownloadText(server_.Url("/slow"), std::nullopt, std::nullopt, o.Callback(), nullptr, 0, 1);
  const float start = Now();
  // The 20 is a limit in real seconds, while the hook measures game time and lets the answer go
  // after 8 s of it. Calling Release again on later frames changes nothing.
  ASSERT_TRUE(Pump([&] { return o.calls > 0; }, 20, [&] {
    if (Now() - start > 8) server_.Release();  // far past any default limit
  }));
  EXPECT_EQ(o.status, Status::Done);
  EXPECT_EQ(o.text, "late");
  EXPECT_GT(o.gameTime - start, 8.f);
}

TEST_F(HttpThreadedTest, SlowAnswerPastTheTimeoutIsANetworkError) {
  net_test::Outcome o;
  std::vector<float> progress;
  Http::DownloadText(server_.Url("/slow"), std::nullopt, std::nullopt, o.Callback(),
                     [&](float p) { progress.push_back(p); }, 3, 1);
  const float start = Now();
  ASSERT_TRUE(Pump([&] { return o.calls > 0; }));
  EXPECT_EQ(o.status, Status::NetworkError);
  EXPECT_FALSE(o.text);
  // The request is given 3 s, and the extra 0.2 s leaves room for the frames between the expiry
  // and the callback.
  EXPECT_GE(o.gameTime - start, 3.f);
  EXPECT_LT(o.gameTime - start, 3.2f);
  // /slow sends nothing while it waits, so progress reported only when data arrives would fall far
  // short of 170 calls.
  EXPECT_GE(progress.size(), 170u) << "progress is reported every frame while waiting";
  for (float p : progress) EXPECT_TRUE(p >= 0 && p <= 1);
  EXPECT_TRUE(log_.Contains("Error: Timed out after 3 s"));
  Frames(90);
  EXPECT_EQ(o.calls, 1);
}

TEST_F(HttpThreadedTest, RetriesAreASecondApartAndCompleteOnceAfterTheLast) {
  net_test::Outcome o;
  Http::DownloadText(server_.Url("/broken"), std::nullopt, std::nullopt, o.Callback(), nullptr, 0, 3);
  std::vector<float> hitTimes;
  // Notes the game time at which each hit is first seen. The inner loop keeps one entry per hit
  // even when several arrive between two frames.
  ASSERT_TRUE(Pump([&] { return o.calls > 0; }, 20, [&] {
    while (int(hitTimes.size()) < server_.Hits("/broken")) hitTimes.push_back(Now());
  }));
  Frames(120);
  EXPECT_EQ(o.calls, 1);
  EXPECT_EQ(o.status, Status::ServerError);
  EXPECT_EQ(server_.Hits("/broken"), 3);
  ASSERT_EQ(hitTimes.size(), 3u);
  for (int i = 1; i < 3; ++i) {
    EXPECT_GE(hitTimes[i] - hitTimes[i - 1], 1.f);
    EXPECT_LT(hitTimes[i] - hitTimes[i - 1], 1.75f) << "a retry waits one second, plus the frames its transfer takes";
  }
  // Three attempts have two waits of at least 1 s between them, so the callback can't come sooner
  // than 2 s after the first hit. A failure that still has retries left is not reported to the
  // caller.
  EXPECT_GE(o.gameTime - hitTimes[0], 2.f);
}

TEST_F(HttpThreadedTest, AnswersLargerThanTheBodyLimitFail) {
  constexpr std::size_t kLimit = tessaro::net::TransferPool::kMaxBodyBytes;
  // Tests both sides of the boundary: exactly kLimit bytes arrive in full, while one byte more
  // turns an answered request into a NetworkError without text.
  net_test::Outcome atLimit = Fetch(server_.Url("/bytes/" + std::to_string(kLimit)));
  EXPECT_EQ(atLimit.status, Status::Done);
  // Comparing sizes keeps a failure from printing the whole body, and a missing text counts as 0
  // instead of being dereferenced.
  EXPECT_EQ(atLimit.text ? atLimit.text->size() : 0u, kLimit);

  net_test::Outcome over = Fetch(server_.Url("/bytes/" + std::to_string(kLimit + 1)));
  EXPECT_EQ(over.calls, 1);
  EXPECT_EQ(over.status, Status::NetworkError);
  EXPECT_FALSE(over.text);
  EXPECT_TRUE(log_.Contains("the answer is larger than " + std::to_string(kLimit) + " bytes"));
}

TEST_F(HttpThreadedTest, ZeroAttemptsStillCompletesOnceWithoutSending) {
  // The two zeros are the timeout and the number of attempts. The callback must still fire, or a
  // caller waiting for it would wait forever.
  net_test::Outcome o = Fetch(server_.Url("/ok"), std::nullopt, std::nullopt, 0, 0);
  EXPECT_EQ(o.calls, 1);
  EXPECT_EQ(o.status, Status::NetworkError);
  EXPECT_TRUE(server_.received().empty());
}

TEST_F(HttpThreadedTest, OtherSchemesAndHeaderLineBreaksAreRefusedUnsent) {
  struct Case {
    std::string url;
    std::optional<Http::Header> header;
  };
  // The first five cases fail on the URL; the last four use a good URL, so only the header can be
  // the cause. A line break in a name or value could start a header line of its own, such as
  // "Injected: yes", and a colon would end the name early.
  const Case cases[] = {
      {"file:///etc/passwd", std::nullopt},
      {"ftp://127.0.0.1/ok", std::nullopt},
      {"gopher://127.0.0.1/", std::nullopt},
      {"not a url", std::nullopt},
      {"", std::nullopt},
      {server_.Url("/ok"), Http::Header{{"X-Evil", "a\r\nInjected: yes"}}},
      {server_.Url("/ok"), Http::Header{{"X-Evil", "a\nb"}}},
      {server_.Url("/ok"), Http::Header{{"Bad\r\nName", "v"}}},
      {server_.Url("/ok"), Http::Header{{"Colon:Name", "v"}}},
  };
  for (const auto& c : cases) {
    log_.Clear();
    net_test::Outcome o = Fetch(c.url, std::nullopt, c.header, 0, 3);
    EXPECT_EQ(o.calls, 1) << c.url;
    EXPECT_EQ(o.status, Status::NetworkError) << c.url;
    // Three attempts were allowed, so a single log entry shows that a refusal is final and not
    // retried.
    EXPECT_EQ(log_.Count("[Http] Refused "), 1) << c.url;
  }
  EXPECT_TRUE(server_.received().empty());
}

TEST_F(HttpThreadedTest, LogRedactsCredentialsAndWithholdsTheirBodies) {
  const std::string body = R"({"user":"ann","password":"body-secret"})";
  // Each secret has its own text, so a failure names the place that leaked. X-Plain and lang=en
  // are harmless and must stay readable in the log.
  Fetch(server_.Url("/long?lang=en&api_key=query-secret#access_token=fragment-secret"), body,
        Http::Header{{"Authorization", "Bearer auth-secret"},
                     {"X-Api-Key", "key-secret"},
                     {"X-Api-Secret", "header-secret"},
                     {"X-Session-Token", "token-secret"},
                     {"Cookie", "id=cookie-secret"},
                     {"X-Plain", "visible"}});
  // The server still got the real values.
  auto got = server_.received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].headers.find("Authorization")->second, "Bearer auth-secret");

  std::string all;
  for (const auto& l : log_.Lines()) all += l + "\n";
  // "ann" is no secret, but finding it would mean the body was logged with only its password
  // removed. "cookie-secret" is both in the Cookie header sent and in the Set-Cookie header that
  // /long answers, so it covers both directions.
  for (const char* secret : {"auth-secret", "key-secret", "header-secret", "token-secret", "cookie-secret",
                             "query-secret", "fragment-secret", "body-secret", "ann"})
    EXPECT_EQ(all.find(secret), std::string::npos) << secret << " in\n" << all.substr(0, 3000);
  EXPECT_NE(all.find("X-Plain[visible]"), std::string::npos);
  EXPECT_NE(all.find("Authorization[[redacted]]"), std::string::npos);
  EXPECT_NE(all.find("lang=en&api_key=[redacted]#access_token=[redacted]"), std::string::npos);
  EXPECT_NE(all.find("PostData:[redacted] (" + std::to_string(body.size()) + " bytes)"), std::string::npos);
  EXPECT_EQ(all.find("xxxxxxxxxx"), std::string::npos) << "the answer to a request with credentials is withheld";
  EXPECT_NE(all.find("\n[redacted] (5000 bytes)\n"), std::string::npos);
}

TEST_F(HttpThreadedTest, LogCutsLongBodiesOfPlainRequests) {
  Fetch(server_.Url("/long?lang=en"), std::string(4000, 'p'), Http::Header{{"X-Plain", "visible"}});
  std::string all;
  for (const auto& l : log_.Lines()) all += l + "\n";
  EXPECT_EQ(all.find(std::string(2100, 'x')), std::string::npos) << "the 5000-byte answer is cut";
  // Both bodies are cut after 2048 bytes: 5000 - 2048 = 2952 for the answer and 4000 - 2048 = 1952
  // for the post.
  EXPECT_NE(all.find("... (2952 more bytes)"), std::string::npos);
  EXPECT_NE(all.find("... (1952 more bytes)"), std::string::npos) << "the post body is cut too";
  EXPECT_EQ(all.find("cookie-secret"), std::string::npos) << "the answer's Set-Cookie is redacted";
}

// A paused game (time scale 0: a popup or an ad is up) still gives up on a
// dead request and still retries a failed one.
TEST_F(HttpThreadedTest, TimeoutsAndRetriesRunWhileTheGameIsPaused) {
  // Game time stays at 0 from here on, so the timings below use the engine's real-time clock.
  engine().time().SetTimeScale(0);
  net_test::Outcome slow;
  const double start = RealNow();
  Http::DownloadText(server_.Url("/slow"), std::nullopt, std::nullopt, slow.Callback(), nullptr, 3, 1);
  ASSERT_TRUE(Pump([&] { return slow.calls > 0; }));
  EXPECT_EQ(slow.status, Status::NetworkError);
  EXPECT_GE(slow.realTime - start, 3.0);
  EXPECT_LT(slow.realTime - start, 3.2);
  // Frees the handler still waiting on /slow, which would otherwise hold a server thread for up to
  // 10 s.
  server_.Release();

  net_test::Outcome broken;
  Http::DownloadText(server_.Url("/broken"), std::nullopt, std::nullopt, broken.Callback(), nullptr, 0, 3);
  // If the wait between attempts ran on game time, the second attempt would never start and Pump
  // would return false.
  ASSERT_TRUE(Pump([&] { return broken.calls > 0; }));
  Frames(120);
  EXPECT_EQ(broken.calls, 1);
  EXPECT_EQ(broken.status, Status::ServerError);
  EXPECT_EQ(server_.Hits("/broken"), 3);
  EXPECT_EQ(engine().time().time(), 0.f) << "game time stood still throughout";
}

TEST_F(HttpThreadedTest, RequestAndResponseLogFollowTheFixedFormat) {
  Fetch(server_.Url("/missing"), std::string("{}"), Http::Header{{"X-A", "1"}});
  // The header list holds only what the caller passed, not fixed headers such as Cache-Control.
  // The braces after PostData are the body "{}" itself.
  const std::string request = "[Http] \nPOST " + server_.Url("/missing") + "\nHeader: {X-A[1]}\nPostData:{}\n";
  EXPECT_EQ(log_.Count(request), 1);
  // The 8 bytes are the length of "not here". The match ends at the opening brace because the
  // headers that follow are the server library's choice.
  const std::string response = "[Http] \nDownloaded 8 Bytes from POST " + server_.Url("/missing") +
                               "\nResponseCode: 404\nHeader: {";
  EXPECT_EQ(log_.Count(response), 1);
  // A 404 is still a completed transfer, so the error line reads "No error" and the answer's body
  // follows it.
  EXPECT_EQ(log_.Count("\nError: No error\nnot here\n"), 1);
}

TEST_F(HttpThreadedTest, ThrowingCallbackIsLoggedAndOthersGoOn) {
  int first = 0, second = 0;
  Http::DownloadText(server_.Url("/ok"), [&](std::optional<std::string>) {
    ++first;
    throw std::runtime_error("caller bug");
  });
  Http::DownloadText(server_.Url("/ok"), [&](std::optional<std::string>) { ++second; });
  ASSERT_TRUE(Pump([&] { return first == 1 && second == 1; }));
  // Gives a retry time to show: if the exception counted as a failed attempt, `first` would rise
  // to 2.
  Frames(90);
  EXPECT_EQ(first, 1) << "a throwing callback is not retried";
  EXPECT_TRUE(log_.Contains("caller bug"));
}

}  // namespace
