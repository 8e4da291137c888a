/*
 * Computes UI rectangles from anchors, pivot and size, writes the resulting positions to the
 * transforms, and maps screen points onto the rectangles. Setters store their values and call
 * Apply, which places this one rectangle in its parent. Sizes are not cached: rect() works them
 * out up the parent chain on each call. World and screen queries go through GetWorldCorners, which
 * first runs UpdateLayout so that the transforms above are current too.
 */
#include "platform/ui/rect_transform.h"

#include <vector>

#include "platform/records/math_json.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_types.h"

namespace platform::ui {
namespace {
// Every program that lays out UI links this file, so the UI types are known to prefabs.
const bool kRectTransformTypesRegistered = (RegisterUiComponentTypes(), true);
}  // namespace

Vec3 RectTransform::anchoredPosition3D() const {
  return {anchoredPosition_.x, anchoredPosition_.y, transform().localPosition().z};
}

void RectTransform::SetAnchorMin(Vec2 v) { anchorMin_ = v; Apply(); }
void RectTransform::SetAnchorMax(Vec2 v) { anchorMax_ = v; Apply(); }
void RectTransform::SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min; anchorMax_ = max; Apply(); }
void RectTransform::SetPivot(Vec2 v) { pivot_ = v; Apply(); }
void RectTransform::SetSizeDelta(Vec2 v) { sizeDelta_ = v; Apply(); }
void RectTransform::SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; Apply(); }

// The depth lives in the transform alone, so it is written there; Apply then sets x and y and
// carries this z over.
void RectTransform::SetAnchoredPosition3D(Vec3 v) {
  anchoredPosition_ = v.xy();
  Vec3 p = transform().localPosition();
  transform().SetLocalPosition({p.x, p.y, v.z});
  Apply();
}

void RectTransform::SetLayout(Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 position, Vec2 sizeDelta) {
  anchorMin_ = aMin;
  anchorMax_ = aMax;
  pivot_ = pivot;
  anchoredPosition_ = position;
  sizeDelta_ = sizeDelta;
  Apply();
}

// Solves rect()'s size formula for sizeDelta: in a parent 400 wide with anchors 0.25 and 0.75, a
// size of 300 gives 300 - 400 * 0.5 = 100. Without a parent rectangle the delta is the size
// itself.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  if (axis != 0 && axis != 1) return;
  RectTransform* p = parentRect();
  Vec2 parentSize = p ? p->rect().size() : Vec2{};
  if (axis == 0) sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
  else sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
  Apply();
}

RectTransform* RectTransform::parentRect() const {
  Object* p = object().parent();
  return p ? RectOf(*p) : nullptr;
}

