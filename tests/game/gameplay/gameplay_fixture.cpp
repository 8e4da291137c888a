/*
 * Sets up the world the gameplay tests run in: component types and physics first, then roads laid
 * from bare points or from the named pieces of theme 1. A level is built by turning each name into
 * its index in the road listing, since the segments in PlayInfo are indices, and letting the
 * playground load from them. Searches by name then work on the objects below that playground.
 */
#include "game/gameplay/gameplay_fixture.h"

#include "game/gameplay/bots/level_run.h"
#include "game/gameplay/play_ground.h"
#include "game/gameplay/register.h"
#include "game/gameplay/road.h"
#include "game/model/factory.h"
#include "game/model/play_info.h"
#include "game/model/register_model.h"
#include "platform/render/camera.h"

namespace gameplay_test {

GameplayTest::GameplayTest() {
  brisk::RegisterModel();
  brisk::RegisterGameplayComponents();
  brisk::SetupGameplayPhysics();
}

platform::Object* GameplayTest::MakePiece(const std::vector<platform::Vec3>& points, platform::Transform* parent) {
  world().BeginBuild();
  platform::Object* piece = world().CreateObject("Piece", parent);
  platform::Object* holder = world().CreateObject("Waypoints", &piece->transform());
  // The waypoints are created in the order of the points and before the road is added, all inside
  // one build.
  for (std::size_t i = 0; i < points.size(); ++i)
    world().CreateObject("W" + std::to_string(i), &holder->transform())->transform().SetLocalPosition(points[i]);
  piece->AddComponent<brisk::Road>();
  world().EndBuild();
  return piece;
}

brisk::Hero* GameplayTest::LoadLevel(const std::vector<std::string>& pieces, int number) {
  brisk::LevelSetup setup;
  setup.level = number;
  brisk::PrepareLevel(setup);
  auto listing = brisk::Factory::Roads::All(1);
  // Whatever segments preparing the level left are replaced; the order of the names becomes the
  // order of the road.
  brisk::PlayInfo::level.segments.clear();
  for (const std::string& name : pieces)
    for (std::size_t i = 0; i < listing.size(); ++i)
      if (listing[i] == "Game/Roads/Theme1/" + name) brisk::PlayInfo::level.segments.push_back(int(i));
  EXPECT_EQ(brisk::PlayInfo::level.segments.size(), pieces.size()) << "a piece is missing from theme 1";
  // A second load in the same test keeps the camera already there.
  if (!platform::Camera::main()) {
    platform::Object* camera = world().CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<platform::Camera>();
  }
  brisk::PlayGround* ground = brisk::PlayGround::Instance();
  ground->Load();
  ground->LoadIllusion();
  Frames(1);
  return brisk::PlayGround::hero.get();
}

bool GameplayTest::RunUntil(const std::function<bool()>& done, int maxFrames) {
  return engine().RunUntil(done, maxFrames);
}

platform::Object* GameplayTest::FindInLevel(const std::string& name) const {
  brisk::PlayGround* ground = brisk::PlayGround::instance.get();
  if (!ground) return nullptr;
  platform::Object* found = nullptr;
  ground->object().Visit([&](platform::Object& o) {
    // The check of found keeps the first match even if the walk still visits other branches.
    if (!found && o.name() == name) found = &o;
    return !found;
  });
  return found;
}

}  // namespace gameplay_test
