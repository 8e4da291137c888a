// Addresses handed to the desktop's opener: plain web addresses only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/url_opener.h"
#include "platform/log/log.h"

namespace {

TEST(UrlOpener, OnlyPlainWebAddressesReachTheOpener) {
  platform::log::Capture log;
  std::vector<std::string> opened;
  // The recorder refers to a local list, so it must be taken out again before the test returns.
  platform::device::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  struct Case {
    std::string url;
    bool safe;
  };
  for (const Case& c : {Case{"https://play.google.com/store/apps/details?id=com.quillon.brisk", true},
                        Case{"http://example.com", true}, Case{"https://a.b/c%20d#x", true},
                        Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
                        Case{"market://details?id=x", false}, Case{"-https://x", false}, Case{"https://", false},
                        Case{"https:///path", false}, Case{"https://x/a b", false}, Case{"https://x/a\nb", false},
                        Case{"https://x/\"q\"", false}, Case{"https://x/'q'", false}, Case{"https://x/a\\b", false},
                        Case{"https://x/$(reboot)", true}, Case{"https://x/`id`", false},
                        Case{"https://x/" + std::string(3000, 'a'), false}}) {
    EXPECT_EQ(platform::device::IsSafeUrl(c.url), c.safe) << c.url;
    // OpenUrl has to agree with IsSafeUrl in each case. Four cases are safe, so the recorder ends
    // with four entries.
    EXPECT_EQ(platform::device::OpenUrl(c.url), c.safe) << c.url;
  }
  // Without a shell a "$(...)" is only text of the address.
  EXPECT_EQ(opened.size(), 4u);
  EXPECT_TRUE(log.Contains("Not opening an address that is not a plain web address: javascript:alert(1)"));
  // With the recorder gone, even a plain address reports false.
  platform::device::SetUrlOpener(nullptr);
  EXPECT_FALSE(platform::device::OpenUrl("https://x"));
}

TEST(UrlOpener, QueryValuesAreEscapedButUnreservedCharactersKept) {
  EXPECT_EQ(platform::device::EscapeQueryValue("com.quillon.brisk_2~x-y"), "com.quillon.brisk_2~x-y");
  // Escaping works on UTF-8 bytes: ü is the two bytes C3 BC and becomes %C3%BC. A space becomes
  // %20, not a plus sign.
  EXPECT_EQ(platform::device::EscapeQueryValue("a&b=c d/ü"), "a%26b%3Dc%20d%2F%C3%BC");
}

}  // namespace
