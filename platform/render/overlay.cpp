/*
 * Queues screen rectangles into a draw list held per engine. Build empties the list and raises
 * OnDraw, whose handlers call DrawTexture, and Draws then exposes the result until the next Build.
 */
#include "platform/render/overlay.h"

#include "platform/app/engine.h"
#include "platform/app/per_engine.h"

namespace platform::overlay {
namespace {

struct OverlayTag {};
UiDrawList& List() { return PerEngine<UiDrawList, OverlayTag>(); }

}  // namespace

Event<>& OnDraw() {
  static Event<> event{"Overlay.OnDraw"};
  // The static initialiser registers the reset hook once, however often OnDraw is called.
  static const bool resets = [] {
    OnEngineReset([] { event.Clear(); });
    return true;
  }();
  (void)resets;
  return event;
}

void DrawTexture(const Rect& rect, TexturePtr texture, Color tint) {
  if (!(rect.width > 0) || !(rect.height > 0)) return;
  const float screenHeight = HasEngine() ? CurrentEngine().input().screenSize().y : 0;
  // Flips y: on a screen 600 pixels high, y 0 and height 40 give bottom 560 and top 600.
  const float bottom = screenHeight - rect.y - rect.height, top = screenHeight - rect.y;
  const float left = rect.x, right = rect.x + rect.width;
  UiDrawCommand cmd;
  cmd.texture = std::move(texture);
  cmd.vertices = {{{left, bottom}, {0, 1}, tint},
                  {{right, bottom}, {1, 1}, tint},
                  {{right, top}, {1, 0}, tint},
                  {{left, top}, {0, 0}, tint}};
  cmd.indices = {0, 1, 2, 0, 2, 3};
  List().commands.push_back(std::move(cmd));
}

void Build() {
  List().Clear();
  OnDraw().Raise();
}

const UiDrawList& Draws() { return List(); }

}  // namespace platform::overlay
