/*
 * Sends each access through one element check: reading an element other than 0 gives white and
 * writing to it does nothing. For element 0 a shared material, when set, takes precedence over the
 * renderer's own colour field.
 */
#include "framework/colour/renderer_colors.h"

namespace tessaro {

int MaterialCount(const platform::MeshRenderer&) { return 1; }

bool HasMaterialElement(const platform::MeshRenderer& renderer, int element) {
  return element >= 0 && element < MaterialCount(renderer);
}

platform::Color GetMaterialColor(const platform::MeshRenderer& renderer, int element) {
  if (!HasMaterialElement(renderer, element)) return platform::Color::White();
  return renderer.sharedMaterial ? renderer.sharedMaterial->color : renderer.color;
}

void SetMaterialColor(platform::MeshRenderer& renderer, int element, platform::Color color) {
  if (!HasMaterialElement(renderer, element)) return;
  if (!renderer.sharedMaterial) {
    renderer.color = color;
    return;
  }
  // Held elsewhere too (a material list, another renderer): this renderer takes its own copy.
  if (renderer.sharedMaterial.use_count() > 1)
    renderer.sharedMaterial = std::make_shared<platform::Material>(*renderer.sharedMaterial);
  renderer.sharedMaterial->color = color;
}

void SetMaterial(platform::MeshRenderer& renderer, int element, platform::MaterialPtr material) {
  // A null material is accepted: GetMaterialColor and SetMaterialColor then fall back to
  // renderer.color.
  if (HasMaterialElement(renderer, element)) renderer.sharedMaterial = std::move(material);
}

}  // namespace tessaro
