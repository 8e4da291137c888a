#pragma once
// Live reload of the game's content (--watch): the asset folder is watched
// for the rest of the run, screens and configuration follow their files
// (see platform/watch/asset_watch.h), and a changed level, road piece, hero
// set or food is read again at its next load.
namespace brisk {

// Starts watching; false when the asset folder cannot be watched (logged).
bool StartLiveReload();

}  // namespace brisk