Rect RectTransform::rect() const {
  Vec2 size = sizeDelta_;
  if (RectTransform* p = parentRect()) {
    Vec2 ps = p->rect().size();
    size += Vec2{ps.x * (anchorMax_.x - anchorMin_.x), ps.y * (anchorMax_.y - anchorMin_.y)};
  } else if (Canvas* c = object().GetComponent<Canvas>(); c && c->isRootCanvas()) {
    // A root canvas takes its size from the screen, which may have changed.
    c->PlaceRoot();
    // Read again because PlaceRoot may have changed sizeDelta_ since the copy above.
    size = sizeDelta_;
  }
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// Example along x: a parent from -200 to 200 with anchors 0 and 0.5 gives an anchor box from -200
// to 0. Pivot 0.5 and anchored position 10 put the transform at -200 + 100 + 10 = -90, and a
// sizeDelta of -20 makes the width 180.
Rect RectTransform::ApplyLayout(const Rect* parent) const {
  if (!parent) {
    Vec2 s = sizeDelta_;
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
  }
  Vec2 lo = parent->min() + Scale(parent->size(), anchorMin_);
  Vec2 hi = parent->min() + Scale(parent->size(), anchorMax_);
  Vec2 box = hi - lo;
  Vec2 at = lo + Scale(box, pivot_) + anchoredPosition_;
  Transform& t = transform();
  Vec3 cur = t.localPosition();
  if (cur.x != at.x || cur.y != at.y) t.SetLocalPosition({at.x, at.y, cur.z});
  Vec2 size = box + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// Moves this rectangle only. Children anchored to its size keep their old positions until their
// own layout is applied.
void RectTransform::Apply() {
  if (!object().parent()) return;
  if (RectTransform* p = parentRect()) {
    Rect pr = p->rect();
    ApplyLayout(&pr);
  }
}

void RectTransform::UpdateLayout() const {
  // Top-down along the chain of rectangles above this one.
  std::vector<const RectTransform*> chain;
  for (const RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
  // The root has to be placed before the pass below, which reads its sizeDelta_ directly and hands
  // the size down.
  if (Canvas* c = chain.back()->object().GetComponent<Canvas>(); c && c->isRootCanvas()) c->PlaceRoot();
  Rect parent{};
  bool hasParent = false;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    parent = (*it)->ApplyLayout(hasParent ? &parent : nullptr);
    hasParent = true;
  }
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vec3{r.x, r.y, 0}, Vec3{r.x, r.y + r.height, 0}, Vec3{r.x + r.width, r.y + r.height, 0},
          Vec3{r.x + r.width, r.y, 0}};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  UpdateLayout();
  auto c = GetLocalCorners();
  const Mat4& m = transform().localToWorld();
  for (Vec3& v : c) v = m.MultiplyPoint3x4(v);
  return c;
}

bool RectTransform::ScreenPointToWorldPoint(Vec2 screen, const Camera* camera, Vec3& world) const {
  auto c = GetWorldCorners();
  // Relies on the corner order: 1 and 3 are the neighbours of corner 0, so these are two edges of
  // the rectangle.
  Vec3 normal = Cross(c[1] - c[0], c[3] - c[0]);
  if (normal.SqrLength() < 1e-12f) return false;  // a rectangle without area has no plane
  Vec3 origin, dir;
  if (camera) {
    Ray ray = camera->ScreenPointToRay(screen);
    origin = ray.origin;
    dir = ray.direction;
  } else {
    // Without a camera the ray runs straight along z, so an unrotated rectangle is met at the
    // screen point's own x and y whatever its depth.
    origin = {screen.x, screen.y, -1e5f};
    dir = {0, 0, 1};
  }
  float denom = Dot(normal, dir);
  if (std::fabs(denom) < 1e-9f) return false;
  // The normal is not unit length, but its length cancels in this division.
  float d = Dot(normal, c[0] - origin) / denom;
  if (camera && d < 0) return false;  // behind the camera
  world = origin + dir * d;
  return true;
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, const Camera* camera, Vec2& local) const {
  Vec3 world;
  if (!ScreenPointToWorldPoint(screen, camera, world)) return false;
  local = transform().InverseTransformPoint(world).xy();
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen, const Camera* camera) const {
  Vec2 local;
  return ScreenPointToLocalPoint(screen, camera, local) && rect().Contains(local);
}

// A missing key keeps the current value, and the layout is applied once, after all five are read.
void RectTransform::Load(const Json& j) {
  auto read = [&](const char* name, Vec2& v) {
    if (auto it = j.find(name); it != j.end()) from_json(*it, v);
  };
  read("anchorMin", anchorMin_);
  read("anchorMax", anchorMax_);
  read("pivot", pivot_);
  read("sizeDelta", sizeDelta_);
  read("anchoredPosition", anchoredPosition_);
  Apply();
}

void RectTransform::Save(Json& j) const {
  to_json(j["anchorMin"], anchorMin_);
  to_json(j["anchorMax"], anchorMax_);
  to_json(j["pivot"], pivot_);
  to_json(j["sizeDelta"], sizeDelta_);
  to_json(j["anchoredPosition"], anchoredPosition_);
}

RectTransform* RectOf(const Object& o) { return o.GetComponent<RectTransform>(); }

RectTransform& EnsureRect(Object& o) {
  if (RectTransform* r = RectOf(o)) return *r;
  return *o.AddComponent<RectTransform>();
}

}  // namespace platform::ui
