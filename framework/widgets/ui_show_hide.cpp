/*
 * Runs show and hide transitions from Update. Show and Hide only set the flag, the delay and one
 * pending step; when the delay runs out, ShowStep or HideStep sets both end states, and ApplyState
 * blends current into destination until the timer reaches 1. Awake records the resting layout that
 * shows return to, so it has to come before them. The static calls find their elements through a
 * shared list kept by OnEnable and OnDisable.
 */
#include "framework/widgets/ui_show_hide.h"

#include <algorithm>

#include "framework/animation/animation_target.h"
#include "platform/app/engine.h"
#include "platform/scene/object.h"
#include "platform/ui/rect_transform.h"

namespace tessaro {
namespace {

std::vector<platform::Ref<UiShowHide>>& Registered() {
  static std::vector<platform::Ref<UiShowHide>> list;
  static bool hooked = [] {
    platform::OnEngineReset([] { Registered().clear(); });
    return true;
  }();
  (void)hooked;
  return list;
}

// Delays run out on the frame their time has passed, despite float steps.
constexpr float kDelayEpsilon = 1e-5f;

}  // namespace

std::vector<UiShowHide*> UiShowHide::all() {
  std::vector<UiShowHide*> out;
  for (auto& r : Registered())
    if (UiShowHide* s = r.get()) out.push_back(s);
  return out;
}

// A preset overwrites all but the delay, which is summed in the result and not stored: 0.1 here
// and 0.2 in the preset give 0.3 on every call, where storing it would add up.
float UiShowHide::Resolve(int id, Config& config) {
  const UiShowHideConfig::State* preset = UiShowHideConfig::GetStateById(id, nullptr);
  if (!preset) return config.delay;
  config.curve = preset->curve;
  config.direction = preset->direction;
  config.scale = preset->scale;
  config.alpha = preset->alpha;
  return config.delay + preset->delay;
}

UiShowHide::State UiShowHide::Captured() const {
  State s;
  s.alpha = canvasGroup ? canvasGroup->alpha : 1.f;
  if (auto* r = platform::ui::RectOf(object())) s.position = {r->anchoredPosition().x, r->anchoredPosition().y, 0};
  else s.position = {transform().localPosition().x, transform().localPosition().y, 0};
  s.scale = transform().localScale();
  return s;
}

// Shows start against the direction (-1) and hides end along it (+1): with (0, 1, 0) the element
// enters from y - 600 and leaves to y + 600.
UiShowHide::State UiShowHide::Hidden(const Config& c, float sign) const {
  return {c.alpha, initiate.position + c.direction * (kTravel * sign), c.scale};
}

void UiShowHide::Awake() {
  // The group is required; one is added when the object lacks it.
  auto* group = GetComponent<platform::ui::CanvasGroup>();
  if (!group) group = object().AddComponent<platform::ui::CanvasGroup>();
  canvasGroup = group;
  if (!animator) animator = FindAnimationTarget(*this, animatorPath);
  Resolve(startConfigId, startConfig);
  // Captured before ApplyState moves the element; afterwards the hidden layout would be taken for
  // the resting one.
  initiate = current = Captured();
  destination = Hidden(startConfig, -1);
  group->blocksRaycasts = false;
  curve = startConfig.curve;
  // A finished timer reads the curve at its end, so ApplyState places the element at once and
  // Update starts no transition.
  timer = 1;
  ApplyState();
}

void UiShowHide::OnEnable() {
  auto& list = Registered();
  // Drops dead entries and this element's earlier one, so it is listed once, at the end.
  std::erase_if(list, [this](auto& r) { return !r || r.get() == this; });
  list.push_back(this);
}

void UiShowHide::OnDisable() {
  std::erase_if(Registered(), [this](auto& r) { return !r || r.get() == this; });
}

void UiShowHide::OnDestroy() { OnDisable(); }

void UiShowHide::Start() {
  if (autoShow == AutoShow::ThisAndChildren) ShowAll(transform());
  else if (autoShow == AutoShow::This) Show();
}

void UiShowHide::Show() {
  if (isShowing) return;
  isShowing = true;
  delayTime = Resolve(startConfigId, startConfig);
  // There is one pending step, so this replaces a hide still waiting out its delay.
  pending_ = Pending::Show;
}

float UiShowHide::Hide() {
  if (!isShowing) return 0;
  isShowing = false;
  delayTime = Resolve(hideConfigId, hideConfig);
  // A show still running must not switch the animator back on when it ends.
  enableAnimatorAtEnd_ = false;
  if (auto* a = animator.get()) a->SetEnabled(false);
  // Clicks stop at once, even though the movement waits for the delay.
  if (canvasGroup) canvasGroup->blocksRaycasts = false;
  pending_ = Pending::Hide;
  return delayTime + 0.5f;
}

void UiShowHide::ShowStep() {
  if (canvasGroup) canvasGroup->blocksRaycasts = true;
  current = Hidden(startConfig, -1);
  destination = initiate;
  timer = 0;
  curve = startConfig.curve;
  enableAnimatorAtEnd_ = true;
}

void UiShowHide::HideStep() {
  // Starts from the present layout, so a hide that interrupts a show goes on from there without a
  // jump.
  current = Captured();
  destination = Hidden(hideConfig, +1);
  timer = 0;
  curve = hideConfig.curve;
  enableAnimatorAtEnd_ = false;
}

void UiShowHide::ApplyState() {
  float p = curve.Evaluate(platform::Clamp01(timer));
  // Unclamped, so a curve may overshoot: at 1.1 a move from 0 to 100 reaches 110.
  platform::Vec3 pos = platform::LerpUnclamped(current.position, destination.position, p);
  if (auto* r = platform::ui::RectOf(object())) {
    r->SetAnchoredPosition(pos.xy());
  } else {
    // State keeps z at 0, so the object's own z is put back.
    platform::Vec3 lp = transform().localPosition();
    transform().SetLocalPosition({pos.x, pos.y, lp.z});
  }
  transform().SetLocalScale(platform::LerpUnclamped(current.scale, destination.scale, p));
  if (canvasGroup) canvasGroup->alpha = platform::Lerp(current.alpha, destination.alpha, p);
}

void UiShowHide::Update() {
  float dt = platform::CurrentEngine().time().unscaledDeltaTime();
  // The running transition advances before the delay is checked, so a step begun below first moves
  // on the next frame, and an older transition keeps running during the delay.
  if (timer < 1) {
    timer += dt;
    ApplyState();
    if (timer >= 1 && enableAnimatorAtEnd_) {
      enableAnimatorAtEnd_ = false;
      if (auto* a = animator.get()) a->SetEnabled(true);
    }
  }
  if (pending_ != Pending::None) {
    delayTime -= dt;
    if (delayTime <= kDelayEpsilon) {
      Pending step = pending_;
      pending_ = Pending::None;
      if (step == Pending::Show) ShowStep();
      else HideStep();
    }
  }
}

bool UiShowHide::Visible() const { return isShowing; }

void UiShowHide::SetVisible(bool visible) {
  if (visible) Show();
  else Hide();
}

void UiShowHide::ShowAll(platform::Transform& parent) {
  for (UiShowHide* s : all())
    if (s->transform().IsChildOf(&parent)) s->Show();
}

float UiShowHide::HideAll(platform::Transform& parent) {
  float longest = 0;
  // Elements not showing add 0; delays of 0.1 and 0.3 give 0.8.
  for (UiShowHide* s : all())
    if (s->transform().IsChildOf(&parent)) longest = std::max(longest, s->Hide());
  return longest;
}

void UiShowHide::SetVisible(platform::Transform& parent, bool visible) {
  if (visible) ShowAll(parent);
  else HideAll(parent);
}

void UiShowHide::Load(const platform::Json& j) {
  // Absent keys keep their present values; autoShow takes a name or its number, and other values
  // turn it off.
  if (auto it = j.find("autoShow"); it != j.end()) {
    if (*it == "This" || *it == 1) autoShow = AutoShow::This;
    else if (*it == "ThisAndChildren" || *it == 2) autoShow = AutoShow::ThisAndChildren;
    else autoShow = AutoShow::Off;
  }
  startConfigId = j.value("startConfigId", startConfigId);
  hideConfigId = j.value("hideConfigId", hideConfigId);
  if (auto it = j.find("startConfig"); it != j.end()) it->get_to(startConfig);
  if (auto it = j.find("hideConfig"); it != j.end()) it->get_to(hideConfig);
  if (auto it = j.find("animator"); it != j.end() && it->is_string()) animatorPath = it->get<std::string>();
}

}  // namespace tessaro
