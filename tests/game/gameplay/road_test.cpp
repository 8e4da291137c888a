/*
 * Checks the path that road pieces share and the walkers that follow it. Pieces made from a few
 * points join one static path in the order they are created, and walkers keep an index into that
 * path from which distance and progress are worked out. Small hand-made roads keep the expected
 * numbers easy to follow, while one test loads whole levels to see the path replaced.
 */
#include <gtest/gtest.h>

#include "game/gameplay/followed.h"
#include "game/gameplay/gameplay_fixture.h"
#include "game/gameplay/play_ground.h"
#include "game/gameplay/road.h"
#include "game/gameplay/road_seeker.h"
#include "game/model/play_info.h"

namespace gameplay_test {
namespace {

using brisk::Road;
using platform::Vec3;

class RoadTest : public GameplayTest {};

TEST_F(RoadTest, PiecesChainEndToEndAndLeaveThePathWhenInactive) {
  platform::Object* first = MakePiece({{0, 0, 0}, {0, 0, 10}});
  // The end waypoint of the first piece faces +x, so the second piece turns.
  first->transform().Find("Waypoints/W1")->SetLocalEulerAngles({0, 90, 0});
  platform::Object* second = MakePiece({{0, 0, 5}, {0, 0, 8}});
  ASSERT_EQ(Road::path().size(), 4u);
  // The second piece starts at the end of the first, (0, 0, 10), and is turned to +x, so its local
  // (0, 0, 5) lands at (5, 0, 10).
  EXPECT_NEAR(Road::PositionAt(2).x, 5, 1e-4);
  EXPECT_NEAR(Road::PositionAt(2).z, 10, 1e-4);
  // The rest of the way from the first waypoint is 10 along the first piece, 5 to the second
  // piece's first point and 3 to its last.
  EXPECT_NEAR(Road::GetDistance(0), 18, 1e-4);
  EXPECT_NEAR(Road::GetDistance(3), 0, 1e-6);
  // An index past the end counts as having no way left.
  EXPECT_NEAR(Road::GetDistance(99), 0, 1e-6);
  EXPECT_EQ(second->GetComponent<Road>()->End()->object().name(), "W1");

  // Deactivating a piece takes its two waypoints off the path, and destroying the other one
  // empties it.
  second->SetActive(false);
  EXPECT_EQ(Road::path().size(), 2u);
  world().Destroy(first);
  EXPECT_TRUE(Road::path().empty());
}

TEST_F(RoadTest, LoadingTwiceKeepsOnlyTheSecondLevelsWaypoints) {
  LoadLevel({"Piece1", "Piece2", "Piece3"});
  std::size_t longer = Road::path().size();
  LoadLevel({"Piece4"});
  // The expected size is summed from the roads now below the playground, so waypoints left from
  // the longer level would make the path too long.
  std::size_t expected = 0;
  for (auto* road : brisk::PlayGround::instance->object().GetComponentsInChildren<Road>())
    expected += road->Chain().size();
  EXPECT_EQ(Road::path().size(), expected);
  EXPECT_LT(Road::path().size(), longer);
  for (auto& w : Road::path()) {
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->transform().IsChildOf(&brisk::PlayGround::instance->transform()));
  }
}

TEST_F(RoadTest, AWalkerAdvancesAtMostOneWaypointPerFrame) {
  // Four waypoints lie within 0.3 units, so a walker that skipped ahead by distance would pass
  // several in one frame.
  MakePiece({{0, 0, 0}, {0, 0, 0.1f}, {0, 0, 0.2f}, {0, 0, 0.3f}, {0, 0, 5}});
  auto* walker = world().CreateObject("Walker")->AddComponent<brisk::RoadSeeker>();
  walker->SetDisabled(false);
  for (int frame = 1; frame <= 3; ++frame) {
    Frames(1);
    EXPECT_EQ(walker->pathIndex, frame);
  }
  Frames(1);
  EXPECT_EQ(walker->pathIndex, 4);
  Frames(5);
  EXPECT_EQ(walker->pathIndex, 4) << "never past the last waypoint";
}

TEST_F(RoadTest, ADisabledWalkerNeitherAdvancesNorTurns) {
  // The road leads to +x while a new object faces +z, so a turn would show as a smaller forward z.
  MakePiece({{0, 0, 0}, {5, 0, 0}});
  auto* walker = world().CreateObject("Walker")->AddComponent<brisk::RoadSeeker>();
  Frames(10);
  EXPECT_EQ(walker->pathIndex, 0);
  EXPECT_NEAR(walker->transform().forward().z, 1, 1e-5);
}

TEST_F(RoadTest, ProgressRunsFromZeroToOneAndStaysAtTheLastWaypoint) {
  MakePiece({{0, 0, 0}, {0, 0, 4}, {0, 0, 10}});
  auto* walker = world().CreateObject("Walker")->AddComponent<brisk::RoadSeeker>();
  EXPECT_NEAR(walker->Progress(), 0, 1e-5);
  // From z = 4 there are 6 of 10 units left, which gives 1 - 6 / 10 = 0.4.
  walker->pathIndex = 1;
  walker->transform().SetPosition({0, 0, 4});
  EXPECT_NEAR(walker->Progress(), 0.4f, 1e-5);
  walker->SetDisabled(false);
  Frames(3);
  EXPECT_EQ(walker->pathIndex, 2);
  walker->transform().SetPosition({0, 0, 10});
  EXPECT_NEAR(walker->Progress(), 1, 1e-5);
  // Past the end the remaining distance is the straight line back to it.
  walker->transform().SetPosition({3, 0, 14});
  // From (3, 14) back to (0, 10) is 3 across and 4 along, a straight line of 5.
  EXPECT_NEAR(walker->Distance(), 5, 1e-5);
}

TEST_F(RoadTest, APathWithoutLengthReportsNoProgressRatherThanNaN) {
  // Both waypoints are at the same spot, so the total length is 0 and dividing by it has to be
  // avoided.
  MakePiece({{1, 0, 1}, {1, 0, 1}});
  auto* walker = world().CreateObject("Walker")->AddComponent<brisk::RoadSeeker>();
  EXPECT_EQ(walker->Progress(), 0);
}

TEST_F(RoadTest, TheFoodSlowsWithItsProgressAndIsCaughtOnce) {
  // The pair gives the speed at the start and at the end of the road, and it is set before the
  // food exists.
  brisk::PlayInfo::level.foodSpeed = {10, 1};
  MakePiece({{0, 0, 0}, {0, 0, 1}, {0, 0, 101}});
  platform::Object* carrier = world().CreateObject("Food");
  auto* food = carrier->AddComponent<brisk::Followed>();
  // Before Go, one frame places the food on waypoint 1 at z = 1, where the run begins.
  Frames(1);
  EXPECT_EQ(food->pathIndex, 1);
  EXPECT_NEAR(carrier->transform().position().z, 1, 1e-4);
  food->Go();
  float before = carrier->transform().position().z;
  // Multiplying the distance of one frame by 60 gives units per second: 10 - 9 * 1 / 101 is about
  // 9.91.
  Frames(1);
  // At the start (1 of 101 units covered) the food runs at almost 10.
  EXPECT_NEAR((carrier->transform().position().z - before) * 60, 10 - 9.f / 101, 0.02f);
  carrier->transform().SetPosition({0, 0, 51});
  before = carrier->transform().position().z;
  // At z = 51 the exact value is 10 - 9 * 51 / 101, about 5.46, which the tolerance of 0.1 allows
  // for.
  Frames(1);
  // Half-way the speed is half-way from 10 to 1.
  EXPECT_NEAR((carrier->transform().position().z - before) * 60, 5.5f, 0.1f);
  // Near the end it escapes.
  carrier->transform().SetPosition({0, 0, 100});
  platform::Ref<platform::Object> alive = carrier;
  // With one unit left the food leaves by itself, and an escape must not be counted as a catch.
  Frames(2);
  EXPECT_FALSE(alive);
  EXPECT_EQ(brisk::PlayInfo::result.grabFoods, 0);
}

}  // namespace
}  // namespace gameplay_test
