/*
 * Checks a web address and passes it to a replaceable opener, by default one that spawns xdg-open.
 * OpenUrl refuses what IsSafeUrl rejects before it looks at the opener. EscapeQueryValue stands
 * apart: callers use it to build an address that will pass the check.
 */
#include "platform/device/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <mutex>
#include <thread>

#include "platform/log/log.h"

extern char** environ;

namespace platform::device {
namespace {

const Logger kUrlOpenerLog{"Device"};

bool Unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

bool StartXdgOpen(const std::string& url) {
  char program[] = "xdg-open";
  std::string address = url;
  char* argv[] = {program, address.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself rather than setting errno. Success means only
  // that the program started, not that a page opened.
  const int error = ::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  if (error != 0) {
    kUrlOpenerLog.Error("Can't start xdg-open: {}", std::strerror(error));
    return false;
  }
  // Some browsers keep xdg-open waiting until they close: reap it aside, never on the main thread.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
}

struct Opener {
  std::mutex mutex;
  std::function<bool(const std::string&)> open = &StartXdgOpen;
};
Opener& O() {
  static Opener opener;
  return opener;
}

}  // namespace

bool IsSafeUrl(std::string_view url) {
  std::string_view rest;
  if (url.starts_with("https://")) rest = url.substr(8);
  else if (url.starts_with("http://")) rest = url.substr(7);
  else return false;
  if (rest.empty() || rest.front() == '/' || rest.size() > 2048) return false;
  constexpr std::string_view kAllowed = "-._~:/?#[]@!$&()*+,;=%";
  for (char ch : rest) {
    const auto c = static_cast<unsigned char>(ch);
    if (!Unreserved(c) && kAllowed.find(ch) == std::string_view::npos) return false;
  }
  return true;
}

bool OpenUrl(std::string_view url) {
  if (!IsSafeUrl(url)) {
    kUrlOpenerLog.Error("Not opening an address that is not a plain web address: {}", url.substr(0, 200));
    return false;
  }
  // The opener is copied under the lock and called outside it, so it may take long or call
  // SetUrlOpener itself without a deadlock.
  std::function<bool(const std::string&)> open;
  {
    std::lock_guard lock(O().mutex);
    open = O().open;
  }
  kUrlOpenerLog.Info("Opening {}", url);
  // An empty opener, set through SetUrlOpener, makes this return false.
  return open && open(std::string(url));
}

void SetUrlOpener(std::function<bool(const std::string&)> opener) {
  std::lock_guard lock(O().mutex);
  O().open = std::move(opener);
}

std::string EscapeQueryValue(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    // The unsigned form keeps bytes above 127 from giving a negative index into kHex. For '&',
    // 0x26, the two halves are 2 and 6, so "a&b" becomes "a%26b".
    const auto c = static_cast<unsigned char>(ch);
    if (Unreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace platform::device
