/*
 * Works out the opacity, hit and interaction settings an object inherits by walking from it up
 * through its parents. Nothing is cached, so a changed group shows in the next query.
 */
#include "platform/ui/canvas_group.h"

#include "platform/scene/object.h"

namespace platform::ui {

void CanvasGroup::Load(const Json& j) {
  alpha = j.value("alpha", alpha);
  interactable = j.value("interactable", interactable);
  blocksRaycasts = j.value("blocksRaycasts", blocksRaycasts);
  ignoreParentGroups = j.value("ignoreParentGroups", ignoreParentGroups);
}

namespace {
// The visitor returns false to stop early. A group that ignores its parents is itself still
// visited: two nested groups of alpha 0.5 give 0.25, but 0.5 if the nearer one ignores its
// parents.
template <class F>
void EachGroup(const Object& o, F f) {
  // Walks the component lists directly: this runs for every control every frame.
  for (const Object* at = &o; at; at = at->parent())
    for (auto& c : at->components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (!g || g->destroyed() || !g->enabled()) continue;
      if (!f(*g) || g->ignoreParentGroups) return;
    }
}
}  // namespace

float CanvasGroup::AlphaOf(const Object& o) {
  float a = 1;
  EachGroup(o, [&](CanvasGroup& g) { a *= g.alpha; return true; });
  return a;
}

bool CanvasGroup::AllowsRaycasts(const Object& o) {
  bool ok = true;
  EachGroup(o, [&](CanvasGroup& g) { ok = g.blocksRaycasts; return ok; });
  return ok;
}

bool CanvasGroup::AllowsInteraction(const Object& o) {
  bool ok = true;
  EachGroup(o, [&](CanvasGroup& g) { ok = g.interactable; return ok; });
  return ok;
}

}  // namespace platform::ui
