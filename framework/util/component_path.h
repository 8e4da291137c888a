#pragma once
// Components that prefabs name by where they sit, the way screens bind their
// members (framework/screens/layout_members.h): the name of an object on or
// below the owner's object, a path with "/" from it, or "." (or "") for the
// owner's own object.
//
//   { "type": "UiGemsPresenter", "text": "Label", "particleRenderer": "Icon/Fly" }
//
// What cannot be found is logged as a warning naming the owner, the field
// and why, and reads as none.
#include <string>
#include <string_view>

#include "framework/screens/layout_members.h"
#include "platform/scene/object.h"

namespace tessaro {

void ReportMissingPart(const platform::Component& owner, std::string_view field, std::string_view where,
                       std::string_view why);

// The T that `where` names from the owner's object, or none.
template <class T>
T* FindAtPath(const platform::Component& owner, std::string_view field, const std::string& where) {
  if (where.empty() || where == ".") return owner.GetComponent<T>();
  std::string error;
  platform::Object* o = LayoutMembers::Resolve(owner.object(), platform::Json(where), error);
  if (!o) {
    ReportMissingPart(owner, field, where, error);
    return nullptr;
  }
  T* found = o->GetComponent<T>();
  if (!found) ReportMissingPart(owner, field, where, "it has no such component");
  return found;
}

}  // namespace tessaro
