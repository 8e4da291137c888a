/*
 * Shows a resource amount as text and plays a gain as particles, with the number stepping up as
 * each one dies. Enabled presenters of a kind sit in a shared list; AddToAll starts a routine on
 * each active one, which sends particles from a UI rectangle or a world object into the particle
 * renderer. That renderer's two events then drive the text, the shake, the sounds and the final
 * exact value. The amount itself is only read here, through Value(), and it caps the count, so it
 * has to include a gain before the particles land.
 */
#include "framework/counters/ui_resource_presenter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "framework/audio/audio_manager.h"
#include "framework/util/component_path.h"
#include "framework/util/ui_projection.h"
#include "platform/app/engine.h"
#include "platform/records/enum_json.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/tasks/waits.h"

namespace tessaro {

using platform::Vec2;
using platform::Vec3;
namespace ui = platform::ui;

void from_json(const platform::Json& j, SourceType& s) {
  s = platform::EnumFromJson<SourceType>(j, {"Profile", "PlayingTotal", "PlayingGrabbed", "PlayingAvailable"});
}

std::string FormatResourceNumber(float value) {
  // Infinities show as the limits of a 32-bit integer; NaN fails both comparisons and shows as
  // "0".
  if (!std::isfinite(value)) return value > 0 ? "2147483647" : (value < 0 ? "-2147483648" : "0");
  // nearbyint rounds halves to even in the default rounding mode.
  const double n = std::nearbyint(double(value));
  // Just inside the range of long long: converting a larger double would be undefined. For the
  // rounding above, 2.5 gives "2" and 3.5 gives "4".
  const double limit = 9.0e18;
  return std::to_string(static_cast<long long>(std::clamp(n, -limit, limit)));
}

namespace {

// The camera that shows a rectangle's canvas on the screen; none for an overlay.
const platform::Camera* CameraOf(const platform::Object& o) {
  auto* canvas = o.GetComponentInParent<ui::Canvas>(true);
  return canvas ? canvas->rootCanvas()->eventCamera() : nullptr;
}

// The start rectangle's centre and half size in the renderer's local space,
// through the screen, so rectangles in other canvases, scaled or turned, land
// where they are seen.
bool StartArea(const ui::RectTransform& start, const ui::RectTransform& renderer, Vec2& centre, Vec2& half) {
  const platform::Camera* from = CameraOf(start.object());
  const platform::Camera* to = CameraOf(renderer.object());
  const auto corners = start.GetWorldCorners();
  // Inverted limits, so the first corner sets both.
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const Vec3& corner : corners) {
    // Without a camera the canvas is an overlay, whose world x and y are already screen
    // coordinates.
    const Vec2 screen = from ? from->WorldToScreenPoint(corner).xy() : corner.xy();
    Vec2 local;
    // On failure centre and half keep their earlier values, so the caller goes on with the last
    // area that worked.
    if (!renderer.ScreenPointToLocalPoint(screen, to, local)) return false;
    lo = {std::min(lo.x, local.x), std::min(lo.y, local.y)};
    hi = {std::max(hi.x, local.x), std::max(hi.y, local.y)};
  }
  // Corners reaching from x = 10 to x = 50 give a centre of 30 and a half size of 20.
  centre = (lo + hi) * 0.5f;
  half = (hi - lo) * 0.5f;
  return true;
}

// Half the world-space size of what draws the object, or (1, 1, 1) when nothing does.
Vec3 HalfExtents(const platform::Object& o) {
  const auto* r = o.GetComponentInChildren<platform::MeshRenderer>(true);
  if (!r) return {1, 1, 1};
  const platform::MeshPtr mesh = r->ResolvedMesh();
  if (!mesh || mesh->positions.empty()) return {1, 1, 1};
  // Each vertex is placed in the world before measuring, so the size takes in scale and rotation
  // and lies along the world axes.
  const platform::Mat4 toWorld = r->MeshToWorld();
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (const Vec3& p : mesh->positions) {
    const Vec3 w = toWorld.MultiplyPoint3x4(p);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
  }
  return (hi - lo) * 0.5f;
}

}  // namespace

