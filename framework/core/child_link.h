#pragma once
// A reference that content gives as a path from the component's object:
// "" is the object itself (unless the link says an empty path means none),
// "Model" or "Arm/Hand" an object below it. A path not found below the
// object is looked up below its parent, then below its parent's parent, and
// so on up, so a widget can name a sibling or a cousin in the same prefab.
// Code may set the target directly.
//
//   "target": "Model"          // the object named Model below this one
//   "path": "Track"            // a Spline on the object Track, below this one or beside it
//
// The path is resolved on first use and kept. Copies keep only the path:
// a clone finds its own target.
#include <string>
#include <type_traits>

#include "platform/records/record.h"
#include "platform/scene/handle.h"
#include "platform/scene/object.h"

namespace tessaro {

// The object at `path` from `from` as described above; none when missing.
platform::Object* FindLinkedObject(const platform::Object& from, const std::string& path, bool emptyIsSelf = true);

template <class T>
class ChildLink {
 public:
  explicit ChildLink(bool emptyIsSelf = true) : emptyIsSelf_(emptyIsSelf) {}
  ChildLink(const ChildLink& other) : path(other.path), emptyIsSelf_(other.emptyIsSelf_) {}
  ChildLink& operator=(const ChildLink& other) {
    path = other.path;
    emptyIsSelf_ = other.emptyIsSelf_;
    Reset();
    return *this;
  }

  std::string path;

  void Set(T* target) {
    ref_ = target;
    resolved_ = true;
  }
  void Reset() {
    ref_.reset();
    resolved_ = false;
  }
  // The target, resolved from `owner` on first use; none when nothing is there.
  T* Get(const platform::Component& owner) const {
    if (!resolved_) {
      resolved_ = true;
      platform::Object* o = FindLinkedObject(owner.object(), path, emptyIsSelf_);
      if constexpr (std::is_same_v<T, platform::Object>) ref_ = o;
      else ref_ = o ? o->GetComponent<T>() : nullptr;
    }
    return ref_.get();
  }

  // Reads a text member `name` as the path; another type is reported.
  void Load(const platform::Json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_string()) {
      platform::RecordIssues::Report(std::string(name) + ": expected a path as text, not " + it->type_name());
      return;
    }
    path = it->template get<std::string>();
    Reset();
  }

 private:
  mutable platform::Ref<T> ref_;
  mutable bool resolved_ = false;
  bool emptyIsSelf_ = true;
};

}  // namespace tessaro
