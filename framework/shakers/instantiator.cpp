/*
 * Copies an object or a template and gives the copy this component's position and rotation. Start
 * and the message from content both go through InstantiateObject, which settles the parent, then
 * the source, then the pose.
 */
#include "framework/shakers/instantiator.h"

#include "platform/records/record.h"
#include "platform/resources/templates.h"

namespace tessaro::widgets {

void Instantiator::Start() {
  if (instantiateOnStart) InstantiateObject();
}

platform::Object* Instantiator::InstantiateObject() {
  platform::Transform* under = nullptr;
  if (!parent) under = transform().parent();
  else if (platform::Object* p = parent->Get(*this)) under = &p->transform();
  platform::Object* copy = nullptr;
  // `original` wins when both are given; the template path is tried only if that link finds no
  // object.
  if (platform::Object* source = original.Get(*this)) copy = platform::CloneObject(*source, under);
  else if (!templatePath.empty()) copy = platform::Templates::Instantiate(templatePath, under);
  else nothingToCopy_(kWidgetsLog, "Instantiator on \"{}\" has no template to copy", name());
  if (!copy) return nullptr;
  // The pose is set after parenting and in world space, so the parent's own placement doesn't
  // shift the copy. Scale is left alone.
  copy->transform().SetPosition(transform().position());
  copy->transform().SetRotation(transform().rotation());
  return copy;
}

bool Instantiator::OnMessage(std::string_view method, const std::any&) {
  if (method != "InstantiateObject") return false;
  InstantiateObject();
  return true;
}

void Instantiator::Load(const platform::Json& j) {
  if (!j.is_object()) return;
  platform::record::ReadMember(j, "instantiateOnStart", instantiateOnStart);
  platform::record::ReadMember(j, "template", templatePath);
  original.Load(j, "original");
  if (auto it = j.find("parent"); it != j.end()) {
    if (it->is_null()) {
      // An explicit null must differ from a missing member: it stores a link made with false,
      // while a missing one leaves `parent` unset and so selects the component's own parent.
      parent.emplace(false);
    } else {
      ChildLink<platform::Object> link;
      link.Load(j, "parent");
      parent = link;
    }
  }
}

}  // namespace tessaro::widgets
