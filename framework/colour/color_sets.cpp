/*
 * Turns a "Set" message into a checked list lookup and writes the chosen entry to the linked
 * target. Each Set tests its target before the index, so a missing target returns silently and
 * doesn't use up the one warning about a bad index.
 */
#include "framework/colour/color_sets.h"

#include "framework/colour/material_record.h"
#include "framework/colour/renderer_colors.h"
#include "framework/core/bound_event.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"

namespace tessaro::widgets {

bool ColorSetBase::OnMessage(std::string_view method, const std::any& argument) {
  if (method != "Set") return false;
  // The fallback of -1 is never a valid index, so it is reported by InList instead of selecting
  // the first entry.
  Set(MessageArgument::Integer(argument, -1));
  return true;
}

// A list of 3 accepts 0 to 2. The sign is tested before the conversion to an unsigned type.
bool ColorSetBase::InList(int index, std::size_t count) {
  if (index >= 0 && std::size_t(index) < count) return true;
  outside_(kWidgetsLog, "{} on \"{}\" has no entry {} (its list has {})", platform::TypeName(*this), name(), index,
           count);
  return false;
}

void ColorSet::Set(int index) {
  platform::MeshRenderer* r = target.Get(*this);
  if (!r || !HasMaterialElement(*r, targetMaterialElement) || !InList(index, colors.size())) return;
  SetMaterialColor(*r, targetMaterialElement, colors[std::size_t(index)]);
}

void ColorSet::Load(const platform::Json& j) {
  if (!j.is_object()) return;
  target.Load(j, "target");
  platform::record::ReadMember(j, "targetMaterialElement", targetMaterialElement);
  platform::record::ReadMember(j, "colors", colors);
}

void UiColorSet::Set(int index) {
  platform::ui::Graphic* g = target.Get(*this);
  if (!g || !InList(index, list.size())) return;
  g->color = list[std::size_t(index)];
}

void UiColorSet::Load(const platform::Json& j) {
  if (!j.is_object()) return;
  target.Load(j, "target");
  platform::record::ReadMember(j, "list", list);
}

void MaterialSet::Set(int index) {
  platform::MeshRenderer* r = target.Get(*this);
  if (!r || !HasMaterialElement(*r, targetMaterialElement) || !InList(index, materials.size())) return;
  SetMaterial(*r, targetMaterialElement, materials[std::size_t(index)]);
}

void MaterialSet::Load(const platform::Json& j) {
  if (!j.is_object()) return;
  target.Load(j, "target");
  platform::record::ReadMember(j, "targetMaterialElement", targetMaterialElement);
  std::vector<MaterialRecord> records;
  // Materials are built once here, in content order, so that Set's index matches the written list.
  // Without the key the present list is kept; an empty array clears it.
  platform::record::ReadMember(j, "materials", records);
  if (!j.contains("materials")) return;
  materials.clear();
  for (const MaterialRecord& m : records) materials.push_back(m.Build());
}

}  // namespace tessaro::widgets
