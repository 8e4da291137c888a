/*
 * Makes and calls Java objects through JNI by name, turning Java's exceptions into JavaErrors. The
 * header's call templates arrive at Invoke or InvokeStatic, which open a LocalFrame, check the
 * signature against the arguments, look the method up, pack the arguments, call, raise a pending
 * exception and read the answer. The order matters: no lookup or call may follow while an
 * exception is pending, and the answer must be copied, or given a global reference, before the
 * frame drops its local ones.
 */
#include "platform/jni/java_object.h"

#include <vector>

#include "platform/jni/error.h"
#include "platform/jni/strings.h"
#include "platform/jni/vm.h"

namespace platform::jni {
namespace {

// Local references made during one call go with its frame, on every way out.
class LocalFrame {
 public:
  // A constructor that throws gets no destructor call, so a frame that was not pushed is never
  // popped. The failed push leaves an OutOfMemoryError pending, cleared because the JavaError
  // reports it instead.
  LocalFrame(JNIEnv& env, jint capacity) : env_(env) {
    if (env_.PushLocalFrame(capacity) != 0) {
      env_.ExceptionClear();
      throw JavaError("the Java VM is out of local references");
    }
  }
  // Popping with null carries no reference out to the enclosing frame.
  ~LocalFrame() { env_.PopLocalFrame(nullptr); }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;

