#include "framework/core/child_link.h"

namespace tessaro {

platform::Object* FindLinkedObject(const platform::Object& from, const std::string& path, bool emptyIsSelf) {
  if (path.empty()) return emptyIsSelf ? const_cast<platform::Object*>(&from) : nullptr;
  // Below the object first, then below each of its ancestors, nearest first.
  for (const platform::Transform* at = &from.transform(); at; at = at->parent())
    if (platform::Transform* found = at->Find(path)) return &found->object();
  return nullptr;
}

}  // namespace tessaro
