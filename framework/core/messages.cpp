#include "framework/core/messages.h"

#include "platform/scene/object.h"

namespace tessaro {

void Messages::Send(platform::Component& sender, const Param& param) {
  // Receivers are collected first so one that changes the hierarchy cannot
  // invalidate the walk.
  std::vector<platform::Ref<platform::Component>> receivers;
  sender.object().Visit([&](platform::Object& o) {
    for (auto* r : o.GetComponents<IMessages>())
      receivers.emplace_back(dynamic_cast<platform::Component*>(r));
    return true;
  });
  for (auto& ref : receivers)
    if (auto* c = ref.get())
      if (auto* r = dynamic_cast<IMessages*>(c)) r->OnMessage(param);
}

}  // namespace tessaro
