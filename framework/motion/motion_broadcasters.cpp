#include "framework/motion/motion_broadcasters.h"

#include "framework/core/bound_event.h"
#include "framework/motion/auto_move.h"
#include "framework/motion/auto_move_on_path.h"
#include "framework/motion/auto_rotate.h"
#include "framework/motion/auto_scale.h"
#include "framework/motion/ui_auto_move.h"
#include "platform/records/record.h"

namespace tessaro::widgets {
namespace {

template <class Family>
void PlayFamily(const std::string& tag, bool reset) {
  if (tag.empty()) Family::PlayAll(reset);
  else Family::PlayAllByTag(tag, reset);
}

template <class Family>
void StopFamily(const std::string& tag) {
  if (tag.empty()) Family::StopAll();
  else Family::StopAllByTag(tag);
}

}  // namespace

bool MotionBroadcaster::OnMessage(std::string_view method, const std::any& argument) {
  if (method == "PlayAll") PlayAll(MessageArgument::Flag(argument, false));
  else if (method == "StopAll") StopAll();
  else return false;
  return true;
}

void MotionBroadcaster::Load(const platform::Json& j) {
  if (j.is_object()) platform::record::ReadMember(j, "targetTag", targetTag);
}

void AutoMoveBroadcaster::PlayAll(bool reset) {
  PlayFamily<AutoMoveBase::Family>(targetTag, reset);
  PlayFamily<UiAutoMove::Family>(targetTag, reset);
}
void AutoMoveBroadcaster::StopAll() {
  StopFamily<AutoMoveBase::Family>(targetTag);
  StopFamily<UiAutoMove::Family>(targetTag);
}

void AutoRotateBroadcaster::PlayAll(bool reset) { PlayFamily<AutoRotateBase::Family>(targetTag, reset); }
void AutoRotateBroadcaster::StopAll() { StopFamily<AutoRotateBase::Family>(targetTag); }

void AutoScaleBroadcaster::PlayAll(bool reset) { PlayFamily<AutoScaleBase::Family>(targetTag, reset); }
void AutoScaleBroadcaster::StopAll() { StopFamily<AutoScaleBase::Family>(targetTag); }

void AutoMoveOnPathBroadcaster::PlayAll(bool reset) { PlayFamily<AutoMoveOnPath>(targetTag, reset); }
void AutoMoveOnPathBroadcaster::StopAll() { StopFamily<AutoMoveOnPath>(targetTag); }

}  // namespace tessaro::widgets
