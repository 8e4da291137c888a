#pragma once
// What the UI hands the renderer each frame: quads and custom meshes in draw
// order, in canvas pixels from the bottom-left corner of the screen.
#include <cstdint>
#include <vector>

#include "platform/math/vector.h"
#include "platform/render/texture.h"

namespace platform {

struct UiVertex {
  Vec2 position;  // screen pixels, bottom-left origin
  Vec2 uv;        // texture coordinates, (0,0) top-left of the texture
  Color color;
};

struct UiDrawCommand {
  TexturePtr texture;  // none: white
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles
  bool isText = false;                 // alpha-only glyph atlas in the red channel
};

struct UiDrawList {
  std::vector<UiDrawCommand> commands;
  void Clear() { commands.clear(); }
};

}  // namespace platform
