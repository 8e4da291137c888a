// The JNI layer against the real VM: objects by class name, calls by name and
// signature, errors that name class and method, global references used from
// any thread, native threads attached for their lifetime, and messages sent
// by Java threads to a receiver.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/jni/error.h"
#include "platform/jni/java_object.h"
#include "platform/jni/messages.h"
#include "platform/jni/strings.h"
#include "platform/jni/vm.h"
#include "platform/log/log.h"
#include "support/capability.h"
#include "support/jvm.h"

namespace {

using platform::jni::JavaError;
using platform::jni::JavaObject;

// Gives each test a fresh probe object, while the VM is shared: a process has a single one, so
// SetUp must cope with it already running.
class JniVm : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before the probe is made, since creating an object without a VM throws.
    BRISK_REQUIRE_CAPABILITY("jdk", testing_support::StartJvm({testing_support::TestJar("jni-probe.jar")}),
                             testing_support::JvmProblem());
    probe_ = JavaObject::New("brisk.probe.Probe");
  }
  JavaObject probe_;
};

// The text of the JavaError `call` throws (empty when it throws none).
template <class F>
std::string ErrorOf(F call) {
  // Just JavaError is caught; an exception of another type leaves this helper and fails the test.
  try {
    call();
  } catch (const JavaError& e) {
    return e.what();
  }
  return {};
}

TEST_F(JniVm, TextsLongsAndBooleansReachJavaAndComeBackWhole) {
  struct Case {
    std::string sent, back;
  };
  // Outside the basic plane and NUL are where JNI's own "UTF" would differ; broken UTF-8 becomes U+FFFD.
  for (const Case& c : {Case{"", ""}, Case{"gems", "gems"}, Case{"Üç ☃", "Üç ☃"}, Case{"emoji 😀!", "emoji 😀!"},
                        Case{std::string("nul\0in", 6), std::string("nul\0in", 6)}, Case{"bad \xff end", "bad \xEF\xBF\xBD end"},
                        Case{"cut \xE2\x98", "cut \xEF\xBF\xBD\xEF\xBF\xBD"}}) {
    // Each broken byte gives its own replacement, so the character cut after two of its three
    // bytes comes back as two U+FFFD. The text with NUL is built with its length of 6, because a
    // plain literal would end at the NUL.
    EXPECT_EQ(probe_.CallString("echo", "(Ljava/lang/String;)Ljava/lang/String;", c.sent), c.back) << c.sent;
  }
  // The signature takes a text, a long (J) and a boolean (Z). 1 << 40 doesn't fit in 32 bits, so a
  // long cut short on the way would show; -7 below checks the sign.
  EXPECT_EQ(probe_.CallString("describe", "(Ljava/lang/String;JZ)Ljava/lang/String;", "x", std::int64_t{1} << 40, true),
            "x|1099511627776|true");
  EXPECT_EQ(probe_.CallString("describe", "(Ljava/lang/String;JZ)Ljava/lang/String;", "y", std::int64_t{-7}, false),
            "y|-7|false");
  EXPECT_FALSE(probe_.CallBoolean("negate", "(Z)Z", true));
  // A null Java string comes back as no value, which keeps it apart from the empty text echoed
  // above.
  EXPECT_EQ(probe_.CallString("nothing", "()Ljava/lang/String;"), std::nullopt);
  EXPECT_EQ(JavaObject::CallStaticString("brisk.probe.Probe", "twice", "(Ljava/lang/String;)Ljava/lang/String;", "ab"),
            "abab");
  JavaObject self = probe_.CallObject("self", "()Ljava/lang/Object;");
  EXPECT_EQ(self.ToString(), "a probe");
  EXPECT_EQ(self.ClassName(), "brisk.probe.Probe");
  // A default JavaObject stands for null. Asking for its text is allowed, while a method call on
  // it is an error, as the next test shows.
  EXPECT_EQ(JavaObject().ToString(), "null");
}

