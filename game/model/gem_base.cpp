/*
 * Adds one to the available count that PlayInfo::Reset zeroes, so gems must wake after it.
 */
#include "game/model/gem_base.h"

#include "game/model/play_info.h"

namespace brisk {

void GemBase::Awake() { ++PlayInfo::stats.availableGems; }

}  // namespace brisk
