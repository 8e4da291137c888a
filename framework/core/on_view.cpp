/*
 * Calls watched components back just before rendering, when an active camera can see one of their
 * own renderers. Watch fills a per-engine list and adds one shared system to the engine. At each
 * render step that system drops dead entries, gathers the views of the active cameras, tests the
 * enabled entries against them by layer and bounding box, and makes the callbacks after the walk.
 * SeenBy runs the same test for one camera and one object, without the list.
 */
#include "framework/core/on_view.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "platform/app/engine.h"
#include "platform/app/per_engine.h"
#include "platform/log/log.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/object.h"

namespace tessaro {
namespace {

using platform::Camera;
using platform::Mat4;
using platform::Vec3;

// Starts inside out, so the first Add sets both ends on every axis. Testing x alone is enough for
// empty(), as Add moves the three axes together.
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

// Meshes are mostly the shared primitives: their bounds are worked out once
// per mesh and version, not for every object every frame.
struct BoundsCache {
  struct Entry {
    std::uint64_t version = 0;
    Box box;
  };
  std::unordered_map<std::uint64_t, Entry> byMesh;
};

const Box& MeshBounds(const platform::Mesh& mesh) {
  auto& cache = platform::PerEngine<BoundsCache>().byMesh;
  // Meshes made and dropped each frame would fill it: it starts over past a bound.
  if (cache.size() > 4096) cache.clear();
  // The reference handed back points into the cache and lasts until the cache is cleared, so use
  // it before asking for another mesh.
  BoundsCache::Entry& e = cache[mesh.id];
  // A new entry has an empty box, which forces the first computation even for a mesh at version 0.
  if (e.version != mesh.version || e.box.empty()) {
    e.version = mesh.version;
    e.box = Bounds(mesh);
  }
  return e.box;
}

// Whether any part of the local box, placed by `toWorld`, can fall inside
// the view: false only when all eight corners lie beyond one clip plane.
bool BoxInView(const Box& box, const Mat4& toWorld, const Mat4& viewProjection) {
  if (box.empty()) return false;
  const Mat4 toClip = viewProjection * toWorld;
  std::array<int, 5> outside{};  // left, right, bottom, top, behind
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the corner: i = 5 (binary 101) takes max x, min y and max z.
    Vec3 c{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y, (i & 4) ? box.max.z : box.min.z};
    platform::Vec4 p = toClip * platform::Vec4(c, 1);
    // Compared with w before any division, so a corner behind the camera does not flip to the
    // other side. With w = 2, x = -3 counts as left of the view and x = 1 as inside.
    outside[0] += p.x < -p.w;
    outside[1] += p.x > p.w;
    outside[2] += p.y < -p.w;
    outside[3] += p.y > p.w;
    outside[4] += p.w <= 0;
  }
  // Four corners off to the left and four off to the right still pass: the box spans the view. The
  // test may accept a box that just misses a corner of the view, but it does not drop a visible
  // one.
  return std::none_of(outside.begin(), outside.end(), [](int n) { return n == 8; });
}

// What one camera sees this frame, worked out once for every watched object.
struct View {
  int cullingMask = ~0;
  Mat4 viewProjection;
};

std::vector<View> ActiveViews() {
  std::vector<View> views;
  for (Camera* c : platform::CurrentEngine().world().FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) views.push_back({c->cullingMask, c->viewProjection()});
  return views;
}

// A renderer of an object: the only parts of it a camera draws.
struct Drawn {
  enum class Kind { Mesh, Sprite, Text };
  Kind kind;
  platform::Ref<platform::Component> component;
};
using DrawnList = std::vector<Drawn>;

void CollectRenderers(const platform::Object& object, DrawnList& out) {
  // Cleared first, so an entry can reuse its list. Children are not searched: each object answers
  // for its own renderers.
  out.clear();
  for (const auto& c : object.components()) {
    platform::Component* p = c.get();
    if (dynamic_cast<platform::MeshRenderer*>(p)) out.push_back({Drawn::Kind::Mesh, p});
    else if (dynamic_cast<platform::SpriteRenderer*>(p)) out.push_back({Drawn::Kind::Sprite, p});
    else if (dynamic_cast<platform::TextMesh*>(p)) out.push_back({Drawn::Kind::Text, p});
  }
}

bool Sees(const View& view, const platform::Object& object, DrawnList& renderers) {
  // Masking the layer with 31 keeps the shift within the 32 bits of the mask.
  if (!object.activeInHierarchy() || (view.cullingMask & (1 << (object.layer() & 31))) == 0) return false;
  for (const Drawn& d : renderers) {
    platform::Component* c = d.component.get();
    // Checked on each test rather than when collecting, because switching a renderer on or off
    // does not change the component count that triggers a new lookup.
    if (!c || !c->isActiveAndEnabled()) continue;
    switch (d.kind) {
      case Drawn::Kind::Mesh: {
        auto* r = static_cast<platform::MeshRenderer*>(c);
        platform::MeshPtr mesh = r->ResolvedMesh();
        if (mesh && BoxInView(MeshBounds(*mesh), r->MeshToWorld(), view.viewProjection)) return true;
        break;
      }
      case Drawn::Kind::Sprite: {
        auto* s = static_cast<platform::SpriteRenderer*>(c);
        // A sprite is tested as the shared quad placed by its own matrix, so its bounds come from
        // the cache.
        if (BoxInView(MeshBounds(*platform::QuadMesh()), s->QuadToWorld(), view.viewProjection)) return true;
        break;
      }
      case Drawn::Kind::Text: {
        auto* t = static_cast<platform::TextMesh*>(c);
        // Glyph bounds are worked out on every test, without the cache.
        if (BoxInView(Bounds(t->GlyphMesh()), t->transform().localToWorld(), view.viewProjection)) return true;
        break;
      }
    }
  }
  return false;
}

struct Watched {
  struct Entry {
    platform::Ref<platform::Component> component;
    // Points into the component held above, so it may be used only after that reference has been
    // found alive.
    IOnView* callback = nullptr;
    // The object's renderers, looked up again when its components change.
    DrawnList renderers;
    // A count no object can have, so the first render step collects the renderers.
    std::size_t componentCount = std::size_t(-1);
  };
  std::vector<Entry> entries;
  // Kept per engine, because the one static driver has to be added once to each engine.
  bool systemAdded = false;
};
Watched& W() { return platform::PerEngine<Watched>(); }

// Runs just before the renderer's own render step.
class ViewDriver : public platform::System {
 public:
  int order() const override { return 999; }
  void OnRender() override {
    auto& entries = W().entries;
    // Dead entries go first, so that a list left empty skips the search for cameras.
    std::erase_if(entries, [](auto& e) { return !e.component; });
    if (entries.empty()) return;
    const std::vector<View> views = ActiveViews();
    if (views.empty()) return;
    // Callbacks after the walk: one may watch or unwatch others.
    due_.clear();
    for (Watched::Entry& e : entries) {
      platform::Component* c = e.component.get();
      if (!c || !c->isActiveAndEnabled()) continue;
      const platform::Object& o = c->object();
      if (e.componentCount != o.components().size()) {
        e.componentCount = o.components().size();
        CollectRenderers(o, e.renderers);
      }
      // Stops at the first camera that sees the object, which gives one callback however many
      // cameras do.
      if (std::any_of(views.begin(), views.end(), [&](const View& v) { return Sees(v, o, e.renderers); }))
        due_.push_back({e.component, e.callback});
    }
    for (auto& [ref, callback] : due_) {
      platform::Component* c = ref.get();
      // Checked again, since an earlier callback may have destroyed or disabled this component.
      if (!c || !c->isActiveAndEnabled()) continue;
      // A callback that throws is reported under its component's type, and the remaining ones
      // still run.
      try {
        callback->OnWillRenderObject();
      } catch (...) {
        platform::log::ReportException(platform::TypeName(*c), std::current_exception());
      }
    }
  }

