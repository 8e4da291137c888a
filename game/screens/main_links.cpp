/*
 * Keeps one MainLinks per engine, shared by setters and callers.
 */
#include "game/screens/main_links.h"

#include "platform/app/per_engine.h"

namespace brisk {

MainLinks& MainLinks::Get() { return platform::PerEngine<MainLinks>(); }

}  // namespace brisk
