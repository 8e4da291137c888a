#pragma once
// SDL's events in the platform's terms: the mouse as the one touch pointer
// (positions flipped to pixels from the bottom-left), Escape, Backspace and
// the Android back key as back, focus as pause and resume, closing as quit.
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