// Copies the settings and the paths, but not the resolved text, icon and renderer, the
// subscriptions or the value shown. A clone thus finds its own parts in Awake and does not hold
// tokens that belong to the original.
ResourcePresenter::ResourcePresenter(const ResourcePresenter& o)
    : Component(o), source(o.source), textShakeRange(o.textShakeRange), iconShakeRange(o.iconShakeRange),
      startLifetime(o.startLifetime), startSpeed(o.startSpeed), maxParticles(o.maxParticles),
      rateOverTime(o.rateOverTime), burst(o.burst), emitFrom(o.emitFrom), particleSound(o.particleSound),
      finishedSound(o.finishedSound), textPath_(o.textPath_), iconPath_(o.iconPath_), rendererPath_(o.rendererPath_) {}

void ResourcePresenter::Awake() {
  // A reference already set by code wins over the path from content.
  if (!text && !textPath_.empty()) text = FindAtPath<ui::Text>(*this, "text", textPath_);
  if (!icon && !iconPath_.empty()) icon = FindAtPath<ui::Image>(*this, "icon", iconPath_);
  if (!particleRenderer && !rendererPath_.empty())
    particleRenderer = FindAtPath<UiParticleRenderer>(*this, "particleRenderer", rendererPath_);
}

void ResourcePresenter::Start() { canvas = GetComponentInParent<ui::Canvas>(true); }

void ResourcePresenter::OnEnable() {
  auto& list = Kind().all;
  // Removing this presenter before adding it keeps it in the list once; dead entries go at the
  // same time.
  std::erase_if(list, [this](auto& r) { return !r || r.get() == this; });
  list.push_back(this);
  // Catches up with changes made while the presenter was disabled and not in the list.
  ShowValue();
  ListenToRenderer();
}

void ResourcePresenter::OnDisable() {
  std::erase_if(Kind().all, [this](auto& r) { return !r || r.get() == this; });
  StopListening();
  // Particles not yet sent are dropped; the next OnEnable shows the full value anyway.
  StopAllRoutines();
}

// Called on enable and again before each gain, so a renderer assigned or replaced in between is
// picked up.
void ResourcePresenter::ListenToRenderer() {
  UiParticleRenderer* r = particleRenderer.get();
  // Nothing to do when the same live renderer is already listened to, or when there is none and no
  // token is left. No renderer but a token left means the old one has died, so the code goes on to
  // clear the tokens.
  if (r == listened_.get() && (r || !deadToken_)) return;
  StopListening();
  if (!r) return;
  // The handlers hold a reference that can turn empty, not a bare pointer, so an event raised
  // after this presenter is gone does nothing.
  platform::Ref<ResourcePresenter> self(this);
  deadToken_ = r->OnParticleDead.Subscribe([self] {
    if (auto* c = self.get()) c->OnRendererParticleDead();
  });
  finishedToken_ = r->OnFinished.Subscribe([self] {
    if (auto* c = self.get()) c->OnRendererFinished();
  });
  listened_ = r;
}

void ResourcePresenter::StopListening() {
  if (UiParticleRenderer* r = listened_.get()) {
    r->OnParticleDead.Unsubscribe(deadToken_);
    r->OnFinished.Unsubscribe(finishedToken_);
  }
  listened_.reset();
  // Reset even when the renderer has died, as ListenToRenderer reads a zero token as not
  // subscribed.
  deadToken_ = finishedToken_ = 0;
}

void ResourcePresenter::ShowValue() {
  // Jumps straight to the real amount, dropping any steps still to come.
  currentValue = float(Value());
  UpdateText();
}

void ResourcePresenter::UpdateText() {
  ui::Text* label = text.get();
  if (!label) return;
  // The formatter belongs to the kind, so all its counters write numbers alike; without one the
  // number is rounded to a whole.
  const Formatter& format = Kind().formatter;
  label->SetText(format ? format(currentValue) : FormatResourceNumber(currentValue));
}

void ResourcePresenter::AddToAll(Shared& kind, platform::Transform& startTransform, int amount) {
  // Losses do not come this way: RemoveFromAll shows them without particles.
  if (amount <= 0) return;
  // A counter may be disabled by another's start: walk a copy.
  const auto counters = kind.all;
  for (const auto& r : counters)
    if (ResourcePresenter* c = r.get(); c && c->isActiveAndEnabled()) c->Gain(startTransform, amount);
}

