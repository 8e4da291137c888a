#pragma once
// The immediate-mode overlay: what code draws straight onto the screen, above
// the scene and every canvas, rebuilt each frame. Each render step clears it
// and raises OnDraw (headless too, so a run never depends on drawing);
// handlers queue rectangles, which the renderer draws after the UI.
//
//   token = platform::overlay::OnDraw().Subscribe([] {
//     platform::overlay::DrawTexture({0, h - 40, w, 40}, bar);   // a bar at the bottom
//   });
#include "platform/events/event.h"
#include "platform/math/color.h"
#include "platform/render/texture.h"
#include "platform/render/ui_draw.h"

namespace platform::overlay {

// Screen pixels from the top-left corner, y growing downwards, as overlay
// code measures; the draw list holds them in the UI's bottom-left pixels.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
};

Event<>& OnDraw();
// `texture` stretched over `rect` (none: white), tinted.
void DrawTexture(const Rect& rect, TexturePtr texture, Color tint = Color::White());
// Clears the last frame's draws and raises OnDraw; the render step calls it.
void Build();
// What was queued since the last Build.
const UiDrawList& Draws();

}  // namespace platform::overlay
