#include "framework/motion/old_auto_rotate.h"

#include "framework/core/enum_field.h"
#include "framework/motion/auto_rotate.h"
#include "platform/app/engine.h"
#include "platform/records/math_json.h"

namespace tessaro {

void OldAutoRotateBase::Turn() {
  widgets::RotateIn(transform(), rotation * platform::CurrentEngine().time().deltaTime(), space);
}

void OldAutoRotateBase::Load(const platform::Json& j) {
  if (!j.is_object()) return;
  ReadSpace(j, "space", space);
  platform::record::ReadMember(j, "rotation", rotation);
}

}  // namespace tessaro
