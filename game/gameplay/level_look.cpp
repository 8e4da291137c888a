/*
 * Applies a palette in two independent steps: ApplySky writes the shared render settings and the
 * main camera's background, and PaintRoad walks the direct children of the road that carry a Road
 * component and colours the renderers below them.
 */
#include "game/gameplay/level_look.h"

#include "game/gameplay/mesh_shape.h"
#include "game/gameplay/obstacle.h"
#include "game/gameplay/road.h"
#include "game/model/palette.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/scene/object.h"

namespace brisk {
namespace {

// One non-trigger collider on the object itself is enough; with none, or only triggers, the
// renderer keeps its colour.
bool IsSolid(const platform::Object& object) {
  for (const platform::Collider* c : object.GetComponents<platform::Collider>())
    if (!c->isTrigger()) return true;
  return false;
}

}  // namespace

void ApplySky(const Palette& palette) {
  platform::RenderSettings& scene = platform::renderSettings();
  // A ground far below the road's floors, so the road reads as raised above it.
  scene.ground = true;
  scene.groundHeight = -1;
  scene.groundColor = palette.ground;
  // Far road and ground fade into the sky's horizon colour.
  scene.skyHorizonColor = palette.fog;
  scene.fogStart = palette.fogStart;
  scene.fogEnd = palette.fogEnd;
  if (platform::Camera* camera = platform::Camera::main()) camera->backgroundColor = palette.sky;
}

void PaintRoad(const Palette& palette, platform::Transform& road) {
  for (platform::Transform* piece : road.children()) {
    if (!piece->object().GetComponent<Road>()) continue;
    // Obstacle::Paint stores the colour as the block's own look; written straight to the renderer,
    // it would be lost at the next look change.
    for (Obstacle* obstacle : piece->object().GetComponentsInChildren<Obstacle>(true)) obstacle->Paint(palette.walls);
    for (MeshShape* shape : piece->object().GetComponentsInChildren<MeshShape>(true)) {
      platform::Object& owner = shape->object();
      // Without this skip, a wall with a solid collider would be repainted in the road colour.
      if (owner.GetComponentInParent<Obstacle>(true)) continue;
      if (IsSolid(owner)) shape->color = palette.road;
    }
  }
}

}  // namespace brisk
