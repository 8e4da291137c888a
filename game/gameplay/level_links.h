#pragma once
// How level objects find the hero they deal with.
#include "platform/scene/object.h"

namespace brisk {

class Hero;

// The hero that `touching` belongs to, else the playground's hero.
Hero* HeroOf(platform::Object& touching);

}  // namespace brisk
