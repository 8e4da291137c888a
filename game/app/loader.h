#pragma once
// The game's loader: the start-up spine of the infrastructure layer as the
// game starts it. It runs the same lists and adds nothing; start-up creates
// it on the persistent "Loader" object.
#include "infrastructure/loader/loader.h"

namespace brisk {

class Loader : public infrastructure::Loader {};

}  // namespace brisk
