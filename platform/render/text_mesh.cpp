/*
 * Lays text out with the UI font, turns the glyph quads into one local-space mesh and supplies the
 * material that draws it from the font atlas. GlyphMesh keeps its mesh and rebuilds it when the
 * inputs stored at the last build differ from the current ones.
 */
#include "platform/render/text_mesh.h"

#include <algorithm>

#include "platform/ui/text_layout.h"

namespace platform {

// The mesh and the built values keep their defaults, so a copy never shares a mesh with its
// source.
TextMesh::TextMesh(const TextMesh& o)
    : Component(o), text(o.text), color(o.color), fontSize(o.fontSize), characterSize(o.characterSize), anchor(o.anchor) {}

const Mesh& TextMesh::GlyphMesh() {
  auto font = ui::Font::Default();
  int size = std::clamp(fontSize, 4, 256);
  // The built size starts at -1 and the clamped size is at least 4, so the first call builds even
  // for empty text.
  if (builtText_ == text && builtSize_ == size && builtCharacterSize_ == characterSize && builtAnchor_ == anchor &&
      builtGeneration_ == font->atlasGeneration())
    return *mesh_;
  ui::TextSettings settings;
  settings.font = font;
  settings.fontSize = size;
  settings.wrap = false;
  settings.alignment = anchor == "left"    ? ui::TextAnchor::MiddleLeft
                       : anchor == "right" ? ui::TextAnchor::MiddleRight
                                           : ui::TextAnchor::MiddleCenter;
  // A zero-width rectangle at the origin: alignment places the text about it.
  float line = font->Metrics(size).lineHeight;
  ui::Rect rect{0, -line / 2, 0, line};
  ui::TextLayout layout = ui::LayoutText(text, settings, rect);
  // Rasterising may have reset the atlas; the generation read after layout is the one used.
  float scale = line > 0 ? characterSize / line : 0;
  Mesh& m = *mesh_;
  m.Clear();
  for (const ui::GlyphQuad& q : layout.quads) {
    auto base = std::uint32_t(m.positions.size());
    Vec2 lo = q.min * scale, hi = q.max * scale;
    m.positions.insert(m.positions.end(), {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}});
    // The lower corners take uvMax.y because texture rows run from the top.
    m.uvs.insert(m.uvs.end(), {{q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMin.x, q.uvMin.y}});
    m.normals.insert(m.normals.end(), 4, Vec3{0, 0, -1});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  builtText_ = text;
  builtSize_ = size;
  builtCharacterSize_ = characterSize;
  builtAnchor_ = anchor;
  builtGeneration_ = font->atlasGeneration();
  return m;
}

TexturePtr TextMesh::atlas() const { return ui::Font::Default()->atlas(); }

Material TextMesh::ResolvedMaterial() const {
  Material m;
  m.color = color;
  m.texture = atlas();
  m.lit = false;
  m.transparent = true;
  m.twoSided = true;
  m.coverageInRed = true;
  return m;
}

}  // namespace platform