 private:
  JNIEnv& env_;
};

// Each lookup runs only if the one before succeeded, so a failure stays pending until the single
// check below. Must be entered with no exception pending.
std::string ClassNameOf(JNIEnv& env, jclass type) {
  if (!type) return {};
  jclass classClass = env.FindClass("java/lang/Class");
  jmethodID getName = classClass ? env.GetMethodID(classClass, "getName", "()Ljava/lang/String;") : nullptr;
  jobject name = getName ? env.CallObjectMethod(type, getName) : nullptr;
  if (env.ExceptionCheck()) {
    env.ExceptionClear();
    return "an unnamed class";
  }
  return FromJavaString(env, static_cast<jstring>(name)).value_or("");
}

// Throwable.toString(): the exception's class and its message.
std::string Describe(JNIEnv& env, jthrowable error) {
  jclass type = env.GetObjectClass(error);
  jmethodID toString = env.GetMethodID(type, "toString", "()Ljava/lang/String;");
  jobject text = toString ? env.CallObjectMethod(error, toString) : nullptr;
  // toString() is the exception's own code and may throw or answer null; the class name then
  // stands in for the text.
  if (env.ExceptionCheck() || !text) {
    env.ExceptionClear();
    return ClassNameOf(env, type);
  }
  return FromJavaString(env, static_cast<jstring>(text)).value_or("");
}

// Turns a pending Java exception into a JavaError naming where it came from.
void ThrowIfPending(JNIEnv& env, const std::string& where) {
  jthrowable error = env.ExceptionOccurred();
  if (!error) return;
  // Describe calls Java, which JNI forbids while an exception is pending, so the clear comes
  // first; the local reference keeps the exception alive. An IllegalStateException("not ready")
  // from io.example.Plugin.start becomes "io.example.Plugin.start:
  // java.lang.IllegalStateException: not ready".
  env.ExceptionClear();
  throw JavaError(where + ": " + Describe(env, error));
}

// The argument kinds a signature asks for, and what it returns; a kind this
// layer does not pass is an error before anything reaches Java.
struct Shape {
  std::vector<Arg::Kind> args;
  // A view into the signature that was parsed, so a Shape must not outlive that text.
  std::string_view returns;
};

// Reads the parameters from the left, cutting off one type a turn. "(JLjava/lang/String;)V" has
// its ) at 20, so the 19 characters between give Long, then Text, and returns is "V".
Shape ParseSignature(std::string_view signature, const std::string& where) {
  const auto bad = [&](std::string_view why) {
    return JavaError(where + ": signature " + std::string(signature) + " " + std::string(why));
  };
  if (signature.empty() || signature.front() != '(') throw bad("does not start with (");
  const std::size_t close = signature.find(')');
  if (close == std::string_view::npos) throw bad("has no )");
  Shape shape;
  std::string_view params = signature.substr(1, close - 1);
  constexpr std::string_view kString = "Ljava/lang/String;";
  while (!params.empty()) {
    if (params.front() == 'J') {
      shape.args.push_back(Arg::Kind::Long);
      params.remove_prefix(1);
    } else if (params.front() == 'Z') {
      shape.args.push_back(Arg::Kind::Boolean);
      params.remove_prefix(1);
    } else if (params.starts_with(kString)) {
      shape.args.push_back(Arg::Kind::Text);
      params.remove_prefix(kString.size());
    } else {
      throw bad("takes an argument other than String, long or boolean");
    }
  }
  shape.returns = signature.substr(close + 1);
  return shape;
}

const char* KindName(Arg::Kind kind) {
  switch (kind) {
    case Arg::Kind::Text: return "a text";
    case Arg::Kind::Long: return "a long";
    case Arg::Kind::Boolean: break;
  }
  return "a boolean";
}

// A jvalue is a union that JNI reads by the signature alone, so a mismatch would have Java take,
// say, a long for a reference. The counts are compared first, as the loop indexes both lists.
void CheckShape(const Shape& shape, JavaObject::Returns returns, std::span<const Arg> args, std::string_view signature,
                const std::string& where) {
  const auto bad = [&](const std::string& why) {
    return JavaError(where + ": signature " + std::string(signature) + " " + why);
  };
  if (shape.args.size() != args.size())
    throw bad("takes " + std::to_string(shape.args.size()) + " argument(s), the call gives " +
              std::to_string(args.size()));
  for (std::size_t i = 0; i < args.size(); ++i)
    if (shape.args[i] != args[i].kind())
      throw bad("wants " + std::string(KindName(shape.args[i])) + " as argument " + std::to_string(i + 1) +
                ", the call gives " + KindName(args[i].kind()));
  // Text takes String alone because Read casts the answer to jstring, while Object takes any class
  // or array. Void does not discard an answer: StringBuilder.append needs CallObject even when its
  // result is ignored.
  const std::string_view r = shape.returns;
  const bool fits = returns == JavaObject::Returns::Void      ? r == "V"
                    : returns == JavaObject::Returns::Boolean ? r == "Z"
                    : returns == JavaObject::Returns::Text    ? r == "Ljava/lang/String;"
                                                              : (r.starts_with("L") || r.starts_with("["));
  if (!fits) throw bad("returns " + std::string(r) + ", not what the call reads");
}

std::vector<jvalue> ToValues(JNIEnv& env, std::span<const Arg> args) {
  std::vector<jvalue> values(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    switch (args[i].kind()) {
      case Arg::Kind::Text: values[i].l = NewJavaString(env, args[i].text()); break;
      case Arg::Kind::Long: values[i].j = jlong(args[i].number()); break;
      case Arg::Kind::Boolean: values[i].z = args[i].flag() ? JNI_TRUE : JNI_FALSE; break;
    }
  }
  return values;
}

// Must run inside the call's LocalFrame, since object is a local reference. Java's null gives no
// text, or a JavaObject that is null.
JavaObject::Result Read(JNIEnv& env, JavaObject::Returns returns, jobject object, jboolean flag) {
  JavaObject::Result result;
  switch (returns) {
    case JavaObject::Returns::Void: break;
    case JavaObject::Returns::Boolean: result.flag = flag == JNI_TRUE; break;
    case JavaObject::Returns::Text: result.text = FromJavaString(env, static_cast<jstring>(object)); break;
    case JavaObject::Returns::Object: result.object = JavaObject::Wrap(env, object); break;
  }
  return result;
}

std::string SlashName(std::string_view className) {
  std::string name(className);
  for (char& c : name)
    if (c == '.') c = '/';
  return name;
}

JNIEnv& EnvFor(std::string_view where) {
  try {
    return Env();
  } catch (const JavaError& e) {
    throw JavaError(std::string(where) + ": " + e.what());
  }
}

// Room for the class, the answer and the references made to name a class or describe an exception.
// Invoke and InvokeStatic add one per argument, since each text makes a Java string.
constexpr jint kFrameSize = 16;

}  // namespace

JavaObject JavaObject::New(std::string_view className) {
  const std::string where(className);
  JNIEnv& env = EnvFor(where);
  LocalFrame frame(env, kFrameSize);
  jclass type = env.FindClass(SlashName(className).c_str());
  // A failed lookup gives null, which must not reach the next JNI call, so each step is checked
  // before the following one.
  ThrowIfPending(env, where);
  jmethodID constructor = env.GetMethodID(type, "<init>", "()V");
  ThrowIfPending(env, where + ".<init>");
  jobject object = env.NewObject(type, constructor);
  ThrowIfPending(env, where + ".<init>");
  return Wrap(env, object);
}

JavaObject JavaObject::Wrap(JNIEnv& env, jobject object) {
  JavaObject wrapped;
  if (!object) return wrapped;
  jobject global = env.NewGlobalRef(object);
  if (!global) throw JavaError("the Java VM is out of global references");
  // The last copy may go on any thread, and a JNIEnv belongs to one thread, so the deleter asks
  // Env() for its own.
  wrapped.ref_.reset(global, [](jobject ref) {
    try {
      Env().DeleteGlobalRef(ref);
    } catch (...) {
      // No VM: nothing left to release.
    }
  });
  return wrapped;
}

JavaObject::Result JavaObject::Invoke(Returns returns, std::string_view method, std::string_view signature,
                                      std::span<const Arg> args) const {
  if (!ref_) throw JavaError("null." + std::string(method) + ": the object is Java's null");
  JNIEnv& env = EnvFor(method);
  LocalFrame frame(env, jint(kFrameSize + args.size()));
  jclass type = env.GetObjectClass(ref_.get());
  // Built from the object's runtime class, so errors name the subclass even where the method is
  // inherited.
  const std::string where = ClassNameOf(env, type) + "." + std::string(method);
  const Shape shape = ParseSignature(signature, where);
  CheckShape(shape, returns, args, signature, where);
  jmethodID id = env.GetMethodID(type, std::string(method).c_str(), std::string(signature).c_str());
  ThrowIfPending(env, where);
  std::vector<jvalue> values = ToValues(env, args);
  jobject object = nullptr;
  jboolean flag = JNI_FALSE;
  switch (returns) {
    case Returns::Void: env.CallVoidMethodA(ref_.get(), id, values.data()); break;
    case Returns::Boolean: flag = env.CallBooleanMethodA(ref_.get(), id, values.data()); break;
    case Returns::Text:
    case Returns::Object: object = env.CallObjectMethodA(ref_.get(), id, values.data()); break;
  }
  // After an exception the answer holds nothing usable, so this check comes before Read.
  ThrowIfPending(env, where);
  return Read(env, returns, object, flag);
}

JavaObject::Result JavaObject::InvokeStatic(std::string_view className, Returns returns, std::string_view method,
                                            std::string_view signature, std::span<const Arg> args) {
  const std::string where = std::string(className) + "." + std::string(method);
  JNIEnv& env = EnvFor(where);
  LocalFrame frame(env, jint(kFrameSize + args.size()));
  // The signature is checked before the class is looked up, so a bad signature is reported even
  // when the class is missing.
  const Shape shape = ParseSignature(signature, where);
  CheckShape(shape, returns, args, signature, where);
  jclass type = env.FindClass(SlashName(className).c_str());
  ThrowIfPending(env, where);
  jmethodID id = env.GetStaticMethodID(type, std::string(method).c_str(), std::string(signature).c_str());
  ThrowIfPending(env, where);
  std::vector<jvalue> values = ToValues(env, args);
  jobject object = nullptr;
  jboolean flag = JNI_FALSE;
  switch (returns) {
    case Returns::Void: env.CallStaticVoidMethodA(type, id, values.data()); break;
    case Returns::Boolean: flag = env.CallStaticBooleanMethodA(type, id, values.data()); break;
    case Returns::Text:
    case Returns::Object: object = env.CallStaticObjectMethodA(type, id, values.data()); break;
  }
  ThrowIfPending(env, where);
  return Read(env, returns, object, flag);
}

bool JavaObject::HasClass(std::string_view className) {
  JNIEnv& env = Env();
  LocalFrame frame(env, kFrameSize);
  jclass type = env.FindClass(SlashName(className).c_str());
  // A failed FindClass leaves an exception pending, which would spoil the thread's next JNI call;
  // here it only means no.
  if (env.ExceptionCheck()) env.ExceptionClear();
  return type != nullptr;
}

std::string JavaObject::ToString() const {
  if (!ref_) return "null";
  return CallString("toString", "()Ljava/lang/String;").value_or("null");
}

std::string JavaObject::ClassName() const {
  if (!ref_) return {};
  JNIEnv& env = Env();
  LocalFrame frame(env, kFrameSize);
  return ClassNameOf(env, env.GetObjectClass(ref_.get()));
}

// GetMethodID also finds inherited methods, but not static ones. The signature isn't parsed, so a
// method taking an int can be found here though Invoke would refuse it.
bool JavaObject::HasMethod(std::string_view method, std::string_view signature) const {
  if (!ref_) return false;
  JNIEnv& env = Env();
  LocalFrame frame(env, kFrameSize);
  jmethodID id = env.GetMethodID(env.GetObjectClass(ref_.get()), std::string(method).c_str(),
                                 std::string(signature).c_str());
  if (env.ExceptionCheck()) env.ExceptionClear();
  return id != nullptr;
}

}  // namespace platform::jni
