#pragma once
// The animated number behind every currency display: a label (and an icon)
// that counts up with particles flying into it when the player earns
// something. A gain is announced for every enabled counter of one kind:
//
//   UiGemsPresenter::Add(rewardIcon.transform(), 45);   // from a UI element
//   UiGemsPresenter::Add(gem.transform(), 1);           // from an object in the 3D world
//
// Each counter sprays up to `maxParticles` particles from where the gain
// happened; they fly to its renderer's local origin (where the icon sits),
// and each arrival adds its share (45 over 20 particles is 2.25 each, never
// beyond `Value`), shakes the label and the icon, and ticks on every third
// arrival of the kind. When the last one lands the counter shows `Value`
// exactly, plays the finishing sound and raises OnFinished.
//
// A kind is a subclass that says what `Value` is:
//   class UiGemsPresenter : public tessaro::UiResourcePresenter<UiGemsPresenter> {
//     int Value() const override;
//   };
//
// In prefabs (objects named as in framework/util/component_path.h):
//   { "type": "UiGemsPresenter", "source": "Profile", "text": "Label", "icon": "Icon",
//     "particleRenderer": "Icon/Fly", "particleSound": "Sounds/GetGems", "maxParticles": 20 }
#include <functional>
#include <string>
#include <vector>

#include "framework/particles/particle_rolls.h"
#include "framework/particles/ui_particle_renderer.h"
#include "platform/app/per_engine.h"
#include "platform/audio/audio_clip.h"
#include "platform/events/event.h"
#include "platform/scene/handle.h"
#include "platform/tasks/task.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tessaro {

// Which number a counter shows; the kinds read it (profile balance or the current play).
enum class SourceType { Profile = 0, PlayingTotal = 1, PlayingGrabbed = 2, PlayingAvailable = 3 };
void from_json(const platform::Json& j, SourceType& s);

// The number as text: rounded to the nearest integer (halves to even), plain decimal.
std::string FormatResourceNumber(float value);

// What every kind of counter shares; UiResourcePresenter<T> adds the kind's registry.
class ResourcePresenter : public platform::Component {
 public:
  using Formatter = std::function<std::string(float)>;

  SourceType source = SourceType::Profile;
  platform::Ref<platform::ui::Text> text;
  platform::Vec2 textShakeRange{0.1f, 0.5f};
  platform::Ref<platform::ui::Image> icon;
  platform::Vec2 iconShakeRange{0.1f, 0.5f};
  platform::MinMaxCurve startLifetime{2};
  platform::MinMaxCurve startSpeed{50};
  int maxParticles = 20;
  float rateOverTime = 0;
  bool burst = true;
  EmitFrom emitFrom = EmitFrom::Volume;
  platform::AudioClipPtr particleSound;
  platform::AudioClipPtr finishedSound;
  platform::Ref<UiParticleRenderer> particleRenderer;
  platform::Ref<platform::ui::Canvas> canvas;
  float shakeTime = 0;
  float currentValue = 0;
  float currentStepValue = 1;
  platform::Event<> OnParticleDead{"UiResourcePresenter.OnParticleDead"};
  platform::Event<> OnFinished{"UiResourcePresenter.OnFinished"};

  ResourcePresenter() = default;
  // Settings only: references into another hierarchy are found again by path.
  ResourcePresenter(const ResourcePresenter& o);

  // The true value the counter converges to.
  virtual int Value() const { return 0; }
  virtual void UpdateText();
  // One particle has arrived.
  virtual void OnRendererParticleDead();
  // All particles have arrived.
  virtual void OnRendererFinished();
  // Creates one particle; `timer` (0..1) is how far into the gain it leaves.
  virtual void AddParticle(float timer, platform::Vec2 position, platform::Vec2 rectsize);

  // Starts the gain's flight on this counter (amounts of 0 or less do nothing).
  void Gain(platform::Transform& startTransform, int amount);
  // Shows `Value` at once.
  void ShowValue();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Load(const platform::Json& j);

 protected:
  struct Shared {
    std::vector<platform::Ref<ResourcePresenter>> all;  // enabled, in enabling order
    int soundCounter = 0;
    Formatter formatter;
  };
  virtual Shared& Kind() const = 0;
  static void AddToAll(Shared& kind, platform::Transform& startTransform, int amount);
  static void RemoveFromAll(Shared& kind);

 private:
  platform::Task<> UiEmit(int amount, platform::Ref<platform::ui::RectTransform> start);
  platform::Task<> WorldEmit(int amount, platform::Ref<platform::Object> start);
  // How many particles a gain sends, and the share of each; 0: complete at once.
  int Prepare(int amount);
  float Interval() const;
  void ListenToRenderer();
  void StopListening();
  void Shake(platform::ui::Graphic* target, platform::Vec2 range, bool shaking);

  std::string textPath_, iconPath_, rendererPath_;
  platform::Ref<UiParticleRenderer> listened_;
  platform::EventToken deadToken_ = 0, finishedToken_ = 0;
};

template <class T>
class UiResourcePresenter : public ResourcePresenter {
 public:
  UiResourcePresenter() = default;
  UiResourcePresenter(const UiResourcePresenter&) = default;

  // Starts the gain on every enabled counter of the kind.
  static void Add(platform::Transform& startTransform, int amount) { AddToAll(Shared_(), startTransform, amount); }
  // Every enabled counter of the kind shows its `Value` at once; the amount is not used.
  static void Remove(int /*amount*/) { RemoveFromAll(Shared_()); }
  // Replaces the kind's number formatter (none: the default).
  static void SetConvertFunction(Formatter formatter) { Shared_().formatter = std::move(formatter); }
  static std::vector<T*> all() {
    std::vector<T*> out;
    for (auto& r : Shared_().all)
      if (auto* c = r.get()) out.push_back(static_cast<T*>(c));
    return out;
  }
  static int soundCounter() { return Shared_().soundCounter; }

 protected:
  Shared& Kind() const override { return Shared_(); }

 private:
  static Shared& Shared_() { return platform::PerEngine<Shared, T>(); }
};

}  // namespace tessaro
