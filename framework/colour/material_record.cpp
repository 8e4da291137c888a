/*
 * Builds a separate material on each call, so changing one result leaves the others alone.
 */
#include "framework/colour/material_record.h"

#include <set>

#include "framework/core/warn_once.h"

namespace tessaro {

platform::MaterialPtr MaterialRecord::Build() const {
  auto m = std::make_shared<platform::Material>();
  m->color = color;
  if (!texture.empty()) m->texture = platform::CachedTexture(texture);
  static std::set<std::string> warned;
  // The name is inserted only after the look fails to apply, giving one warning per name across
  // all records.
  if (!material.empty() && !platform::ApplyNamedMaterial(material, *m) && warned.insert(material).second)
    kWidgetsLog.Warning("unknown material \"{}\"; using the plain one", material);
  return m;
}

}  // namespace tessaro