// Some failures come from Java or the VM, others from checking the call against its signature;
// both must arrive as a JavaError. JNI permits few calls while an exception is pending, so an
// uncleared one would spoil the echo after each case.
TEST_F(JniVm, EveryFailureIsAnErrorNamingClassAndMethodAndTheVmStaysUsable) {
  struct Case {
    const char* what;
    std::function<void()> call;
    std::vector<std::string> says;
  };
  // JNI finds a method by name and signature together, so "echo" with a void result counts as not
  // found. Passing true where the signature has a String gives "wants a text as argument 1", and
  // one argument for "(Ljava/lang/String;JZ)" gives "takes 3 argument(s)".
  const Case cases[] = {
      {"a Java exception", [&] { probe_.CallVoid("fail", "(Ljava/lang/String;)V", "out of gems"); },
       {"brisk.probe.Probe.fail", "java.lang.IllegalStateException: out of gems"}},
      {"a method missing with that signature", [&] { probe_.CallVoid("echo", "(Ljava/lang/String;)V", "x"); },
       {"brisk.probe.Probe.echo", "NoSuchMethodError"}},
      {"a missing method", [&] { probe_.CallVoid("noSuchMethod", "()V"); },
       {"brisk.probe.Probe.noSuchMethod", "NoSuchMethodError"}},
      {"arguments that don't match", [&] { probe_.CallString("echo", "(Ljava/lang/String;)Ljava/lang/String;", true); },
       {"brisk.probe.Probe.echo", "wants a text as argument 1"}},
      {"too few arguments", [&] { probe_.CallString("describe", "(Ljava/lang/String;JZ)Ljava/lang/String;", "x"); },
       {"brisk.probe.Probe.describe", "takes 3 argument(s)"}},
      {"a result read as the wrong kind", [&] { probe_.CallBoolean("echo", "(Ljava/lang/String;)Ljava/lang/String;", "x"); },
       {"brisk.probe.Probe.echo", "returns Ljava/lang/String;"}},
      {"an argument kind the layer does not pass", [&] { probe_.CallVoid("count", "(I)V", std::int64_t{1}); },
       {"brisk.probe.Probe.count", "other than String, long or boolean"}},
      {"a missing class", [] { JavaObject::New("brisk.probe.Nowhere"); }, {"brisk.probe.Nowhere", "NoClassDefFoundError"}},
      {"a call on null", [] { JavaObject().CallVoid("run", "()V"); }, {"null.run"}},
  };
  for (const Case& c : cases) {
    // A call that doesn't throw leaves this text empty, so the searches below fail for it as well.
    const std::string error = ErrorOf(c.call);
    for (const auto& part : c.says) EXPECT_NE(error.find(part), std::string::npos) << c.what << ": " << error;
    // Nothing is left pending: the next call works.
    EXPECT_EQ(probe_.CallString("echo", "(Ljava/lang/String;)Ljava/lang/String;", "ok"), "ok") << c.what;
  }
  // Questions about methods and classes answer false instead of throwing, and a failed lookup must
  // not disturb the next question.
  EXPECT_FALSE(probe_.HasMethod("echo", "()V"));
  EXPECT_TRUE(probe_.HasMethod("echo", "(Ljava/lang/String;)Ljava/lang/String;"));
  EXPECT_FALSE(JavaObject::HasClass("brisk.probe.Nowhere"));
}

TEST_F(JniVm, NativeThreadsShareObjectsAndAreAttachedOnlyWhileTheyLive) {
  constexpr int kThreads = 4, kCalls = 200;
  std::atomic<int> right{0};
  // Sized before the threads start, so each writes to its own slot and needs no lock. The count of
  // right answers is shared and therefore atomic.
  std::vector<std::string> names(kThreads);
  {
    // A jthread joins when it is destroyed, so the end of this block waits for all of them. The
    // checks below rely on that, above all the one that counts live threads.
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        // The thread number is captured by value, because the loop changes t while earlier threads
        // run.
        names[std::size_t(t)] = probe_.CallString("currentThreadName", "()Ljava/lang/String;").value_or("");
        for (int i = 0; i < kCalls; ++i) {
          const std::string text = std::to_string(t) + ":" + std::to_string(i);
          // The text holds thread and call number, such as "2:17", so an answer meant for another
          // thread would not match. A null answer counts as wrong too.
          if (probe_.CallString("echo", "(Ljava/lang/String;)Ljava/lang/String;", text) == text) ++right;
        }
      });
  }
  EXPECT_EQ(right.load(), kThreads * kCalls);
  for (const auto& name : names) EXPECT_EQ(name, "brisk-native");
  // Each thread was detached when it ended: the VM knows none of them any more.
  EXPECT_EQ(JavaObject::CallStaticString("brisk.probe.Probe", "liveThreads", "(Ljava/lang/String;)Ljava/lang/String;",
                                         "brisk-native"),
            "0");
}

