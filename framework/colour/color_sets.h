#pragma once
// Components that switch a colour or a material to the n-th entry of a list
// on request (a button's states, a team colour). An index outside the list
// is reported once and changes nothing.
//
//   ColorSet     a renderer's material colour   { "type": "ColorSet", "target": "", "targetMaterialElement": 0,
//                                                 "colors": ["#FF0000", [0, 1, 0, 1]] }
//   UiColorSet   a UI graphic's colour          { "type": "UiColorSet", "target": "", "list": [...] }
//   MaterialSet  a renderer's material          { "type": "MaterialSet", "target": "", "targetMaterialElement": 0,
//                                                 "materials": [ { "color": "#FFFFFF", "material": "unlit" } ] }
// Content sends "Set" with the index as its argument.
#include <any>
#include <string_view>
#include <vector>

#include "framework/core/child_link.h"
#include "framework/core/warn_once.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"

namespace tessaro::widgets {

class ColorSetBase : public platform::Component {
 public:
  virtual void Set(int index) = 0;
  bool OnMessage(std::string_view method, const std::any& argument) override;

 protected:
  // Whether `index` lies inside a list of `count`; reported once when not.
  bool InList(int index, std::size_t count);

 private:
  WarnOnce outside_;
};

class ColorSet : public ColorSetBase {
 public:
  ChildLink<platform::MeshRenderer> target;
  int targetMaterialElement = 0;
  std::vector<platform::Color> colors;

  void Set(int index) override;
  void Load(const platform::Json& j);
};

class UiColorSet : public ColorSetBase {
 public:
  ChildLink<platform::ui::Graphic> target;
  std::vector<platform::Color> list;

  void Set(int index) override;
  void Load(const platform::Json& j);
};

class MaterialSet : public ColorSetBase {
 public:
  ChildLink<platform::MeshRenderer> target;
  int targetMaterialElement = 0;
  std::vector<platform::MaterialPtr> materials;

  void Set(int index) override;
  void Load(const platform::Json& j);
};

}  // namespace tessaro::widgets
