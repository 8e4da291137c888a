#include "platform/jni/vm.h"

#include <dlfcn.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "platform/jni/error.h"
#include "platform/jni/messages.h"
#include "platform/log/log.h"

namespace platform::jni {
namespace {

const Logger kVmLog{"Jni"};

std::atomic<JavaVM*> runningVm{nullptr};

struct StartState {
  std::mutex mutex;
  bool tried = false;
  std::string error;
  double seconds = 0;
};
// Never destroyed: Java threads may still call in while the process exits.
StartState& Start() {
  static auto* state = new StartState;
  return *state;
}

// Detaches, when the thread ends, a thread this layer attached.
struct Attachment {
  JavaVM* vm = nullptr;
  ~Attachment() {
    if (vm) vm->DetachCurrentThread();
  }
};

using CreateJavaVm = jint(JNICALL*)(JavaVM**, void**, void*);

std::string JoinClassPath(const std::vector<std::filesystem::path>& entries) {
  std::string joined;
  for (const auto& e : entries) joined += (joined.empty() ? "" : ":") + e.string();
  return joined;
}

// Creates the VM; the reason it could not, or empty.
std::string Create(const VmOptions& options, JavaVM*& vm) {
  const std::filesystem::path libjvm = options.libjvm.empty() ? DefaultLibjvm() : options.libjvm;
  // A cross build names no libjvm of its own: this machine's JDK runs on another CPU.
  if (libjvm.empty()) return "this build names no libjvm (JAVA_HOME may name a JDK for its CPU)";
  // As the JDK's own launcher opens it: libjvm finds its siblings through its global symbols.
  void* library = ::dlopen(libjvm.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!library) {
    const char* why = ::dlerror();
    return "can't load " + libjvm.string() + ": " + (why ? why : "unknown reason");
  }
  auto create = reinterpret_cast<CreateJavaVm>(::dlsym(library, "JNI_CreateJavaVM"));
  if (!create) return libjvm.string() + " has no JNI_CreateJavaVM";

  std::vector<std::string> texts = {
      "-Djava.class.path=" + JoinClassPath(options.classPath),
      // The game keeps its own signals (interrupt, terminate, quit).
      "-Xrs",
      // A small stand-in VM: one collector thread, the quick compiler, no shared perf file in /tmp.
      "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1", "-XX:-UsePerfData", "-Djava.awt.headless=true"};
  texts.insert(texts.end(), options.options.begin(), options.options.end());
  std::vector<JavaVMOption> vmOptions(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) vmOptions[i].optionString = texts[i].data();
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = jint(vmOptions.size());
  args.options = vmOptions.data();
  args.ignoreUnrecognized = JNI_FALSE;
#if defined(__SANITIZE_ADDRESS__)
  // The leak checker faults walking the thread storage of the VM's threads:
  // this process has its leak check now, before there are any, not at exit.
  __lsan_do_leak_check();
#endif
  JNIEnv* env = nullptr;
  const jint code = create(&vm, reinterpret_cast<void**>(&env), &args);
  if (code != JNI_OK) {
    vm = nullptr;
    return "JNI_CreateJavaVM failed with code " + std::to_string(code);
  }
  return {};
}

}  // namespace

std::filesystem::path DefaultLibjvm() {
  if (const char* home = std::getenv("JAVA_HOME"); home && *home)
    return std::filesystem::path(home) / "lib" / "server" / "libjvm.so";
  return BRISK_LIBJVM;
}

bool StartVm(const VmOptions& options) {
  StartState& s = Start();
  std::lock_guard lock(s.mutex);
  if (runningVm.load()) return true;
  if (s.tried) return false;
  s.tried = true;
  const auto began = std::chrono::steady_clock::now();
  JavaVM* vm = nullptr;
  s.error = Create(options, vm);
  if (!s.error.empty()) {
    kVmLog.Error("The Java VM can't start: {}", s.error);
    return false;
  }
  s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  runningVm.store(vm);
  kVmLog.Info("Java VM started in {} ms", int(s.seconds * 1000 + 0.5));
  detail::RegisterMessageEntry(Env());
  return true;
}

void AdoptVm(JavaVM* vm) {
  if (!vm) return;
  StartState& s = Start();
  std::lock_guard lock(s.mutex);
  if (runningVm.load()) return;
  runningVm.store(vm);
  detail::RegisterMessageEntry(Env());
}

bool VmRunning() { return runningVm.load() != nullptr; }

std::string VmStartError() {
  StartState& s = Start();
  std::lock_guard lock(s.mutex);
  return s.error;
}

double VmStartSeconds() {
  StartState& s = Start();
  std::lock_guard lock(s.mutex);
  return s.seconds;
}

JNIEnv& Env() {
  JavaVM* vm = runningVm.load();
  if (!vm) throw JavaError("no Java VM is running");
  JNIEnv* env = nullptr;
  const jint code = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
  if (code == JNI_OK) return *env;
  if (code != JNI_EDETACHED) throw JavaError("the Java VM does not speak JNI 1.8");
  thread_local Attachment attachment;
  JavaVMAttachArgs args{JNI_VERSION_1_8, const_cast<char*>("brisk-native"), nullptr};
  if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK)
    throw JavaError("this thread can't be attached to the Java VM");
  attachment.vm = vm;
  return *env;
}

}  // namespace platform::jni
