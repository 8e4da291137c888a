/*
 * Thin setters over a RectTransform, where axis 0 is the width and 1 the height, plus preset code
 * that turns an enum's number into anchors by arithmetic. The order of AnchorPreset's values is
 * therefore part of the logic.
 */
#include "framework/util/ui_anchors.h"

#include "platform/scene/object.h"

namespace tessaro::RectTransformEx {

using platform::Vec2;
using platform::Vec3;
using platform::ui::RectTransform;

RectTransform* AsRectTransform(platform::Transform& t) { return platform::ui::RectOf(t.object()); }

Vec3 GetAnchordPosition(const RectTransform& r) { return r.anchoredPosition3D(); }
void SetAnchordPosition(RectTransform& r, Vec3 p) { r.SetAnchoredPosition3D(p); }
void SetAnchordPositionY(RectTransform& r, float y) { r.SetAnchoredPosition({r.anchoredPosition().x, y}); }
void SetAnchordWidth(RectTransform& r, float w) { r.SetSizeWithCurrentAnchors(0, w); }
void SetAnchordHeight(RectTransform& r, float h) { r.SetSizeWithCurrentAnchors(1, h); }
void SetAnchordSize(RectTransform& r, Vec2 s) {
  r.SetSizeWithCurrentAnchors(0, s.x);
  r.SetSizeWithCurrentAnchors(1, s.y);
}

void SetAnchorPreset(RectTransform& r, AnchorPreset preset, bool setPivot) {
  int p = int(preset);
  Vec2 lo, hi;
  if (p < 9) {
    // Point presets run row by row from the top: MiddleRight is 5, so x = (5 % 3) / 2 = 1 and y =
    // 1 - (5 / 3) / 2 = 0.5.
    float x = float(p % 3) / 2.f, y = 1.f - float(p / 3) / 2.f;
    lo = hi = {x, y};
  } else if (p < 12) {  // stretched across: top, middle, bottom
    float y = 1.f - float(p - 9) / 2.f;
    lo = {0, y};
    hi = {1, y};
  } else if (p < 15) {  // stretched up: left, centre, right
    float x = float(p - 12) / 2.f;
    lo = {x, 0};
    hi = {x, 1};
  } else {
    lo = {0, 0};
    hi = {1, 1};
  }
  Vec2 size = r.rect().size();
  r.SetAnchors(lo, hi);
  // A stretched axis has no single anchor, so its pivot goes to the middle: StretchTop gives (0.5,
  // 1).
  if (setPivot) r.SetPivot({lo.x == hi.x ? lo.x : 0.5f, lo.y == hi.y ? lo.y : 0.5f});
  // Keep the size it had on screen.
  r.SetSizeWithCurrentAnchors(0, size.x);
  r.SetSizeWithCurrentAnchors(1, size.y);
}

}  // namespace tessaro::RectTransformEx
