#pragma once
// A back end or service that takes part in the frame: physics, rendering,
// audio, web requests, input devices, the screen manager's back key.
namespace platform {

class System {
 public:
  virtual ~System() = default;
  // Lower runs first within each phase.
  virtual int order() const { return 0; }
  virtual void OnFrameBegin() {}
  virtual void OnPhysicsStep(float /*step*/) {}
  // After every late update hook.
  virtual void OnAfterLateUpdate() {}
  virtual void OnRender() {}
  virtual void OnFrameEnd() {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnQuit() {}
};

}  // namespace platform
