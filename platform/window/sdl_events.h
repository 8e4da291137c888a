#pragma once
// SDL's events in the platform's terms: the mouse as pointer 0 (positions
// flipped to pixels from the bottom-left), each finger of a touch screen as
// a pointer of its own (1 and up, while it presses), Escape, Backspace and
// the Android back key as back, focus as pause and resume, closing as quit.
// The mouse events SDL makes up from touches are dropped: the fingers
// themselves come through.
#include "platform/math/vector.h"

union SDL_Event;

namespace platform {

class Engine;

// The window's size in SDL's coordinates (points) and in drawable pixels.
struct WindowMetrics {
  Vec2 points{360, 640};
  Vec2 pixels{360, 640};
};

enum class WindowChange { None, Resized, Closed };

// Feeds one event to the engine's input and lifecycle; says what happened to the window.
WindowChange TranslateSdlEvent(const SDL_Event& event, Engine& engine, const WindowMetrics& metrics);

}  // namespace platform
