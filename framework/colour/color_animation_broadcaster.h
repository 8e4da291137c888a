#pragma once
// Starts and stops every colour animator at once (renderer animators first,
// then graphic animators): with an empty `targetTag` all of them, otherwise
// those whose objects carry that tag.
//
// In prefabs: { "type": "ColorAnimationBroadcaster", "targetTag": "" }; content
// sends "PlayAll" (argument: reset) and "StopAll".
#include <any>
#include <string>
#include <string_view>

#include "platform/records/json.h"
#include "platform/scene/component.h"

namespace tessaro::widgets {

class ColorAnimationBroadcaster : public platform::Component {
 public:
  std::string targetTag;

  void PlayAll(bool reset);
  void StopAll();

  bool OnMessage(std::string_view method, const std::any& argument) override;
  void Load(const platform::Json& j);
};

}  // namespace tessaro::widgets
