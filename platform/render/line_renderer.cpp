/*
 * Edits a line's list of positions and fills the line from JSON; single-position calls are checked
 * against the count, while the calls on the whole list resize or replace it.
 */
#include "platform/render/line_renderer.h"

#include "platform/log/log.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"
#include "platform/resources/component_types.h"

namespace platform {
namespace {

const Logger kLineRendererLog{"LineRenderer"};

// Runs during static initialisation; the bool exists only so that the call has an initialiser to
// run from.
const bool kLineRendererRegistered = [] {
  ComponentTypes::Register<LineRenderer>("LineRenderer");
  return true;
}();

}  // namespace

LineRenderer::~LineRenderer() = default;

void LineRenderer::SetPositionCount(int count) { positions_.resize(count > 0 ? std::size_t(count) : 0); }

Vec3 LineRenderer::GetPosition(int index) const {
  // Catches a negative index before the cast to size_t below would turn it into a huge one.
  if (index < 0 || index >= positionCount()) {
    kLineRendererLog.Error("GetPosition({}) is outside the {} positions", index, positionCount());
    return {};
  }
  return positions_[std::size_t(index)];
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= positionCount()) {
    kLineRendererLog.Error("SetPosition({}) is outside the {} positions", index, positionCount());
    return;
  }
  positions_[std::size_t(index)] = position;
}

void LineRenderer::SetPositions(std::span<const Vec3> positions) {
  positions_.assign(positions.begin(), positions.end());
}

void LineRenderer::Load(const Json& j) {
  // Anything but an object leaves the line as it was.
  if (!j.is_object()) return;
  record::ReadMember(j, "positions", positions_);
  record::ReadMember(j, "loop", loop);
  record::ReadMember(j, "useWorldSpace", useWorldSpace);
  record::ReadMember(j, "startWidth", startWidth);
  record::ReadMember(j, "endWidth", endWidth);
  record::ReadMember(j, "startColor", startColor);
  record::ReadMember(j, "endColor", endColor);
}

}  // namespace platform
