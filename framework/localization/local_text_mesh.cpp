/*
 * Displays a label on a 3D text mesh and registers both label types under their prefab names. Load
 * stores the mesh's path, Awake resolves it, and DisplayText does nothing until a mesh is found.
 */
#include "framework/localization/local_text_mesh.h"

#include "framework/localization/local_kit.h"
#include "framework/localization/local_text_ui.h"
#include "framework/text/persian_text_ui.h"
#include "framework/util/component_path.h"
#include "framework/util/text_ex.h"
#include "platform/records/record.h"
#include "platform/resources/component_types.h"

namespace tessaro::localization {

void LocalTextMesh::Awake() {
  // A mesh assigned beforehand is kept.
  if (!displayText) displayText = FindAtPath<platform::TextMesh>(*this, "displayText", displayTextPath_);
  LocalText::Awake();
}

void LocalTextMesh::DisplayText() {
  platform::TextMesh* mesh = displayText.get();
  if (!mesh) return;
  if (autoRtl) TextEx::FitAlignment(mesh, LocalKit::IsRtl());
  std::string text = FormattedText();
  // Shaping follows formatting, so the arguments are shaped together with the text around them.
  if (LocalKit::IsRtl()) text = PersianTextUI::ShapeText(text, true);
  mesh->text = std::move(text);
  // The mesh needs no resize, so the component stays as it is.
}

// Keeps only the path here; the lookup waits for Awake.
void LocalTextMesh::Load(const platform::Json& j) {
  LocalText::Load(j);
  platform::record::ReadMember(j, "displayText", displayTextPath_);
}

void RegisterLocalizationComponentTypes() {
  platform::ComponentTypes::Register<LocalTextUi>("LocalTextUi");
  platform::ComponentTypes::Register<LocalTextMesh>("LocalTextMesh");
}

}  // namespace tessaro::localization
