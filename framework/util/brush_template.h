#pragma once
// A marker without fields or behaviour: any template object may carry it, so
// that authoring tools can tell the objects meant to be painted into a scene.
#include "platform/scene/component.h"

namespace tessaro {

class BrushTemplate : public platform::Component {};

}  // namespace tessaro
