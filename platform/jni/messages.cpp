/*
 * Routes text messages, from Java or from C++, to the one receiver registered under an object's
 * name. ListenForMessages stores the receiver with a fresh id and returns a listener whose
 * destructor removes it; Send converts Java's strings, null becoming empty, and passes them to
 * DeliverMessage. One mutex guards the registry and is released before a receiver runs.
 * RegisterMessageEntry has to bind Send to its Java class before Java can call it.
 */
#include "platform/jni/messages.h"

#include <map>
#include <mutex>
#include <set>

#include "platform/jni/strings.h"
#include "platform/log/log.h"

namespace platform::jni {
namespace {

const Logger kMessagesLog{"Jni"};

struct Listening {
  std::uint64_t id;
  std::shared_ptr<const MessageReceiver> receiver;
};

struct Registry {
  std::mutex mutex;
  std::map<std::string, Listening, std::less<>> receivers;
  std::set<std::string, std::less<>> warned;  // names already reported as unheard
  std::uint64_t nextId = 1;
};
// Never destroyed: Java threads may deliver while the process exits.
Registry& R() {
  static auto* registry = new Registry;
  return *registry;
}

void JNICALL Send(JNIEnv* env, jclass, jstring objectName, jstring method, jstring text) {
  // Nothing may unwind into Java's frames.
  try {
    DeliverMessage(FromJavaString(*env, objectName).value_or(""), FromJavaString(*env, method).value_or(""),
                   FromJavaString(*env, text).value_or(""));
  } catch (...) {
    log::ReportException("Jni", std::current_exception());
  }
}

}  // namespace

MessageListener::~MessageListener() {
  Registry& r = R();
  std::lock_guard lock(r.mutex);
  auto it = r.receivers.find(objectName_);
  // Erases the entry only while it is still this listener's own. If listener 1 on "Harrow" was
  // replaced by listener 2, destroying 1 finds id 2 and leaves it alone.
  if (it != r.receivers.end() && it->second.id == id_) r.receivers.erase(it);
}

std::unique_ptr<MessageListener> ListenForMessages(std::string objectName, MessageReceiver receiver) {
  Registry& r = R();
  std::lock_guard lock(r.mutex);
  const std::uint64_t id = r.nextId++;
  r.receivers[objectName] = {id, std::make_shared<const MessageReceiver>(std::move(receiver))};
  // A name already reported as unheard may be reported again after this listener goes.
  r.warned.erase(objectName);
  return std::make_unique<MessageListener>(std::move(objectName), id);
}

bool DeliverMessage(std::string_view objectName, std::string_view method, std::string_view text) {
  std::shared_ptr<const MessageReceiver> receiver;
  {
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    auto it = r.receivers.find(objectName);
    if (it != r.receivers.end()) {
      // The copied pointer keeps the receiver alive once the lock is released, so it may be
      // replaced meanwhile, or may itself listen or deliver without blocking on the mutex.
      receiver = it->second.receiver;
    } else if (r.warned.insert(std::string(objectName)).second) {
      kMessagesLog.Warning("No scene object named {} receives messages; {} and later ones are dropped", objectName, method);
    }
  }
  if (!receiver) return false;
  try {
    (*receiver)(method, text);
  } catch (...) {
    log::ReportException("Jni", std::current_exception());
    return false;
  }
  return true;
}

namespace detail {

void RegisterMessageEntry(JNIEnv& env) {
  jclass type = env.FindClass("brisk/platform/NativeMessages");
  if (!type) {
    env.ExceptionClear();
    kMessagesLog.Error("Messages from Java can't reach the game: brisk.platform.NativeMessages is not on the class path");
    return;
  }
  JNINativeMethod send{const_cast<char*>("send"),
                       const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                       reinterpret_cast<void*>(&Send)};
  if (env.RegisterNatives(type, &send, 1) != 0) {
    env.ExceptionClear();
    kMessagesLog.Error("Messages from Java can't reach the game: NativeMessages.send can't be registered");
  }
  // A native thread may run this, with no return to Java that would free the local reference.
  env.DeleteLocalRef(type);
}

}  // namespace detail
}  // namespace platform::jni
