#pragma once
// Typed messages sent down an object hierarchy to components that receive
// them (IMessages). The type is a comparable integer, typically a game enum.
#include <any>
#include <optional>
#include <stdexcept>
#include <typeinfo>

#include "platform/scene/component.h"

namespace tessaro {

class Messages {
 public:
  struct Param {
    int type = 0;
    std::any value;

    template <class E>
    bool Is(E expected) const { return type == static_cast<int>(expected); }
    // The value as T; none when there is no value; another type throws.
    template <class T>
    std::optional<T> As() const {
      if (!value.has_value()) return std::nullopt;
      if (const T* v = std::any_cast<T>(&value)) return *v;
      throw std::bad_any_cast();
    }
  };

  // Calls OnMessage on every receiver of the sender's object and below.
  template <class E>
  static void Broadcast(platform::Component& sender, E type, std::any value = {}) {
    Send(sender, Param{static_cast<int>(type), std::move(value)});
  }
  template <class E>
  static void BroadcastMessage(platform::Component& sender, E type, std::any value = {}) {
    Send(sender, Param{static_cast<int>(type), std::move(value)});
  }

 private:
  static void Send(platform::Component& sender, const Param& param);
};

class IMessages {
 public:
  virtual ~IMessages() = default;
  virtual void OnMessage(const Messages::Param& param) = 0;
};

}  // namespace tessaro
