#pragma once
// Start and stop a whole motion family at once, from code or from UI events:
// with an empty `targetTag` every started widget of the families it drives,
// otherwise only those whose objects carry that tag.
//
//   AutoMoveBroadcaster        AutoMoveAlways, AutoMoveOnView and UiAutoMove
//   AutoRotateBroadcaster      AutoRotateAlways, AutoRotateOnView
//   AutoScaleBroadcaster       AutoScaleAlways, AutoScaleOnView
//   AutoMoveOnPathBroadcaster  AutoMoveOnPath
//
// In prefabs: { "type": "AutoMoveBroadcaster", "targetTag": "Bobbing" }; content
// sends "PlayAll" (argument: reset) and "StopAll".
#include <any>
#include <string>
#include <string_view>

#include "platform/records/json.h"
#include "platform/scene/component.h"

namespace tessaro::widgets {

class MotionBroadcaster : public platform::Component {
 public:
  std::string targetTag;

  virtual void PlayAll(bool reset) = 0;
  virtual void StopAll() = 0;

  bool OnMessage(std::string_view method, const std::any& argument) override;
  void Load(const platform::Json& j);
};

class AutoMoveBroadcaster : public MotionBroadcaster {
 public:
  void PlayAll(bool reset) override;
  void StopAll() override;
};

class AutoRotateBroadcaster : public MotionBroadcaster {
 public:
  void PlayAll(bool reset) override;
  void StopAll() override;
};

class AutoScaleBroadcaster : public MotionBroadcaster {
 public:
  void PlayAll(bool reset) override;
  void StopAll() override;
};

class AutoMoveOnPathBroadcaster : public MotionBroadcaster {
 public:
  void PlayAll(bool reset) override;
  void StopAll() override;
};

}  // namespace tessaro::widgets
