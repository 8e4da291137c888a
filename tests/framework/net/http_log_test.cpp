/*
 * Pins down the text that HTTP logging produces: which names count as secret, how their values are
 * hidden in URLs and headers, and where long text is cut.
 */
#include "framework/net/http_log.h"

#include <gtest/gtest.h>

namespace {

using namespace tessaro::net;

TEST(HttpLogTest, SecretNamesAreRecognisedWhateverTheirCase) {
  for (const char* name : {"Authorization", "proxy-authorization", "Cookie", "Set-Cookie", "X-API-Key", "apikey",
                           "X-Auth-Token", "access_token"})
    EXPECT_TRUE(IsSecretName(name)) << name;
  for (const char* name : {"Accept", "Content-Type", "X-Plain", "lang"}) EXPECT_FALSE(IsSecretName(name)) << name;
}

TEST(HttpLogTest, QuerySecretsAreRedactedAndTheRestKept) {
  EXPECT_EQ(RedactUrl("https://h/p"), "https://h/p");
  // A parameter without a value stays as it is, and the fragment survives even though a redacted
  // value stands right before it.
  EXPECT_EQ(RedactUrl("https://h/p?a=1&token=t&b&key=k#frag"), "https://h/p?a=1&token=[redacted]&b&key=[redacted]#frag");
}

TEST(HttpLogTest, LongTextIsCutOnACharacterBoundary) {
  EXPECT_EQ(CutForLog("short", 10), "short");
  EXPECT_EQ(CutForLog("abcdef", 3), "abc... (3 more bytes)");
  // "é" is two bytes; a cut inside it moves before it.
  EXPECT_EQ(CutForLog("ab\xC3\xA9z", 3), "ab... (3 more bytes)");
}

TEST(HttpLogTest, RequestWithoutHeaderOrBodyIsTwoLines) {
  EXPECT_EQ(RequestLog("GET", "http://h/x", std::nullopt, std::nullopt), "\nGET http://h/x\n");
  // Header values are printed in brackets, so a redacted one shows two pairs.
  EXPECT_EQ(RequestLog("POST", "http://h/x", HeaderList{{"A", "1"}, {"Cookie", "c"}}, std::string("{}")),
            "\nPOST http://h/x\nHeader: {A[1] Cookie[[redacted]]}\nPostData:{}\n");
}

}  // namespace