TEST_F(JniVm, MessagesSentByAJavaThreadReachTheReceiverInOrderOnThatThread) {
  constexpr int kCount = 500;
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<std::string> texts;
  std::vector<std::thread::id> threads;
  // Declared after the mutex, the condition and the lists it refers to, so it ends before they do.
  // The lambda runs on the sending Java thread, hence the lock.
  auto listener = platform::jni::ListenForMessages("ProbeTarget", [&](std::string_view method, std::string_view text) {
    std::lock_guard lock(mutex);
    if (method != "OnProbe") return;
    texts.emplace_back(text);
    threads.push_back(std::this_thread::get_id());
    arrived.notify_all();
  });
  // The count goes over as a 64-bit value, since the layer passes only String, long and boolean.
  probe_.CallVoid("sendFromThread", "(Ljava/lang/String;Ljava/lang/String;J)V", "ProbeTarget", "OnProbe",
                  std::int64_t{kCount});
  // The lock is held again once the wait returns and stays held to the end, which covers the reads
  // of both lists below.
  std::unique_lock lock(mutex);
  // The condition is tested before waiting, so messages that came before this point are not lost.
  // The limit of 30 s turns a lost message into a failure instead of a hang.
  ASSERT_TRUE(arrived.wait_for(lock, std::chrono::seconds(30), [&] { return int(texts.size()) == kCount; }))
      << texts.size() << " of " << kCount << " arrived";
  // The texts must be "0" to "499" in that order.
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(texts[std::size_t(i)], std::to_string(i));
  // The receiver is called directly on the sender's thread; nothing moves the message to the
  // thread that registered it.
  for (auto id : threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(JniMessages, AMessageToAnObjectNobodyListensForIsDroppedWithOneWarning) {
  platform::log::Capture log;
  EXPECT_FALSE(platform::jni::DeliverMessage("Nobody", "OnA", "1"));
  // A different method but the same object name, so no second warning: they are counted by object.
  EXPECT_FALSE(platform::jni::DeliverMessage("Nobody", "OnB", "2"));
  EXPECT_EQ(log.Count("No scene object named Nobody receives messages"), 1);
  std::vector<std::string> got;
  {
    auto first = platform::jni::ListenForMessages("Nobody", [&](std::string_view, std::string_view t) { got.emplace_back("first " + std::string(t)); });
    // A newer receiver replaces the older; the older one's end leaves it be.
    auto second = platform::jni::ListenForMessages("Nobody", [&](std::string_view, std::string_view t) { got.emplace_back("second " + std::string(t)); });
    // The first receiver ends after it was replaced. If its end removed whatever is registered
    // under the name, message "3" would find nobody.
    first.reset();
    EXPECT_TRUE(platform::jni::DeliverMessage("Nobody", "OnA", "3"));
  }
  EXPECT_FALSE(platform::jni::DeliverMessage("Nobody", "OnA", "4"));
  EXPECT_EQ(got, (std::vector<std::string>{"second 3"}));
  // The name had a receiver in between, so message "4" is warned about anew and the count goes
  // from 1 to 2.
  EXPECT_EQ(log.Count("No scene object named Nobody receives messages"), 2);
}

TEST(JniStrings, Utf16RoundTripsKeepEveryCharacterAndReplaceBrokenOnes) {
  // The emoji is U+1F600, above the 16-bit range, so UTF-16 needs a pair: 0x1F600 - 0x10000 =
  // 0xF600, whose upper ten bits give D83D and lower ten DE00.
  EXPECT_EQ(platform::jni::Utf8ToUtf16("a😀"), u"a\xD83D\xDE00");
  EXPECT_EQ(platform::jni::Utf16ToUtf8(u"a\xD83D\xDE00"), "a😀");
  EXPECT_EQ(platform::jni::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // a lone surrogate
  EXPECT_EQ(platform::jni::Utf8ToUtf16("\xC0\xAF"), u"\xFFFD\xFFFD");                      // an overlong '/'
  EXPECT_EQ(platform::jni::Utf8ToUtf16("\xED\xA0\x80"), u"\xFFFD\xFFFD\xFFFD");            // a surrogate in UTF-8
}

// A fresh process: only the first start of a process counts.
TEST(JniVmStart, AVmThatCannotStartIsOneLoggedErrorAndCallsSayThereIsNone) {
  // This style runs the test program anew for the child instead of just forking, so a VM started
  // by earlier tests is not carried over.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 0 only if both starts failed, no VM runs and the stored error still names
  // the first path. The second start, with default options, must not replace the first result.
  EXPECT_EXIT(
      {
        platform::jni::VmOptions options;
        options.libjvm = "/no/such/jdk/lib/server/libjvm.so";
        const bool first = platform::jni::StartVm(options);
        const bool second = platform::jni::StartVm({});
        std::string error;
        try {
          // The error is caught and printed because the parent matches the child's stderr. The
          // pattern wants this text right after the logged line, so the second start may not log
          // something else in between.
          JavaObject::New("java.lang.Object");
        } catch (const JavaError& e) {
          error = e.what();
        }
        std::fprintf(stderr, "calls say: %s\n", error.c_str());
        std::_Exit(!first && !second && !platform::jni::VmRunning() &&
                           platform::jni::VmStartError().find("/no/such/jdk") != std::string::npos
                       ? 0
                       : 1);
      },
      ::testing::ExitedWithCode(0),
      "\\[Jni\\] The Java VM can't start: can't load /no/such/jdk/lib/server/libjvm.so[^\n]*\n"
      "calls say: java.lang.Object: no Java VM is running");
}

}  // namespace
