#pragma once
// Weak handles to scene objects and components: they read as empty ("none")
// once their target has been freed.
#include <memory>

namespace platform {

struct LifeToken {};

// Base of everything a handle can point at.
class Tracked {
 public:
  Tracked() : life_(std::make_shared<LifeToken>()) {}
  Tracked(const Tracked&) : life_(std::make_shared<LifeToken>()) {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() = default;
  std::weak_ptr<LifeToken> life() const { return life_; }

 private:
  std::shared_ptr<LifeToken> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = static_cast<const Tracked*>(target)->life();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { ptr_ = nullptr; life_.reset(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<LifeToken> life_;
};

}  // namespace platform
