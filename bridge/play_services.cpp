/*
 * Each request points its slot in Harrowlink::Events at this object, joins the deque of its kind
 * and then makes the native call. The plugin's answer returns through that slot on the main thread
 * and completes the front of the same deque. The flag signedIn_, written by the sign-in answer,
 * decides whether Load and Save reach the plugin at all. Nothing is locked, because requests and
 * answers share the main thread.
 */
#include "bridge/play_services.h"

#include "bridge/harrowlink.h"
#include "framework/core/core.h"
#include "framework/util/mono_ex.h"
#include "platform/log/log.h"

namespace harrowlink {
namespace {

const platform::Logger kPlayServicesLog{"Harrow"};

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// Runs the native call with the request already waiting; when the call
// throws, the request is taken back (no answer will come) and the error
// goes on to the caller.
template <class Queue, class Call>
void Ask(Queue& waiting, typename Queue::value_type request, Call call) {
  waiting.push_back(std::move(request));
  try {
    call();
  } catch (...) {
    // The failed request is still the newest, since answers are raised from the main-thread queue
    // and not inside the call; older requests keep their places.
    waiting.pop_back();
    throw;
  }
}

}  // namespace

std::string PlayServices::Filename() { return tessaro::Core::GameName() + ".profile.data"; }

void PlayServices::OnRuntimeInitialize() {
  // Off the device nobody would answer: the profile keeps its local record alone.
  if (!Harrowlink::Started()) return;
  // The object must be owned by a shared_ptr: without one weak_from_this gives an empty pointer
  // and the handlers would ignore every answer.
  infrastructure::Profile::SetSerializer(std::make_shared<PlayServices>());
}

void PlayServices::SignIn(std::function<void(bool)> callback) {
  kPlayServicesLog.Info("[Profile] Signing in play services!");
  std::weak_ptr<PlayServices> self = weak_from_this();
  // The slot is static and can outlive this object, so it holds a weak pointer; an answer that
  // comes after the object is gone does nothing.
  Harrowlink::Events::OnPlayServiceSigninResult = [self](bool success) {
    if (auto s = self.lock()) s->OnSignInResult(success);
  };
  Ask(signIns_, std::move(callback), [] { Harrowlink::PlayServices::SignIn(); });
}

void PlayServices::OnSignInResult(bool success) {
  // Recorded even when nobody waits, and a later failure sets it back to false, which closes Load
  // and Save again.
  signedIn_ = success;
  kPlayServicesLog.Info("[Profile] Signing in play services result = {}", TrueFalse(signedIn_));
  if (signIns_.empty()) {
    kPlayServicesLog.Warning("[Profile] A sign-in answer nobody asked for; dropped");
    return;
  }
  auto callback = std::move(signIns_.front());
  signIns_.pop_front();
  tessaro::MonoEx::SafeInvoke(callback, signedIn_);
}

void PlayServices::Load(std::function<void(std::optional<std::string>)> onCompleted) {
  kPlayServicesLog.Info("[Profile] Loading from play services...");
  std::weak_ptr<PlayServices> self = weak_from_this();
  Harrowlink::Events::OnPlayServiceLoadData = [self](const std::string& data) {
    if (auto s = self.lock()) s->OnLoadData(data);
  };
  if (!signedIn_) {
    // The callback runs before Load returns, and it gets an empty text, not nullopt.
    tessaro::MonoEx::SafeInvoke(onCompleted, std::optional<std::string>(std::string()));
    return;
  }
  Ask(loads_, std::move(onCompleted), [] { Harrowlink::PlayServices::Load(Filename()); });
}

void PlayServices::OnLoadData(const std::string& data) {
  kPlayServicesLog.Info("[Profile] Data loaded from play services. json: {}", data);
  if (loads_.empty()) {
    kPlayServicesLog.Warning("[Profile] Cloud data nobody waits for; dropped");
    return;
  }
  auto onCompleted = std::move(loads_.front());
  loads_.pop_front();
  tessaro::MonoEx::SafeInvoke(onCompleted, std::optional<std::string>(data));
}

void PlayServices::Save(const std::string& data, std::function<void(bool)> callback) {
  kPlayServicesLog.Info("[Profile] Save data to play services. signedIn = {}", TrueFalse(signedIn_));
  std::weak_ptr<PlayServices> self = weak_from_this();
  Harrowlink::Events::OnPlayServiceSaveResult = [self](bool success) {
    if (auto s = self.lock()) s->OnSaveResult(success);
  };
  if (!signedIn_) {
    tessaro::MonoEx::SafeInvoke(callback, false);
    return;
  }
  // Capturing by reference is enough, because Ask runs the call before it returns.
  Ask(saves_, std::move(callback), [&] { Harrowlink::PlayServices::Save(Filename(), data, kDescription); });
}

void PlayServices::OnSaveResult(bool success) {
  kPlayServicesLog.Info("[Profile] Save data to play services result = {}", TrueFalse(success));
  if (saves_.empty()) {
    kPlayServicesLog.Warning("[Profile] A save answer nobody waits for; dropped");
    return;
  }
  // Taken off the deque before it runs, so a callback that saves again only adds at the back. With
  // saves A and B waiting, the first answer goes to A and leaves B in front.
  auto callback = std::move(saves_.front());
  saves_.pop_front();
  tessaro::MonoEx::SafeInvoke(callback, success);
}

}  // namespace harrowlink
