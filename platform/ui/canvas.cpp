/*
 * Lays out trees of UI objects and turns them into draw commands in screen coordinates. BuildAll
 * goes through the enabled root canvases in drawing order, and BuildDrawList places and lays out
 * one tree before walking it, since the meshes depend on the final rectangles. The walk visits an
 * object before its children and passes down the opacity and hit state set by canvas groups. A
 * registry shared by all canvases records which are enabled and in what order that happened.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/app/engine.h"
#include "platform/records/math_json.h"
#include "platform/scene/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace platform::ui {
namespace {

struct Registry {
  std::vector<Ref<Canvas>> enabled;
  int nextOrder = 0;
};

Registry& Canvases() {
  static Registry r;
  static bool hooked = [] {
    // Registered once, on first use. Replacing the whole registry also restarts the numbering at
    // 0.
    OnEngineReset([] { Canvases() = Registry{}; });
    return true;
  }();
  (void)hooked;
  return r;
}

}  // namespace

void Canvas::Awake() { EnsureRect(object()); }

void Canvas::OnEnable() {
  auto& r = Canvases();
  std::erase_if(r.enabled, [](const Ref<Canvas>& c) { return !c; });
  r.enabled.push_back(this);
  // A canvas switched off and on again gets a higher number, so it moves after those it otherwise
  // ties with in the drawing order.
  enableOrder_ = r.nextOrder++;
}

void Canvas::OnDisable() {
  std::erase_if(Canvases().enabled, [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

float Canvas::scaleFactor() const {
  if (renderMode == RenderMode::WorldSpace) return 1;
  if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1;
  Vec2 screen = screenSize();
  // The logarithms below need positive ratios.
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // Blending in log space treats halving and doubling alike.
  float w = std::log2(screen.x / referenceResolution.x), h = std::log2(screen.y / referenceResolution.y);
  float m = Clamp01(matchWidthOrHeight);
  // With a reference of 1920x1080 and a screen of 3840x1080, w is 1 and h is 0: a match of 0 gives
  // 2, a match of 1 gives 1, and 0.5 gives about 1.41.
  return std::exp2(w + (h - w) * m);
}

Vec2 Canvas::screenSize() const {
  if (renderMode != RenderMode::ScreenSpaceOverlay)
    if (Camera* cam = worldCamera.get()) return cam->pixelSize();
  return CurrentEngine().input().screenSize();
}

// Null means an overlay, but also a ScreenSpaceCamera canvas with no camera set; PlaceRoot and the
// drawing order treat that one as an overlay too.
Camera* Canvas::eventCamera() const {
  switch (renderMode) {
    case RenderMode::ScreenSpaceOverlay: return nullptr;
    case RenderMode::ScreenSpaceCamera: return worldCamera.get();
    case RenderMode::WorldSpace: return worldCamera ? worldCamera.get() : Camera::main();
  }
  return nullptr;
}

bool Canvas::isRootCanvas() const {
  Object* p = object().parent();
  return !p || !p->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // Goes on to the top of the tree, so the outermost canvas wins.
  for (Object* p = object().parent(); p; p = p->parent())
    if (Canvas* c = p->GetComponent<Canvas>()) root = c;
  return root;
}

void Canvas::PlaceRoot() {
  RectTransform& rt = EnsureRect(object());
  if (renderMode == RenderMode::WorldSpace) return;
  Transform& t = transform();
  Vec2 screen = screenSize();
  float s = scaleFactor();
  // Size times scale gives the screen back: 3840x2160 at a factor of 2 is laid out as 1920x1080
  // units.
  Vec2 size = screen / s;
  if (rt.sizeDelta() != size) rt.SetSizeDelta(size);
  if (rt.pivot() != Vec2{0.5f, 0.5f}) rt.SetPivot({0.5f, 0.5f});
  // Rectangle queries call this often: writing unchanged values would dirty the whole tree each time.
  auto place = [&t](Vec3 position, Quat rotation, Vec3 scale) {
    if (t.localScale() != scale) t.SetLocalScale(scale);
    // A quaternion and its negation are the same rotation, hence the absolute value of the dot
    // product.
    if (std::fabs(Dot(t.rotation(), rotation)) < 1 - 1e-6f) t.SetRotation(rotation);
    // The tolerance grows with the distance from the origin, as float rounding does.
    if (Distance(t.position(), position) > 1e-5f * std::max(1.f, position.Length())) t.SetPosition(position);
  };
  Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
  if (!cam) {
    // Without a camera one world unit is one pixel, which is why BuildDrawList can use world x and
    // y as screen coordinates.
    place({screen.x / 2, screen.y / 2, 0}, Quat::Identity(), {s, s, s});
    return;
  }
  // A plane `planeDistance` in front of the camera that exactly fills its view.
  Mat4 p = cam->projectionMatrix();
  float d = planeDistance;
  // In a projection matrix this entry is the inverse of the half height seen at distance 1, or of
  // the whole half height when orthographic. With a 60 degree view it is about 1.732, so at
  // distance 100 the half height is 57.7; on a screen 1080 high with s = 1, a canvas unit becomes
  // about 0.107 world units.
  float yScale = std::fabs(p.at(1, 1)) > 1e-9f ? p.at(1, 1) : 1.f;
  float halfHeight = cam->orthographic ? 1.f / yScale : d / yScale;
  float world = screen.y > 0 ? 2 * halfHeight / screen.y * s : 1;
  const Transform& ct = cam->transform();
  place(ct.position() + ct.forward() * d, ct.rotation(), {world, world, world});
}

namespace {
void LayoutBelow(Object& o, const Rect& rect) {
  for (Transform* child : o.transform().children()) {
    Object& c = child->object();
    if (!c.activeInHierarchy()) continue;
    RectTransform* r = RectOf(c);
    // The parent's rectangle must be final before its children are resolved against it. A child
    // without a RectTransform hands an empty rectangle down instead.
    if (r) LayoutBelow(c, r->ApplyLayout(&rect));
    else LayoutBelow(c, Rect{});
  }
}
}  // namespace

void Canvas::UpdateLayout() {
  // A nested canvas is not placed against the screen; its rectangle comes from its own layout.
  if (isRootCanvas()) PlaceRoot();
  RectTransform& rt = EnsureRect(object());
  rt.UpdateLayout();
  LayoutBelow(object(), rt.rect());
}

void Canvas::Collect(Object& o, float alpha, bool hittable, bool root,
                     const std::function<void(Graphic&, float, bool)>& visit) {
  if (!root && !o.activeInHierarchy()) return;
  // Groups are applied before any graphic is visited, so component order on the object does not
  // matter. Alpha and hittable are passed by value, which keeps a group's effect to its object and
  // those below. Under a parent at 0.5, a group of 0.5 gives 0.25, or 0.5 if it ignores parent
  // groups.
  for (auto& c : o.components()) {
    auto* g = dynamic_cast<CanvasGroup*>(c.get());
    if (!g || g->destroyed() || !g->enabled()) continue;
    if (g->ignoreParentGroups) {
      alpha = g->alpha;
      hittable = g->blocksRaycasts;
    } else {
      alpha *= g->alpha;
      hittable = hittable && g->blocksRaycasts;
    }
  }
  // Indexed, with the size read each time, because a visitor may add components and invalidate
  // iterators.
  for (std::size_t i = 0; i < o.components().size(); ++i)
    if (auto* g = dynamic_cast<Graphic*>(o.components()[i].get()); g && !g->destroyed() && g->enabled())
      visit(*g, alpha, hittable && g->raycastTarget);
  auto children = o.transform().children();  // a visitor may reparent
  for (Transform* child : children) Collect(child->object(), alpha, hittable, false, visit);
}

void Canvas::ForEachGraphic(const std::function<void(Graphic&, float, bool)>& visit) {
  if (!object().activeInHierarchy()) return;
  Collect(object(), 1.f, true, true, visit);
}

void Canvas::BuildDrawList(UiDrawList& out) {
  UpdateLayout();
  Camera* cam = eventCamera();
  if (renderMode == RenderMode::WorldSpace && !cam) return;  // nobody sees it
  // Commands before this index come from earlier canvases; they are neither merged into nor
  // dropped when this one is rebuilt.
  const std::size_t first = out.commands.size();
  UiMesh mesh;
  auto toScreen = [cam](Vec3 world) { return cam ? cam->WorldToScreenPoint(world).xy() : world.xy(); };
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::vector<std::pair<Font*, std::uint32_t>> fonts;  // atlases used, at their generation
    ForEachGraphic([&](Graphic& g, float alpha, bool) {
      Color mul = g.tint();
      mul.a *= alpha;
      if (mul.a * g.color.a <= 0) return;
      RectTransform& rt = g.rectTransform();
      const Mat4& m = g.transform().localToWorld();
      Vec2 origin = toScreen(m.MultiplyPoint3x4({0, 0, 0}));
      // Screen pixels covered by one local unit along x, measured through the full transform: 2 on
      // an overlay scaled by 2. The limits keep a collapsed or huge transform from reaching
      // PopulateMesh.
      float pixelScale = Clamp(Distance(toScreen(m.MultiplyPoint3x4({1, 0, 0})), origin), 0.01f, 64.f);
      mesh.Clear();
      g.PopulateMesh(mesh, rt.rect(), pixelScale);
      if (mesh.indices.empty()) return;
      if (auto* text = dynamic_cast<Text*>(&g)) {
        Font* f = text->font ? text->font.get() : Font::Default().get();
        // Only the first generation seen for a font is kept, so a later clearing of its atlas
        // shows up as a difference after the walk.
        if (std::none_of(fonts.begin(), fonts.end(), [f](auto& p) { return p.first == f; }))
          fonts.emplace_back(f, f->atlasGeneration());
      }
      TexturePtr tex = g.mainTexture();
      bool isText = g.isText();
      // Only the last command can be extended: joining an earlier one with the same texture would
      // draw this graphic beneath those added in between.
      if (out.commands.size() == first || out.commands.back().texture != tex || out.commands.back().isText != isText)
        out.commands.push_back({tex, {}, {}, isText});
      UiDrawCommand& cmd = out.commands.back();
      // Mesh indices count from 0, so they are shifted past the vertices already there: after a
      // first quad, 0, 1, 2 become 4, 5, 6.
      auto base = std::uint32_t(cmd.vertices.size());
      for (const UiMeshVertex& v : mesh.vertices)
        cmd.vertices.push_back({toScreen(m.MultiplyPoint3x4({v.position.x, v.position.y, 0})), v.uv, v.color * mul});
      for (std::uint32_t i : mesh.indices) cmd.indices.push_back(base + i);
    });
    // A glyph atlas that filled up and was cleared mid-build leaves stale
    // coordinates in what came before: build once more.
    bool stale = std::any_of(fonts.begin(), fonts.end(), [](auto& p) { return p.first->atlasGeneration() != p.second; });
    if (!stale) return;
    out.commands.resize(first);
  }
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
  std::vector<Canvas*> list;
  for (auto& ref : Canvases().enabled)
    if (Canvas* c = ref.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) list.push_back(c);
  auto key = [](Canvas* c) {
    bool overlay = c->eventCamera() == nullptr && c->renderMode != RenderMode::WorldSpace;
    int depth = overlay ? 0 : (c->eventCamera() ? c->eventCamera()->depth : 0);
    // Compared left to right: camera canvases come before overlays, which end up on top, then
    // camera depth and sortingOrder decide. The enable number settles ties, as std::sort does not
    // keep the order of equal elements.
    return std::make_tuple(overlay ? 1 : 0, depth, c->sortingOrder, c->enableOrder_);
  };
  std::sort(list.begin(), list.end(), [&](Canvas* a, Canvas* b) { return key(a) < key(b); });
  return list;
}

void Canvas::BuildAll(UiDrawList& out) {
  for (Canvas* c : RootCanvasesInDrawOrder()) c->BuildDrawList(out);
}

// Keys that are absent leave their fields as they were. An unknown renderMode throws before any
// field has changed.
void Canvas::Load(const Json& j) {
  if (auto it = j.find("renderMode"); it != j.end()) {
    if (*it == "ScreenSpaceOverlay" || *it == 0) renderMode = RenderMode::ScreenSpaceOverlay;
    else if (*it == "ScreenSpaceCamera" || *it == 1) renderMode = RenderMode::ScreenSpaceCamera;
    else if (*it == "WorldSpace" || *it == 2) renderMode = RenderMode::WorldSpace;
    else throw std::invalid_argument("renderMode: unknown value " + it->dump());
  }
  planeDistance = j.value("planeDistance", planeDistance);
  sortingOrder = j.value("sortingOrder", sortingOrder);
  if (auto it = j.find("scaleMode"); it != j.end())
    scaleMode = *it == "ConstantPixelSize" ? ScaleMode::ConstantPixelSize : ScaleMode::ScaleWithScreenSize;
  if (auto it = j.find("referenceResolution"); it != j.end()) from_json(*it, referenceResolution);
  matchWidthOrHeight = j.value("matchWidthOrHeight", matchWidthOrHeight);
  constantScaleFactor = j.value("scaleFactor", constantScaleFactor);
}

}  // namespace platform::ui
