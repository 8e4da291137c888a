#pragma once
// Components played and stopped as a group: each concrete T keeps its own
// list of live instances, which register when enabled and leave when disabled.
#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/app/per_engine.h"
#include "platform/scene/object.h"
#include "framework/core/base.h"

namespace tessaro {

template <class T>
class BroadcastableBase : public Base {
 public:
  virtual void Play(bool reset) = 0;
  virtual void Stop() = 0;

  static std::vector<T*>& all() { return platform::PerEngine<std::vector<T*>, BroadcastableBase>(); }

  static void PlayAll(bool reset) { ForEach([&](T& t) { t.Play(reset); }, nullptr); }
  static void StopAll() { ForEach([](T& t) { t.Stop(); }, nullptr); }
  static void PlayAllByTag(std::string_view tag, bool reset) { ForEach([&](T& t) { t.Play(reset); }, &tag); }
  static void StopAllByTag(std::string_view tag) { ForEach([](T& t) { t.Stop(); }, &tag); }

 protected:
  void Register() {
    auto& list = all();
    T* self = static_cast<T*>(this);
    if (std::find(list.begin(), list.end(), self) == list.end()) list.push_back(self);
  }
  void Unregister() {
    auto& list = all();
    list.erase(std::remove(list.begin(), list.end(), static_cast<T*>(this)), list.end());
  }
  void OnEnable() override { Register(); }
  void OnDisable() override { Unregister(); }
  void OnDestroy() override { Unregister(); }

 private:
  // Walks a copy: playing may enable or disable other members.
  template <class F>
  static void ForEach(F&& f, const std::string_view* tag) {
    std::vector<platform::Ref<platform::Component>> snapshot;
    for (T* t : all()) snapshot.emplace_back(t);
    for (auto& ref : snapshot)
      if (auto* c = ref.get())
        if (!tag || c->object().tag() == *tag) f(*static_cast<T*>(c));
  }
};

}  // namespace tessaro
