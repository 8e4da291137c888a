#pragma once
// Messages from native code to a scene object: the object's name, a method
// name and one text. Java sends them through brisk.platform.NativeMessages
// (the one native method this layer registers) on whatever thread it runs;
// the object's receiver is called on that thread, so it must only hand the
// work on (to a queue the main thread drains).
//
//   auto listener = platform::jni::ListenForMessages("Harrow", [queue](std::string_view method, std::string_view text) {
//     queue->Append(method, text);
//   });
#include <jni.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform::jni {

using MessageReceiver = std::function<void(std::string_view method, std::string_view text)>;

// Keeps its receiver listening while it lives.
class MessageListener {
 public:
  MessageListener(std::string objectName, std::uint64_t id) : objectName_(std::move(objectName)), id_(id) {}
  ~MessageListener();
  MessageListener(const MessageListener&) = delete;
  MessageListener& operator=(const MessageListener&) = delete;

 private:
  std::string objectName_;
  std::uint64_t id_;
};

// Makes `receiver` the receiver of the messages to `objectName` (replacing an
// earlier one) until the listener is destroyed. Any thread. A delivery under
// way when the listener goes still finishes with the receiver it started with.
[[nodiscard]] std::unique_ptr<MessageListener> ListenForMessages(std::string objectName, MessageReceiver receiver);

// Delivers one message on the calling thread, as Java's send does. False
// when no receiver listens (a warning, once until one listens again) or the
// receiver threw (logged).
bool DeliverMessage(std::string_view objectName, std::string_view method, std::string_view text);

namespace detail {
// Registers the native method of brisk.platform.NativeMessages; an error in
// the log when the class is not on the class path.
void RegisterMessageEntry(JNIEnv& env);
}  // namespace detail

}  // namespace platform::jni
