#pragma once
// An obstacle block: a hit knocks the hero back and, from level 2 on, sends
// the block flying. A fever gives every obstacle the deactivated look.
#include <vector>

#include "framework/core/messages.h"
#include "game/model/factory.h"
#include "platform/math/vector.h"
#include "platform/records/record.h"
#include "platform/scene/component.h"
#include "game/gameplay/mesh_shape.h"

namespace brisk {


class Obstacle : public platform::Component, public tessaro::IMessages {
 public:
  Obstacle() = default;
  Obstacle(const Obstacle& other) : platform::Component(other) {}

  // Every obstacle whose component is alive.
  static const std::vector<Obstacle*>& all();
  static void SetAllDeactivate(bool deactive);

  void Hit(platform::Vec3 velocity);
  void Deactivate(bool deactive);
  bool deactivated() const { return deactivated_; }
  // A block between the camera and the hero turns see-through, so the
  // camera behind keeps the hero in view after a wall is passed.
  void SetSeeThrough(bool seeThrough);
  bool seeThrough() const { return seeThrough_; }
  // Gives the block's renderers a new colour of their own (the level's
  // palette), kept under the fever's and the see-through looks.
  void Paint(platform::Color color);
  static constexpr float kSeeThroughAlpha = 0.22f;

  void Awake() override;
  void OnDestroy() override;
  void OnCollisionEnter(const platform::Collision& collision) override;
  void OnCollisionStay(const platform::Collision& collision) override;
  using platform::Component::OnMessage;
  void OnMessage(const tessaro::Messages::Param& param) override;

 private:
  void Touched(const platform::Collision& collision);
  void Leave();
  void ApplyLook();

  struct Look {
    platform::Ref<MeshShape> renderer;
    Factory::Material material;
  };
  std::vector<Look> renderman_;  // the renderers and their own look (defaultMaterial)
  bool listed_ = false;
  bool deactivated_ = false;
  bool seeThrough_ = false;
};

}  // namespace brisk
