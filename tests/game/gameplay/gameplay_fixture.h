#pragma once
// A headless engine with the game's component types, the shipped content and
// helpers to lay roads and levels.
#include <string>
#include <vector>

#include "game/gameplay/hero.h"
#include "platform/math/vector.h"
#include "support/engine_fixture.h"

namespace gameplay_test {

class GameplayTest : public testing_support::EngineTest {
 protected:
  GameplayTest();

  // A road piece made in code, with waypoints at these local positions.
  platform::Object* MakePiece(const std::vector<platform::Vec3>& points, platform::Transform* parent = nullptr);
  // Prepares a normal level of the given number from theme 1 pieces named
  // like "Piece3", builds it (with the illusion) and returns the hero.
  brisk::Hero* LoadLevel(const std::vector<std::string>& pieces, int number = 2);
  // Starts the run and steps frames until `done` or `maxFrames`.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 1200);
  // The first object below the playground with this name.
  platform::Object* FindInLevel(const std::string& name) const;
};

}  // namespace gameplay_test
