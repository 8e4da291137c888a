#pragma once
// Physics layers of the level content, and the messages level objects send.
namespace brisk {

namespace PhysicsLayer {
inline constexpr int Hero = 9;
inline constexpr int Food = 10;
inline constexpr int Obstacle = 11;
inline constexpr int IllusionTarget = 12;  // gates the illusion can attach to
inline constexpr int Gem = 13;
inline constexpr int FlyingObstacle = 15;  // obstacles that were hit
}  // namespace PhysicsLayer

enum class GameMessage { Null = 0, OnGrenade = 1 };

}  // namespace brisk
