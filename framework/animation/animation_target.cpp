/*
 * Looks for the player on the owner's own object for an empty path, else on the child found; a
 * missing child gives null.
 */
#include "framework/animation/animation_target.h"

#include "platform/scene/object.h"

namespace tessaro {

platform::Animation* FindAnimationTarget(platform::Component& owner, const std::string& path) {
  if (path.empty()) return owner.GetComponent<platform::Animation>();
  platform::Transform* t = owner.transform().Find(path);
  return t ? t->object().GetComponent<platform::Animation>() : nullptr;
}

}  // namespace tessaro