void ResourcePresenter::RemoveFromAll(Shared& kind) {
  const auto counters = kind.all;
  for (const auto& r : counters)
    if (ResourcePresenter* c = r.get()) c->ShowValue();
}

void ResourcePresenter::Gain(platform::Transform& startTransform, int amount) {
  if (amount <= 0) return;
  ListenToRenderer();
  // The start is handed on as a reference the routine checks on each pass, because it may be
  // destroyed while particles are still leaving.
  if (auto* rect = ui::RectOf(startTransform.object())) StartRoutine(UiEmit(amount, rect));
  else StartRoutine(WorldEmit(amount, &startTransform.object()));
}

int ResourcePresenter::Prepare(int amount) {
  // No renderer, or no particle allowed: the gain completes at once.
  if (!particleRenderer || maxParticles <= 0) return 0;
  // A gain of 250 with at most 20 particles sends 20 worth 12.5 each; a gain of 5 sends 5 worth 1
  // each.
  currentStepValue = amount > maxParticles ? float(amount) / float(maxParticles) : 1.f;
  return std::min(amount, maxParticles);
}

// Seconds between particles: a rate of 20 gives 0.05. Zero, for a burst or a rate of 0.1 or less,
// makes the emit loops send everything without waiting.
float ResourcePresenter::Interval() const { return !burst && rateOverTime > 0.1f ? 1 / rateOverTime : 0; }

platform::Task<> ResourcePresenter::UiEmit(int amount, platform::Ref<ui::RectTransform> start) {
  const int count = Prepare(amount);
  if (count == 0) {
    // With no particle sent, no event would end this gain, so the finish is run directly.
    OnRendererFinished();
    co_return;
  }
  const float interval = Interval();
  Vec2 centre, half;
  for (int i = 0; i < count; ++i) {
    // Fetched again on each pass, as the renderer may have gone during the wait.
    UiParticleRenderer* renderer = particleRenderer.get();
    if (!renderer) co_return;
    // A start element gone mid-gain: the rest leave from where it was.
    if (ui::RectTransform* s = start.get()) StartArea(*s, renderer->rectTransform(), centre, half);
    // The first argument is the progress through the gain: with 4 particles it is 0, 0.25, 0.5 and
    // 0.75.
    AddParticle(float(i) / float(count), centre, half);
    if (interval > 0) co_await platform::RealSeconds(interval);
  }
}

platform::Task<> ResourcePresenter::WorldEmit(int amount, platform::Ref<platform::Object> start) {
  const int count = Prepare(amount);
  if (count == 0) {
    OnRendererFinished();
    co_return;
  }
  const float interval = Interval();
  Vec3 origin, extents{1, 1, 1};
  for (int i = 0; i < count; ++i) {
    UiParticleRenderer* renderer = particleRenderer.get();
    if (!renderer) co_return;
    // Read on each pass so that a moving object is followed; once it is gone, the last position
    // and size stay in use.
    if (platform::Object* o = start.get()) {
      origin = o->transform().position();
      extents = HalfExtents(*o);
    }
    // The 0.5 scales the offset alone, not the origin: a half size of 2 spreads points up to 1
    // either way, within the inner half of the box.
    const Vec3 point = origin + Vec3{ParticleRolls::Range(-extents.x, extents.x),
                                     ParticleRolls::Range(-extents.y, extents.y),
                                     ParticleRolls::Range(-extents.z, extents.z)} * 0.5f;
    const Vec2 centre =
        UiProjection::WorldPointToLocalPoint(renderer->rectTransform(), point, platform::Camera::main(), canvas.get());
    // The spread was already made in the world, so the area passed on is just one unit either way.
    AddParticle(float(i) / float(count), centre, {1, 1});
    if (interval > 0) co_await platform::RealSeconds(interval);
  }
}

