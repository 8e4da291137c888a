#pragma once
// The hero's jelly look: swaps the body's box for a cube with rounded edges
// and smooth normals, so the light's soft highlight reads as a glossy jelly.
#include "platform/records/record.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace brisk {

// A cube of edge 1 centred on the origin whose edges are rounded by `radius`
// (0 to 0.5), `steps` quads along each face edge.
platform::MeshPtr RoundedBoxMesh(float radius, int steps = 8);

class JellyBody : public platform::Component {
 public:
  float radius = 0.3f;

  void Awake() override;

  BRISK_RECORD(JellyBody, radius)
};

}  // namespace brisk
