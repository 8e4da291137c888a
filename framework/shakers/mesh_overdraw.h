#pragma once
// Draws an object's mesh a second time with an extra material (a glow, a
// highlight, an outline shell), only in frames in which a camera saw the
// object. One driver object, "MeshOverdrawer", kept across scenes, does the
// drawing for every enabled MeshOverdraw; it is made when the first one is
// enabled.
//
// In prefabs: { "type": "MeshOverdraw", "meshFilter": "",   // the mesh renderer's object; "" this one
//               "material": { "color": [1, 1, 1, 0.35], "material": "transparent" } }
// Without a material it takes the renderer's own look when first drawn.
#include <vector>

#include "framework/core/child_link.h"
#include "framework/core/on_view.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/component.h"

namespace tessaro::widgets {

class MeshOverdraw : public platform::Component, public IOnView {
 public:
  ChildLink<platform::MeshRenderer> meshFilter;
  platform::MaterialPtr material;
  bool isVisible = false;

  // Enabled components, in the order they were enabled.
  static std::vector<MeshOverdraw*>& all();
  // Draws each visible one's mesh once more and clears its flag (the driver's frame).
  static void DrawAll();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
  void OnWillRenderObject() override { isVisible = true; }
  void Load(const platform::Json& j);
};

// The driver: its update draws the overdraws seen in the frame before.
class MeshOverdrawer : public platform::Component {
 public:
  void Update() override { MeshOverdraw::DrawAll(); }
};

}  // namespace tessaro::widgets
