#pragma once
// A headless engine with an overlay canvas for the UI particle tests.
#include <vector>

#include "platform/scene/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

namespace testing_support {

class UiParticleTest : public EngineTest {
 protected:
  // The engine's first frame has no length: it is run here, so every frame of a test counts.
  UiParticleTest() { Frames(1); }

  platform::Object* canvas = platform::ui::CreateCanvas(world());

  // A UI object under the canvas with a component of type T.
  template <class T>
  T* Make(const char* name, platform::Vec2 size = {100, 100}, platform::Transform* parent = nullptr) {
    platform::Object* o = platform::ui::CreateUiObject(world(), parent ? parent : &canvas->transform(), name, size);
    return o->AddComponent<T>();
  }
  // The quads a graphic builds for its rectangle.
  static platform::ui::UiMesh MeshOf(platform::ui::Graphic& g) {
    platform::ui::UiMesh mesh;
    g.PopulateMesh(mesh, g.rectTransform().rect(), 1);
    return mesh;
  }
};

}  // namespace testing_support
