#include "framework/core/on_view.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "platform/app/engine.h"
#include "platform/app/per_engine.h"
#include "platform/log/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/object.h"

namespace tessaro {
namespace {

using platform::Camera;
using platform::Mat4;
using platform::Vec3;

struct Watched {
  std::vector<platform::Ref<platform::Component>> components;
  bool systemAdded = false;
};
Watched& W() { return platform::PerEngine<Watched>(); }

struct Box {
  Vec3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  bool empty() const { return min.x > max.x; }
  void Add(Vec3 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
};

Box Bounds(const platform::Mesh& mesh) {
  Box b;
  for (Vec3 p : mesh.positions) b.Add(p);
  return b;
}

// Whether any part of the local box, placed by `toWorld`, can fall inside
// the view: false only when all eight corners lie beyond one clip plane.
bool BoxInView(const Box& box, const Mat4& toWorld, const Mat4& viewProjection) {
  if (box.empty()) return false;
  const Mat4 toClip = viewProjection * toWorld;
  std::array<int, 5> outside{};  // left, right, bottom, top, behind
  for (int i = 0; i < 8; ++i) {
    Vec3 c{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y, (i & 4) ? box.max.z : box.min.z};
    platform::Vec4 p = toClip * platform::Vec4(c, 1);
    outside[0] += p.x < -p.w;
    outside[1] += p.x > p.w;
    outside[2] += p.y < -p.w;
    outside[3] += p.y > p.w;
    outside[4] += p.w <= 0;
  }
  return std::none_of(outside.begin(), outside.end(), [](int n) { return n == 8; });
}

std::vector<Camera*> ActiveCameras() {
  std::vector<Camera*> cameras;
  for (Camera* c : platform::CurrentEngine().world().FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) cameras.push_back(c);
  return cameras;
}

// Runs just before the renderer's own render step.
class ViewDriver : public platform::System {
 public:
  int order() const override { return 999; }
  void OnRender() override {
    auto& list = W().components;
    std::erase_if(list, [](auto& ref) { return !ref; });
    if (list.empty()) return;
    const std::vector<Camera*> cameras = ActiveCameras();
    if (cameras.empty()) return;
    // A copy: a callback may watch or unwatch others.
    const auto snapshot = list;
    for (const auto& ref : snapshot) {
      platform::Component* c = ref.get();
      if (!c || !c->isActiveAndEnabled()) continue;
      const bool seen = std::any_of(cameras.begin(), cameras.end(),
                                    [&](Camera* cam) { return OnView::SeenBy(*cam, c->object()); });
      if (!seen) continue;
      try {
        if (auto* v = dynamic_cast<IOnView*>(c)) v->OnWillRenderObject();
      } catch (...) {
        platform::log::ReportException(platform::TypeName(*c), std::current_exception());
      }
    }
  }
};

ViewDriver& Driver() {
  static ViewDriver driver;
  return driver;
}

}  // namespace

void OnView::Watch(platform::Component& component) {
  Watched& w = W();
  if (!w.systemAdded) {
    w.systemAdded = true;
    platform::CurrentEngine().AddSystem(&Driver());
  }
  for (auto& ref : w.components)
    if (ref.get() == &component) return;
  w.components.emplace_back(&component);
}

void OnView::Unwatch(platform::Component& component) {
  std::erase_if(W().components, [&](auto& ref) { return !ref || ref.get() == &component; });
}

bool OnView::SeenBy(const Camera& camera, const platform::Object& object) {
  if (!object.activeInHierarchy() || (camera.cullingMask & (1 << (object.layer() & 31))) == 0) return false;
  const Mat4 viewProjection = camera.viewProjection();
  for (auto* r : object.GetComponents<platform::MeshRenderer>()) {
    if (!r->isActiveAndEnabled()) continue;
    platform::MeshPtr mesh = r->ResolvedMesh();
    if (mesh && BoxInView(Bounds(*mesh), r->MeshToWorld(), viewProjection)) return true;
  }
  for (auto* s : object.GetComponents<platform::SpriteRenderer>()) {
    if (!s->isActiveAndEnabled()) continue;
    Box quad;
    quad.Add({-0.5f, -0.5f, 0});
    quad.Add({0.5f, 0.5f, 0});
    if (BoxInView(quad, s->QuadToWorld(), viewProjection)) return true;
  }
  for (auto* t : object.GetComponents<platform::TextMesh>()) {
    if (!t->isActiveAndEnabled()) continue;
    if (BoxInView(Bounds(t->GlyphMesh()), t->transform().localToWorld(), viewProjection)) return true;
  }
  return false;
}

}  // namespace tessaro
