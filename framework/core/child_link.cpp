#include "framework/core/child_link.h"

namespace tessaro {

platform::Object* FindLinkedObject(const platform::Object& from, const std::string& path, bool emptyIsSelf) {
  if (path.empty()) return emptyIsSelf ? const_cast<platform::Object*>(&from) : nullptr;
  if (platform::Transform* below = from.transform().Find(path)) return &below->object();
  const platform::Transform* top = &from.transform();
  while (top->parent()) top = top->parent();
  if (top == &from.transform()) return nullptr;
  if (platform::Transform* beside = top->Find(path)) return &beside->object();
  return nullptr;
}

}  // namespace tessaro
