/*
 * Runs delayed calls as routines of the component and passes visibility and destruction on to its
 * object and world.
 */
#include "framework/core/base.h"

#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/tasks/waits.h"

namespace tessaro {
namespace {
// Takes the callback by value, so the routine owns it for the whole wait.
platform::Task<> WaitThenCall(float seconds, std::function<void()> callback) {
  co_await platform::Seconds(seconds);
  callback();
}
}  // namespace

void Base::DelayCall(float seconds, std::function<void()> callback) {
  // Calling an empty std::function would throw, so it is dropped here.
  if (!callback) return;
  if (seconds > 0.001f) StartRoutine(WaitThenCall(seconds, std::move(callback)));
  else callback();
}

bool Base::Visible() const { return object().activeSelf(); }
void Base::SetVisible(bool visible) { object().SetActive(visible); }

void Base::DestroyWholeObject(float delay) { world().Destroy(&object(), delay); }
void Base::DestroyScript(float delay) { world().Destroy(this, delay); }

}  // namespace tessaro
