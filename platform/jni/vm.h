#pragma once
// The process's one Java VM. On the desktop it is started from the JDK's
// libjvm with the given class path; on Android the application's VM is
// handed in. A VM can be started once per process and is never torn down.
//
//   platform::jni::VmOptions options;
//   options.classPath = {dir / "brisk-platform.jar", dir / "plugin.jar"};
//   if (platform::jni::StartVm(options)) auto plugin = platform::jni::JavaObject::New("com.example.Plugin");
//
// Threads: the thread that starts the VM is attached by the start; any other
// native thread is attached on its first call into Java (as a daemon, named
// "brisk-native") and detached when it ends. Java threads need nothing.
#include <jni.h>

#include <filesystem>
#include <string>
#include <vector>

namespace platform::jni {

// The platform's own Java classes (the message entry point), in a jar beside the executables.
inline constexpr const char* kPlatformJar = "brisk-platform.jar";

struct VmOptions {
  std::vector<std::filesystem::path> classPath;
  // Extra VM options ("-Dkey=value", "-Xmx64m"), after the platform's own.
  std::vector<std::string> options;
  // The JDK's libjvm; empty: DefaultLibjvm().
  std::filesystem::path libjvm;
};

// $JAVA_HOME/lib/server/libjvm.so when JAVA_HOME is set, else the libjvm of
// the JDK the build used.
std::filesystem::path DefaultLibjvm();

// Starts the VM. Only the first call of a process starts one; later calls
// return whether that worked. A VM that cannot start (no JDK, a broken one)
// is one error in the log, naming the reason; the caller goes on without it.
bool StartVm(const VmOptions& options);
// Android: the application's VM. Ignored when a VM is already running.
void AdoptVm(JavaVM* vm);
bool VmRunning();
// Why the VM did not start; empty when it runs or was never asked to.
std::string VmStartError();
// Seconds StartVm spent creating the VM (0 when it did not start).
double VmStartSeconds();

// The calling thread's JNI environment, attaching the thread when needed.
// Throws JavaError when no VM runs.
JNIEnv& Env();

}  // namespace platform::jni
