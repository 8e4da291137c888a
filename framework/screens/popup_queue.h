#pragma once
// Deferred popup openings: commands run one at a time, each only while no
// popup is open, and a command's delay counts only frames without one.
//
//   PopupQueue::Add(0.5f, [] { GameManager::OpenPopup<Popup_Rate>(); });
#include <cstddef>
#include <functional>

#include "platform/scene/component.h"

namespace tessaro {

class PopupQueue {
 public:
  struct Command {
    float delay = 0;  // seconds of scaled time
    std::function<void()> func;
  };

  // The runner: a persistent object "PopupQueue", created on first use.
  class MonoPopupQueue : public platform::Component {
   public:
    float delayCounter = 0;
    void Update() override;
  };

  static void Add(float delay, std::function<void()> func);
  static std::size_t Count();
  static void Clear();
};

}  // namespace tessaro