 private:
  std::vector<std::pair<platform::Ref<platform::Component>, IOnView*>> due_;
};

ViewDriver& Driver() {
  // Shared by all engines: the entries come from the current engine, and the driver's own list is
  // refilled at each step that reaches the walk.
  static ViewDriver driver;
  return driver;
}

}  // namespace

void OnView::Watch(platform::Component& component) {
  auto* callback = dynamic_cast<IOnView*>(&component);
  // A component that is not an IOnView is ignored without a message.
  if (!callback) return;
  Watched& w = W();
  if (!w.systemAdded) {
    w.systemAdded = true;
    platform::CurrentEngine().AddSystem(&Driver());
  }
  for (auto& e : w.entries)
    if (e.component.get() == &component) return;
  Watched::Entry e;
  e.component = &component;
  e.callback = callback;
  w.entries.push_back(std::move(e));
}

void OnView::Unwatch(platform::Component& component) {
  // Removes dead entries along the way; unwatching a component that was not watched does no harm.
  std::erase_if(W().entries, [&](auto& e) { return !e.component || e.component.get() == &component; });
}

bool OnView::SeenBy(const Camera& camera, const platform::Object& object) {
  // Collected afresh on each call, so the object need not be watched. Whether the camera itself is
  // active is not asked.
  DrawnList renderers;
  CollectRenderers(object, renderers);
  return Sees({camera.cullingMask, camera.viewProjection()}, object, renderers);
}

}  // namespace tessaro
