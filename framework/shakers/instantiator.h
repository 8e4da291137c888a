#pragma once
// Places a copy of a template at its own world position and rotation: a
// template path ("template", as the game's prefabs are named) or an object
// to copy ("original", a path like any link, or set by code). The copy goes
// under `parent`: by default the component's own parent, in content a path,
// or null for none. Without anything to copy it is reported once and makes
// nothing.
//
// In prefabs: { "type": "Instantiator", "instantiateOnStart": false,
//               "template": "Game/Prefabs/Gem", "parent": null }
// Content sends "InstantiateObject".
#include <any>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/child_link.h"
#include "framework/core/warn_once.h"
#include "platform/scene/component.h"

namespace tessaro::widgets {

class Instantiator : public platform::Component {
 public:
  bool instantiateOnStart = false;
  std::string templatePath;
  ChildLink<platform::Object> original{false};
  // Unset: the component's own parent; a link that finds nothing: no parent.
  std::optional<ChildLink<platform::Object>> parent;

  // The copy; none without anything to copy.
  platform::Object* InstantiateObject();

  void Start() override;
  bool OnMessage(std::string_view method, const std::any& argument) override;
  void Load(const platform::Json& j);

 private:
  WarnOnce nothingToCopy_;
};

}  // namespace tessaro::widgets
