#pragma once
// A localised 3D text mesh: shaped when the language is right-to-left, never
// wrapped or resized.
//
// In prefabs: { "type": "LocalTextMesh", "stringKey": "Road.Finish", "displayText": "" }
#include <string>

#include "framework/localization/local_text.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/handle.h"

namespace tessaro::localization {

class LocalTextMesh : public LocalText {
 public:
  platform::Ref<platform::TextMesh> displayText;

  LocalTextMesh() = default;
  LocalTextMesh(const LocalTextMesh& o) : LocalText(o), displayTextPath_(o.displayTextPath_) {}

  void Awake() override;
  void DisplayText() override;
  void UpdateRectSize() override {}
  void Load(const platform::Json& j);

 private:
  std::string displayTextPath_;
};

// Lets prefab files name "LocalTextUi" and "LocalTextMesh".
void RegisterLocalizationComponentTypes();

}  // namespace tessaro::localization
