#pragma once
// Java objects seen from C++: created by class name, called by method name
// and JNI signature with text, long and boolean arguments, answering nothing,
// a text, a boolean or another object.
//
//   auto builder = JavaObject::New("java.lang.StringBuilder");
//   builder.CallObject("append", "(Ljava/lang/String;)Ljava/lang/StringBuilder;", "gems: ");
//   builder.CallObject("append", "(J)Ljava/lang/StringBuilder;", std::int64_t{500});
//   std::string text = builder.ToString();  // "gems: 500"
//
// A JavaObject owns a global reference (shared by its copies, released with
// the last one), so it may be kept and used from any thread. Every failure is
// a JavaError naming the class and the method: a Java exception thrown by the
// call (with its text), a method that does not exist with that signature, or
// arguments that don't match the signature (checked before the call; JNI
// itself would not notice). An `int` argument does not compile: say
// std::int64_t or bool.
#include <jni.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::jni {

// One argument: a text (java.lang.String), a 64-bit integer (long) or a boolean.
class Arg {
 public:
  enum class Kind { Text, Long, Boolean };
  Arg(std::string_view text) : kind_(Kind::Text), text_(text) {}
  Arg(const char* text) : kind_(Kind::Text), text_(text ? text : "") {}
  Arg(const std::string& text) : kind_(Kind::Text), text_(text) {}
  Arg(std::int64_t number) : kind_(Kind::Long), number_(number) {}
  Arg(bool flag) : kind_(Kind::Boolean), flag_(flag) {}

  Kind kind() const { return kind_; }
  std::string_view text() const { return text_; }
  std::int64_t number() const { return number_; }
  bool flag() const { return flag_; }

 private:
  Kind kind_;
  std::string_view text_;
  std::int64_t number_ = 0;
  bool flag_ = false;
};

class JavaObject {
 public:
  // Java's null.
  JavaObject() = default;
  // A new object of the class ("io.example.Plugin") from its no-argument constructor.
  static JavaObject New(std::string_view className);
  // Shares a new global reference to `object`; the local reference stays the caller's.
  static JavaObject Wrap(JNIEnv& env, jobject object);

  explicit operator bool() const { return ref_ != nullptr; }
  jobject get() const { return ref_.get(); }

  template <class... A>
  void CallVoid(std::string_view method, std::string_view signature, const A&... args) const {
    const Arg list[] = {Arg(args)..., Arg(false)};
    Invoke(Returns::Void, method, signature, std::span(list, sizeof...(A)));
  }
  template <class... A>
  bool CallBoolean(std::string_view method, std::string_view signature, const A&... args) const {
    const Arg list[] = {Arg(args)..., Arg(false)};
    return Invoke(Returns::Boolean, method, signature, std::span(list, sizeof...(A))).flag;
  }
  // The text answered; none for Java's null.
  template <class... A>
  std::optional<std::string> CallString(std::string_view method, std::string_view signature, const A&... args) const {
    const Arg list[] = {Arg(args)..., Arg(false)};
    return Invoke(Returns::Text, method, signature, std::span(list, sizeof...(A))).text;
  }
  template <class... A>
  JavaObject CallObject(std::string_view method, std::string_view signature, const A&... args) const {
    const Arg list[] = {Arg(args)..., Arg(false)};
    return Invoke(Returns::Object, method, signature, std::span(list, sizeof...(A))).object;
  }

  // The object's toString(); "null" for null.
  std::string ToString() const;
  // The class's name, as "io.example.Plugin"; empty for null.
  std::string ClassName() const;
  // Whether the object has the method with that exact signature (no error when not).
  bool HasMethod(std::string_view method, std::string_view signature) const;

  // --- static methods of a class ---
  template <class... A>
  static void CallStaticVoid(std::string_view className, std::string_view method, std::string_view signature,
                             const A&... args) {
    const Arg list[] = {Arg(args)..., Arg(false)};
    InvokeStatic(className, Returns::Void, method, signature, std::span(list, sizeof...(A)));
  }
  template <class... A>
  static std::optional<std::string> CallStaticString(std::string_view className, std::string_view method,
                                                     std::string_view signature, const A&... args) {
    const Arg list[] = {Arg(args)..., Arg(false)};
    return InvokeStatic(className, Returns::Text, method, signature, std::span(list, sizeof...(A))).text;
  }
  template <class... A>
  static JavaObject CallStaticObject(std::string_view className, std::string_view method, std::string_view signature,
                                     const A&... args) {
    const Arg list[] = {Arg(args)..., Arg(false)};
    return InvokeStatic(className, Returns::Object, method, signature, std::span(list, sizeof...(A))).object;
  }
  // Whether the class ("io.example.Plugin") can be found, without making anything.
  static bool HasClass(std::string_view className);

  enum class Returns { Void, Boolean, Text, Object };
  struct Result;

 private:
  Result Invoke(Returns returns, std::string_view method, std::string_view signature,
                std::span<const Arg> args) const;
  static Result InvokeStatic(std::string_view className, Returns returns, std::string_view method,
                             std::string_view signature, std::span<const Arg> args);

  std::shared_ptr<std::remove_pointer_t<jobject>> ref_;
};

// What a call answered (one of the three, by what it returns).
struct JavaObject::Result {
  bool flag = false;
  std::optional<std::string> text;
  JavaObject object;
};

}  // namespace platform::jni
