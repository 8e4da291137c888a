/*
 * Tests the transfer pool directly, without the engine or its frames. Download runs one transfer
 * in a pool of its own and polls until it is done; the returned Transfer outlives that pool, so
 * tests read its error, code and body afterwards.
 */
#include "framework/net/transfers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/net/loopback_server.h"
#include "framework/net/tls_server.h"

namespace {

using tessaro::net::Transfer;
using tessaro::net::TransferPool;

// Runs one transfer to its end.
std::shared_ptr<Transfer> Download(const std::string& url) {
  TransferPool pool;
  std::string refusal;
  // A null result means the request was refused before it started, with the reason in `refusal`.
  auto t = pool.Start({url, std::nullopt, {}}, &refusal);
  EXPECT_TRUE(t) << refusal;
  if (!t) return t;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The deadline keeps a stuck transfer from hanging the run; the check after the loop then
  // reports it.
  while (!t->done() && std::chrono::steady_clock::now() < end) {
    pool.Poll();
    if (!t->done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_TRUE(t->done());
  return t;
}

std::shared_ptr<Transfer> Download(net_test::LoopbackServer& server, std::size_t bytes) {
  return Download(server.Url("/bytes/" + std::to_string(bytes)));
}

TEST(Transfers, AnswersOverTheBodyLimitFailWithoutGrowingPastIt) {
  net_test::LoopbackServer server;
  constexpr std::size_t kLimit = TransferPool::kMaxBodyBytes;

  auto atLimit = Download(server, kLimit);
  ASSERT_TRUE(atLimit);
  EXPECT_EQ(atLimit->error(), "");
  EXPECT_EQ(atLimit->body().size(), kLimit);

  auto over = Download(server, kLimit + 1);
  ASSERT_TRUE(over);
  EXPECT_EQ(over->error(), "the answer is larger than " + std::to_string(kLimit) + " bytes");
  // A failed transfer may keep part of the body, but no more than the limit.
  EXPECT_LE(over->body().size(), kLimit);
}

TEST(Transfers, ASelfSignedCertificateIsRefused) {
  net_test::SelfSignedTlsServer server;
  auto t = Download(server.Url("/ok"));
  ASSERT_TRUE(t);
  EXPECT_NE(t->error().find("certificate"), std::string::npos) << t->error();
  EXPECT_EQ(t->responseCode(), 0);
  EXPECT_EQ(t->body(), "");
  EXPECT_EQ(server.handshakes(), 0) << "the connection went on past the certificate";
}

}  // namespace
