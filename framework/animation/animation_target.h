#pragma once
// Finds the clip player a framework animation component drives.
#include <string>

#include "platform/animation/animation.h"

namespace tessaro {

// The player on `owner`'s object ("" path) or on the child at `path`; none without one.
platform::Animation* FindAnimationTarget(platform::Component& owner, const std::string& path);

}  // namespace tessaro
