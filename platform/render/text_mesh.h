#pragma once
// Text in the 3D scene, in the object's x-y plane, read from a camera in
// front of it (on its -z side). Glyphs come from the UI's font atlas.
#include <string>

#include "platform/math/matrix.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace platform {

class TextMesh : public Component {
 public:
  std::string text;
  Color color = Color::White();
  int fontSize = 48;            // pixels the glyphs are rasterised at
  float characterSize = 1;      // world height of one line
  std::string anchor = "center";  // "left", "center" or "right", vertically centred

  TextMesh() = default;
  TextMesh(const TextMesh& o);

  // The glyph quads in local space (rebuilt when the text, size or atlas
  // changes) and the atlas they read; its red channel is the coverage.
  const Mesh& GlyphMesh();
  TexturePtr atlas() const;
  Material ResolvedMaterial() const;

  BRISK_RECORD(TextMesh, text, color, fontSize, characterSize, anchor)

 private:
  std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
  std::string builtText_, builtAnchor_;
  int builtSize_ = -1;
  float builtCharacterSize_ = -1;
  std::uint32_t builtGeneration_ = 0;
};

}  // namespace platform
