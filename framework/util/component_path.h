#pragma once
// Components that prefabs name by where they sit: a child path from the
// owner's object ("Icon", "Panel/Label"), or "" for the owner's own object.
//
//   { "type": "UiGemsPresenter", "text": "Label", "particleRenderer": "Fly" }
#include <string_view>

#include "platform/scene/object.h"

namespace tessaro {

// The T at `path` below the owner's object, or none.
template <class T>
T* FindAtPath(const platform::Component& owner, std::string_view path) {
  if (path.empty() || path == ".") return owner.GetComponent<T>();
  platform::Transform* t = owner.transform().Find(path);
  return t ? t->object().GetComponent<T>() : nullptr;
}

}  // namespace tessaro
