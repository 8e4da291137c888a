#pragma once
namespace brisk {

// Names the gameplay's component types for prefab files and cloning, the
// physics types included. Safe to call more than once.
void RegisterGameplayComponents();

// The layer collision matrix the level content relies on; the playground
// applies it on every level load.
void SetupGameplayPhysics();

}  // namespace brisk
