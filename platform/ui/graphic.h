#pragma once
// A graphic draws into its canvas: it fills a mesh in its rectangle's local
// coordinates, which the canvas turns into screen pixels and batches into the
// draw list. Graphics are hit by the pointer where their rectangle is, unless
// `raycastTarget` is off.
#include <cstdint>
#include <vector>

#include "platform/math/color.h"
#include "platform/records/json.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

struct UiMeshVertex {
  Vec2 position;  // local to the graphic's rectangle
  Vec2 uv;
  Color color;
};

struct UiMesh {
  std::vector<UiMeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  void Clear() { vertices.clear(); indices.clear(); }
  // Two triangles; corners bottom-left, top-left, top-right, bottom-right.
  void AddQuad(const UiMeshVertex (&corners)[4]);
  void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // Selectables tint their target graphic with their state's colour.
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }

  RectTransform& rectTransform() const;
  // Fills `mesh` for `rect`; `pixelScale` is screen pixels per local unit.
  virtual void PopulateMesh(UiMesh& mesh, const Rect& rect, float pixelScale);
  virtual TexturePtr mainTexture() const { return nullptr; }
  virtual bool isText() const { return false; }
  // Whether a local point counts as a hit.
  virtual bool HitTest(Vec2 local) const;

  void Awake() override { EnsureRect(object()); }
  void Load(const Json& j);

 private:
  Color tint_ = Color::White();
};

// A graphic whose mesh the code sets (particles, charts); vertices are local
// to the rectangle and tinted by `color`.
class MeshGraphic : public Graphic {
 public:
  UiMesh mesh;
  TexturePtr texture;
  void PopulateMesh(UiMesh& out, const Rect& rect, float pixelScale) override;
  TexturePtr mainTexture() const override { return texture; }
};

}  // namespace platform::ui
