/*
 * Implements the native methods of the plugin's Java disk class on top of CurrentDisk(), and
 * switches the plugin between that class and its own file calls. RouteThePluginsFiles binds the
 * functions to the class and hands an instance, or null, to DataFiles.useDisk; from then on a Java
 * file call lands in one of the functions here. Each looks up CurrentDisk() anew, so a disk
 * swapped in later is used without routing again. Failures travel back as pending Java exceptions,
 * while failures of the routing itself become C++ exceptions. The VM must already be running.
 */
#include "support/native_disk.h"

#include <fcntl.h>
#include <jni.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "platform/jni/error.h"
#include "platform/jni/strings.h"
#include "platform/jni/vm.h"
#include "platform/storage/disk.h"

namespace testing_support {
namespace {

using platform::files::CurrentDisk;

constexpr const char* kDiskClass = "io/quillon/harrow/NativeDisk";

// The system's text for `err`, as the IOException a Java file call would throw.
void Throw(JNIEnv* env, int err, const std::string& path) {
  const char* type = err == ENOENT   ? "java/nio/file/NoSuchFileException"
                     : err == EEXIST ? "java/nio/file/FileAlreadyExistsException"
                                     : "java/io/IOException";
  // Those two carry the file; the rest, the reason.
  const std::string text = err == ENOENT || err == EEXIST ? path : std::strerror(err);
  // When the class isn't found, FindClass has left its own exception pending, so the Java caller
  // sees a failure either way.
  jclass cls = env->FindClass(type);
  if (cls) env->ThrowNew(cls, text.c_str());
}

std::string PathOf(JNIEnv* env, jstring path) { return platform::jni::FromJavaString(*env, path).value_or(""); }

jint JNICALL Open(JNIEnv* env, jclass, jstring path, jint how) {
  const std::string p = PathOf(env, path);
  int flags = O_CLOEXEC;
  mode_t mode = 0;
  // The numbers are a contract with the Java side: 0 makes a new file and fails if one exists, 1
  // appends, 2 reads, and any other value opens a directory. O_NOFOLLOW makes the three file modes
  // refuse a path whose last part is a symbolic link.
  switch (how) {
    case 0: flags |= O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode = 0600; break;
    case 1: flags |= O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW, mode = 0600; break;
    case 2: flags |= O_RDONLY | O_NOFOLLOW; break;
    default: flags |= O_RDONLY | O_DIRECTORY; break;
  }
  const int fd = CurrentDisk().Open(p.c_str(), flags, mode);
  if (fd < 0) Throw(env, errno, p);
  return fd;
}

// Returns how many bytes the disk took, which may be fewer than asked: if it takes 4 of 10, the
// result is 4 and the caller must send the other 6. Only an interrupted call is repeated here.
jint JNICALL Write(JNIEnv* env, jclass, jint fd, jbyteArray bytes, jint offset, jint length) {
  std::vector<jbyte> from(std::size_t(std::max(length, 0)));
  env->GetByteArrayRegion(bytes, offset, length, from.data());
  // A range outside the array has already raised a Java exception, so nothing reaches the disk.
  if (env->ExceptionCheck()) return -1;
  for (;;) {
    const ssize_t n = CurrentDisk().Write(fd, from.data(), from.size());
    if (n >= 0) return jint(n);
    if (errno != EINTR) break;
  }
  Throw(env, errno, "");
  return -1;
}

jint JNICALL Read(JNIEnv* env, jclass, jint fd, jbyteArray into, jint offset, jint length) {
  std::vector<jbyte> buffer(std::size_t(std::max(length, 0)));
  ssize_t n;
  do n = CurrentDisk().Read(fd, buffer.data(), buffer.size());
  while (n < 0 && errno == EINTR);
  if (n < 0) {
    Throw(env, errno, "");
    return -1;
  }
  // Zero bytes for a nonempty request means end of file, given as -1 in the manner of Java's
  // streams; a request for zero bytes returns 0.
  if (n == 0 && length > 0) return -1;
  env->SetByteArrayRegion(into, offset, jint(n), buffer.data());
  return jint(n);
}

jlong JNICALL Size(JNIEnv* env, jclass, jint fd) {
  struct stat st {};
  if (CurrentDisk().Fstat(fd, &st) != 0) {
    Throw(env, errno, "");
    return -1;
  }
  return jlong(st.st_size);
}

void JNICALL Flush(JNIEnv* env, jclass, jint fd) {
  if (CurrentDisk().Fsync(fd) != 0) Throw(env, errno, "");
}

void JNICALL Close(JNIEnv* env, jclass, jint fd) {
  if (CurrentDisk().Close(fd) != 0) Throw(env, errno, "");
}

void JNICALL Rename(JNIEnv* env, jclass, jstring from, jstring to) {
  const std::string f = PathOf(env, from), t = PathOf(env, to);
  if (CurrentDisk().Rename(f.c_str(), t.c_str()) != 0) Throw(env, errno, f);
}

void JNICALL Unlink(JNIEnv* env, jclass, jstring path) {
  const std::string p = PathOf(env, path);
  if (CurrentDisk().Unlink(p.c_str()) != 0) Throw(env, errno, p);
}

void JNICALL Mkdir(JNIEnv* env, jclass, jstring path) {
  const std::string p = PathOf(env, path);
  if (CurrentDisk().Mkdir(p.c_str(), 0700) != 0) Throw(env, errno, p);
}

// Not a call of the disk: the program looks at paths without it too.
jint JNICALL Kind(JNIEnv* env, jclass, jstring path, jboolean followLinks) {
  const std::string p = PathOf(env, path);
  struct stat st {};
  if ((followLinks ? ::stat(p.c_str(), &st) : ::lstat(p.c_str(), &st)) != 0) return 0;
  if (S_ISREG(st.st_mode)) return 1;
  if (S_ISDIR(st.st_mode)) return 2;
  if (S_ISLNK(st.st_mode)) return 3;
  return 4;
}

// Accepts any function type, so the compiler can't compare the signature string with the C++
// parameters; the two must be changed together.
template <class F>
JNINativeMethod Native(const char* name, const char* signature, F* function) {
  return {const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(function)};
}

void Check(JNIEnv& env, const std::string& what) {
  if (!env.ExceptionCheck()) return;
  env.ExceptionDescribe();
  // The exception must be cleared before more JNI calls are made on this thread.
  env.ExceptionClear();
  throw platform::jni::JavaError("the plugin's files can't be routed through the disk: " + what);
}

}  // namespace

void RouteThePluginsFiles(bool throughTheDisk) {
  JNIEnv& env = platform::jni::Env();
  jclass disk = env.FindClass(kDiskClass);
  Check(env, std::string(kDiskClass) + " is not on the class path");
  static std::once_flag registered;
  // The binding belongs to the class and lasts, so later calls only swap the instance. If the
  // lambda throws, the flag stays unset and the next call tries again.
  std::call_once(registered, [&] {
    const JNINativeMethod methods[] = {
        Native("open", "(Ljava/lang/String;I)I", &Open),
        Native("write", "(I[BII)I", &Write),
        Native("read", "(I[BII)I", &Read),
        Native("size", "(I)J", &Size),
        Native("flush", "(I)V", &Flush),
        Native("close", "(I)V", &Close),
        Native("rename", "(Ljava/lang/String;Ljava/lang/String;)V", &Rename),
        Native("unlink", "(Ljava/lang/String;)V", &Unlink),
        Native("mkdir", "(Ljava/lang/String;)V", &Mkdir),
        Native("kind", "(Ljava/lang/String;Z)I", &Kind),
    };
    if (env.RegisterNatives(disk, methods, jint(std::size(methods))) != 0) Check(env, "RegisterNatives");
  });
  // Stays null when routing is turned off, and useDisk is then called with null.
  jobject instance = nullptr;
  if (throughTheDisk) {
    jmethodID make = env.GetMethodID(disk, "<init>", "()V");
    Check(env, "no constructor");
    instance = env.NewObject(disk, make);
    Check(env, "the disk can't be made");
  }
  jclass files = env.FindClass("io/quillon/harrow/DataFiles");
  Check(env, "no DataFiles");
  jmethodID use = env.GetStaticMethodID(files, "useDisk", "(Lio/quillon/harrow/Disk;)V");
  Check(env, "no DataFiles.useDisk");
  env.CallStaticVoidMethod(files, use, instance);
  Check(env, "DataFiles.useDisk failed");
  // A native thread may not return to Java, which would free local references, so repeated
  // switching would pile them up.
  if (instance) env.DeleteLocalRef(instance);
  env.DeleteLocalRef(files);
  env.DeleteLocalRef(disk);
}

}  // namespace testing_support
