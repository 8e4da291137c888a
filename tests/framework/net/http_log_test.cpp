/*
 * Checks what request logging lets through: which names count as secret, how URLs are redacted,
 * when a body is withheld and how long text is cut. The tables pair an input with the exact text
 * or verdict expected, so both directions are covered, secrets removed and harmless text left
 * unchanged. The request log combines the single checks, since a credential in the URL, in a
 * header or in the body itself is enough to hide the whole body.
 */
#include "framework/net/http_log.h"

#include <gtest/gtest.h>

namespace {

using namespace tessaro::net;

// Covers separators and escapes as well as case: "api%5Fkey" is "api_key" with its underscore
// percent-encoded, so the name has to be decoded before it is compared.
TEST(HttpLogTest, SecretNamesAreRecognisedWhateverTheirCase) {
  for (const char* name : {"Authorization", "proxy-authorization", "Cookie", "Set-Cookie", "X-API-Key", "apikey",
                           "X-Auth-Token", "access_token", "password", "PASSWD", "secret", "X-Api-Secret", "sig",
                           "session", "SessionId", "auth", "client_credentials", "api%5Fkey", "sid", "code"})
    EXPECT_TRUE(IsSecretName(name)) << name;
  // "barcode" contains "code", which is a secret name by itself, so the short names must not match
  // inside longer words.
  for (const char* name : {"Accept", "Content-Type", "X-Plain", "lang", "level", "barcode", "episode"})
    EXPECT_FALSE(IsSecretName(name)) << name;
}

// One URL with its expected logged form. The flag is checked separately, because redacting a URL
// and reporting that it carries credentials are two functions that have to agree.
struct UrlCase {
  const char* name;
  const char* url;
  const char* logged;
  bool credentials;
};

// Parameterised so that each URL runs as a test of its own, named by the generator after the
// table, and a failure points at its case.
class HttpLogUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(HttpLogUrlTest, SecretsAreRedactedAndTheRestKept) {
  const UrlCase& c = GetParam();
  EXPECT_EQ(RedactUrl(c.url), c.logged);
  EXPECT_EQ(UrlCarriesCredentials(c.url), c.credentials);
}

// The cases cover the query, the user info before the host and the fragment, including a query
// inside the fragment. Names, separators and order stay as they were, and only the value is
// replaced: "token=t" becomes "token=[redacted]". An @ after the first slash belongs to the path
// and leaves the URL unchanged.
INSTANTIATE_TEST_SUITE_P(
    Urls, HttpLogUrlTest,
    ::testing::Values(
        UrlCase{"Plain", "https://h/p", "https://h/p", false},
        UrlCase{"PlainQueryAndFragment", "https://h/p?a=1&b#top", "https://h/p?a=1&b#top", false},
        UrlCase{"QuerySecrets", "https://h/p?a=1&token=t&b&key=k#frag",
                "https://h/p?a=1&token=[redacted]&b&key=[redacted]#frag", true},
        UrlCase{"EveryKindOfQueryName", "https://h/?password=p&Secret=s&sig=g&auth=a&session=x&lang=en",
                "https://h/?password=[redacted]&Secret=[redacted]&sig=[redacted]&auth=[redacted]&session=[redacted]"
                "&lang=en",
                true},
        UrlCase{"EscapedName", "https://h/?api%5Fkey=k", "https://h/?api%5Fkey=[redacted]", true},
        UrlCase{"UserInfo", "https://u:secret@h/p", "https://[redacted]@h/p", true},
        UrlCase{"UserInfoWithPort", "http://user@127.0.0.1:80/x?q=1", "http://[redacted]@127.0.0.1:80/x?q=1", true},
        UrlCase{"AtInThePathIsNoUserInfo", "https://h/p@q", "https://h/p@q", false},
        UrlCase{"FragmentToken", "https://h/cb#access_token=t&state=1", "https://h/cb#access_token=[redacted]&state=1",
                true},
        UrlCase{"FragmentRouteWithQuery", "https://h/#/done?token=t", "https://h/#/done?token=[redacted]", true},
        UrlCase{"QuestionMarkInsideTheFragment", "https://h/p#a?sig=s", "https://h/p#a?sig=[redacted]", true}),
    [](const ::testing::TestParamInfo<UrlCase>& info) { return std::string(info.param.name); });

// A body and whether it should be taken for one that holds credentials.
struct BodyCase {
  const char* name;
  const char* body;
  bool credentials;
};

class HttpLogBodyTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(HttpLogBodyTest, CredentialBodiesAreRecognised) {
  EXPECT_EQ(BodyLooksLikeCredentials(GetParam().body), GetParam().credentials);
}

// A secret word counts where it stands as a key, in JSON, in a form or before a colon. The same
// word as a value, as in "note=password", does not, and an empty body holds nothing.
INSTANTIATE_TEST_SUITE_P(
    Bodies, HttpLogBodyTest,
    ::testing::Values(BodyCase{"JsonPassword", R"({"user":"ann","password":"p"})", true},
                      BodyCase{"JsonNestedToken", R"({"a":{"refresh_token" : "t"}})", true},
                      BodyCase{"FormSecret", "grant=x&client_secret=s", true},
                      BodyCase{"SpacedKey", "api key: k", true},
                      BodyCase{"PlainJson", R"({"level":3,"name":"key"})", false},
                      BodyCase{"SecretWordAsAValue", "note=password", false},
                      BodyCase{"Empty", "", false}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

TEST(HttpLogTest, BodiesOfRequestsWithCredentialsAreWithheld) {
  struct Case {
    const char* name;
    const char* url;
    // Empty when a request has no header at all, which is a different case from a header list
    // without secrets.
    std::optional<HeaderList> header;
    const char* body;
    // The plain body is the same in the first four cases, so the verdict there comes from the
    // header or the URL alone.
    bool withheld;
  };
  const Case cases[] = {
      {"plain", "http://h/x", HeaderList{{"A", "1"}}, R"({"level":3})", false},
      {"secret header", "http://h/x", HeaderList{{"X-Api-Secret", "s"}}, R"({"level":3})", true},
      {"secret query", "http://h/x?token=t", std::nullopt, R"({"level":3})", true},
      {"user info", "http://u:p@h/x", std::nullopt, R"({"level":3})", true},
      {"credential body", "http://h/x", std::nullopt, R"({"password":"p"})", true},
  };
  for (const auto& c : cases) {
    const std::string log = RequestLog("POST", c.url, c.header, std::string(c.body));
    EXPECT_EQ(CarriesCredentials(c.url, c.header, std::string(c.body)), c.withheld) << c.name;
    // Both sides are yes-or-no values: the body must be missing from the log exactly when it is to
    // be withheld, so hiding a harmless body fails as well.
    EXPECT_EQ(log.find(c.body) == std::string::npos, c.withheld) << c.name << ": " << log;
    // A withheld body leaves a note with its size in its place, so the log still shows that
    // something was sent.
    EXPECT_EQ(log.find("\nPostData:" + WithheldBody(std::string(c.body).size())) != std::string::npos, c.withheld)
        << c.name;
  }
}

TEST(HttpLogTest, LongTextIsCutOnACharacterBoundary) {
  EXPECT_EQ(CutForLog("short", 10), "short");
  // Three of six bytes are kept, and the note counts the three left out.
  EXPECT_EQ(CutForLog("abcdef", 3), "abc... (3 more bytes)");
  // "é" is two bytes; a cut inside it moves before it.
  EXPECT_EQ(CutForLog("ab\xC3\xA9z", 3), "ab... (3 more bytes)");
}

TEST(HttpLogTest, RequestWithoutHeaderOrBodyIsTwoLines) {
  // Without a header or body their lines are left out altogether, not printed empty.
  EXPECT_EQ(RequestLog("GET", "http://h/x", std::nullopt, std::nullopt), "\nGET http://h/x\n");
  EXPECT_EQ(RequestLog("POST", "http://h/x", HeaderList{{"A", "1"}}, std::string("{}")),
            "\nPOST http://h/x\nHeader: {A[1]}\nPostData:{}\n");
  // The cookie's value is redacted while the plain header beside it stays readable. The body "{}"
  // is harmless in itself, yet it is withheld because of the cookie, with its 2 bytes noted.
  EXPECT_EQ(RequestLog("POST", "http://h/x", HeaderList{{"A", "1"}, {"Cookie", "c"}}, std::string("{}")),
            "\nPOST http://h/x\nHeader: {A[1] Cookie[[redacted]]}\nPostData:[redacted] (2 bytes)\n");
}

}  // namespace