void ResourcePresenter::AddParticle(float timer, Vec2 position, Vec2 rectsize) {
  UiParticleRenderer* renderer = particleRenderer.get();
  if (!renderer) return;
  Vec2 from;
  // A normalized roll lands on the rim of the ellipse that fits the area, while Volume keeps the
  // roll's length and fills the inside. With a half size of (40, 10), the direction (0, 1) starts
  // on the rim 10 above the centre.
  if (emitFrom == EmitFrom::Eadge) from = position + platform::Scale(rectsize, ParticleRolls::InsideUnitCircle().Normalized());
  else if (emitFrom == EmitFrom::Volume) from = position + platform::Scale(rectsize, ParticleRolls::InsideUnitCircle());
  // Speed and lifetime each take their own roll, so a fast particle need not be a short-lived one.
  const float speed = startSpeed.Evaluate(timer, ParticleRolls::Value());
  const float lifetime = startLifetime.Evaluate(timer, ParticleRolls::Value());
  // For both modes above, particles set off outward from the centre of the area.
  const Vec2 direction = (from - position).Normalized();
  renderer->Add(lifetime, 1, 0, platform::Color::White(), from, direction * speed, {0, 0, 0});
}

void ResourcePresenter::OnRendererParticleDead() {
  const float value = float(Value());
  // Capped at the real amount: at 92.5 with a step of 12.5 and an amount of 100, the text shows
  // 100, not 105.
  currentValue = std::min(currentValue + currentStepValue, value);
  shakeTime = 0.1f;
  UpdateText();
  // The counter is shared by the kind, so one death in three plays the sound, counted over all its
  // presenters together. The slight random change of pitch keeps repeats from sounding the same.
  int& ticks = Kind().soundCounter;
  if (ticks == 0) AudioManager::PlaySound(particleSound, ParticleRolls::Range(0.98f, 1.02f));
  ticks = (ticks + 1) % 3;
  OnParticleDead.Raise();
}

void ResourcePresenter::OnRendererFinished() {
  // Settles the text on the exact amount, whatever the steps added up to.
  ShowValue();
  AudioManager::PlaySound(finishedSound, 1);
  OnFinished.Raise();
}

void ResourcePresenter::Shake(ui::Graphic* target, Vec2 range, bool shaking) {
  if (!target) return;
  platform::Transform& t = target->transform();
  if (shaking) {
    // Scales around 1: a range of (0.2, 0.1) gives a width of 0.8 to 1.2 and a height of 0.9 to
    // 1.1.
    t.SetLocalScale({1 + ParticleRolls::Range(-range.x, range.x), 1 + ParticleRolls::Range(-range.y, range.y), 1});
  } else if (t.localScale() != Vec3{1, 1, 1}) {
    t.SetLocalScale({1, 1, 1});
  }
}

void ResourcePresenter::Update() {
  // Read before the time is taken off, so the frame that uses up the time still shakes and the
  // next one restores the scale. Unscaled time keeps the shake's length the same when the game is
  // slowed or paused.
  const bool shaking = shakeTime > 0;
  if (shaking) shakeTime -= platform::CurrentEngine().time().unscaledDeltaTime();
  Shake(text.get(), textShakeRange, shaking);
  Shake(icon.get(), iconShakeRange, shaking);
}

void ResourcePresenter::Load(const platform::Json& j) {
  using platform::record::ReadMember;
  ReadMember(j, "source", source);
  // The text, the icon and the renderer are kept as paths here, and Awake looks them up.
  ReadMember(j, "text", textPath_);
  ReadMember(j, "textShakeRange", textShakeRange);
  ReadMember(j, "icon", iconPath_);
  ReadMember(j, "iconShakeRange", iconShakeRange);
  ReadMember(j, "startLifetime", startLifetime);
  ReadMember(j, "startSpeed", startSpeed);
  ReadMember(j, "maxParticles", maxParticles);
  ReadMember(j, "rateOverTime", rateOverTime);
  ReadMember(j, "burst", burst);
  ReadMember(j, "emitFrom", emitFrom);
  ReadMember(j, "particleRenderer", rendererPath_);
  std::string clip;
  ReadMember(j, "particleSound", clip);
  if (!clip.empty()) particleSound = platform::AudioClip::Load(clip);
  // Emptied so that the particle sound's name cannot carry over into the finished sound.
  clip.clear();
  ReadMember(j, "finishedSound", clip);
  if (!clip.empty()) finishedSound = platform::AudioClip::Load(clip);
}

}  // namespace tessaro
