/*
 * Checks the shipped templates themselves: five hero and pickup templates plus the road pieces
 * listed for themes 0 and 1. One test collects their paths and expects validation to report no
 * problems. The others instantiate a template, inspect its transforms and components, and destroy
 * it before the next one is made.
 */
#include <gtest/gtest.h>

#include "game/gameplay/gameplay_fixture.h"
#include "game/gameplay/opening.h"
#include "game/gameplay/road.h"
#include "game/model/factory.h"
#include "platform/physics/collider.h"
#include "platform/resources/templates.h"

namespace gameplay_test {
namespace {

class RoadContentTest : public GameplayTest {};

TEST_F(RoadContentTest, EveryRoadPieceAndTemplateBuildsCleanly) {
  std::vector<std::string> paths = {"Game/Prefabs/Hero", "Game/Prefabs/Illusion", "Game/Prefabs/FoodCarrier",
                                    "Game/Prefabs/Gem", "Game/Prefabs/Key"};
  for (int theme : {0, 1}) {
    auto listing = brisk::Factory::Roads::All(theme);
    EXPECT_GE(listing.size(), 8u) << "theme " << theme;
    paths.insert(paths.end(), listing.begin(), listing.end());
  }
  for (const std::string& path : paths) {
    auto problems = platform::Templates::Validate(path);
    EXPECT_TRUE(problems.empty()) << path << ": " << (problems.empty() ? "" : problems.front());
  }
}

TEST_F(RoadContentTest, GemsAndKeysBobAndTurnOnlyTheirLooks) {
  for (const char* path : {"Game/Prefabs/Gem", "Game/Prefabs/Key"}) {
    platform::Object* pickup = platform::Templates::Instantiate(path);
    ASSERT_NE(pickup, nullptr) << path;
    // Holds each object that carries a collider with its starting position, so a moved trigger can
    // be told from a moved model.
    std::vector<std::pair<platform::Transform*, platform::Vec3>> triggers;
    pickup->Visit([&](platform::Object& o) {
      if (o.GetComponent<platform::Collider>()) triggers.emplace_back(&o.transform(), o.transform().position());
      return true;
    });
    // The gem's model sits one level deeper than the key's, so the two need different paths.
    platform::Transform* model = pickup->transform().Find(std::string(path) == "Game/Prefabs/Gem" ? "Pickup/Model" : "Model");
    ASSERT_NE(model, nullptr) << path;
    const platform::Vec3 rest = model->position();
    const platform::Quat facing = model->rotation();
    // The checks look at a single moment, 40 frames in. A bob with another period could be on its
    // way down by then and fail, although it still moves.
    Frames(40);
    EXPECT_GT(model->position().y, rest.y + 0.05f) << path;
    EXPECT_GT(platform::Angle(model->rotation(), facing), 30) << path;
    for (auto& [t, at] : triggers) EXPECT_EQ(t->position(), at) << path << ": a trigger moved";
    world().Destroy(pickup);
  }
}

TEST_F(RoadContentTest, EveryPieceHasAChainThatEndsLevelAndEveryOpeningIsKnown) {
  for (int theme : {0, 1})
    for (const std::string& path : brisk::Factory::Roads::All(theme)) {
      platform::Object* piece = platform::Templates::Instantiate(path);
      ASSERT_NE(piece, nullptr) << path;
      auto* road = piece->GetComponent<brisk::Road>();
      ASSERT_NE(road, nullptr) << path;
      auto chain = road->Chain();
      EXPECT_GE(chain.size(), 2u) << path;
      // A piece may have no end and still pass; an end that exists must point level, with no
      // vertical part in its forward vector.
      if (platform::Transform* end = road->End()) {
        EXPECT_NEAR(end->forward().y, 0, 1e-5) << path;
      }
      for (auto* o : piece->GetComponentsInChildren<brisk::Opening>(true))
        EXPECT_TRUE(o->shape == "tall" || o->shape == "flat" || o->shape == "middle") << path;
      world().Destroy(piece);
    }
  // Making and destroying single pieces must leave no entry in the static path.
  EXPECT_TRUE(brisk::Road::path().empty());
}

}  // namespace
}  // namespace gameplay_test
