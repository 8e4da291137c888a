/*
 * Keeps at most one AudioSystem alive, tied to the current engine, and drives its back end from
 * that engine's frame and pause callbacks. Get creates the instance on demand, choosing a back end
 * as it does so, and replaces one that belongs to another engine. The constructor enters the
 * system in the engine and the destructor takes it out again. Sources are held as raw pointers
 * through Add and Remove, so the list does not own them.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/app/engine.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/resources/component_types.h"

namespace platform {
namespace {

constexpr Logger kAudioSystemLog{"Audio"};
AudioSystem* instance = nullptr;
AudioBackendChoice choice = AudioBackendChoice::Auto;

void EnsureResetHook() {
  static const bool registered = [] {
    OnEngineReset([] {
      delete instance;
      instance = nullptr;
    });
    return true;
  }();
  (void)registered;
}

// The environment wins over SetBackendChoice, which wins over the headless test. Any other value
// of the variable, such as "OpenAL", falls through as if it were unset.
AudioBackendChoice Resolve(const Engine& engine) {
  if (const char* env = std::getenv("BRISK_AUDIO")) {
    std::string_view v(env);
    if (v == "openal") return AudioBackendChoice::OpenAl;
    if (v == "null") return AudioBackendChoice::Null;
  }
  if (choice != AudioBackendChoice::Auto) return choice;
  return engine.options().headless ? AudioBackendChoice::Null : AudioBackendChoice::OpenAl;
}

std::unique_ptr<AudioBackend> OpenBackend(const Engine& engine) {
  if (Resolve(engine) == AudioBackendChoice::OpenAl) {
    std::string error;
    if (auto openal = OpenOpenAlBackend(error)) return openal;
    static bool told = false;  // once per process, not per engine
    if (!told) kAudioSystemLog.Warning("{}; the game goes on without sound", error);
    told = true;
  }
  return std::make_unique<NullAudioBackend>();
}

const bool kAudioSystemTypesRegistered = (ComponentTypes::Register<AudioSource>("AudioSource"), true);

}  // namespace

AudioSystem& AudioSystem::Get() {
  EnsureResetHook();
  Engine& engine = CurrentEngine();
  if (instance && &instance->engine_ != &engine) {
    delete instance;
    instance = nullptr;
  }
  if (!instance) instance = new AudioSystem(engine);
  return *instance;
}

AudioSystem* AudioSystem::Existing() {
  return instance && HasEngine() && &instance->engine_ == &CurrentEngine() ? instance : nullptr;
}

void AudioSystem::SetBackendChoice(AudioBackendChoice c) { choice = c; }
AudioBackendChoice AudioSystem::backendChoice() { return choice; }

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), backend_(OpenBackend(engine)) {
  (void)kAudioSystemTypesRegistered;
  // Starting from the present keeps the first OnFrameEnd from advancing the back end by all the
  // time the engine has already run.
  lastRealtime_ = engine_.time().realtime();
  engine_.AddSystem(this);
}

AudioSystem::~AudioSystem() {
  engine_.RemoveSystem(this);
  // Sources outliving the system (none normally) must not reach a dead back end.
  for (AudioSource* s : sources_) {
    s->voice_ = -1;
    s->oneShots_.clear();
    s->registered_ = false;
  }
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.f, 1.f);
  for (AudioSource* s : sources_) s->ApplyGains();
}

void AudioSystem::OnFrameEnd() {
  const double now = engine_.time().realtime();
  backend_->Advance(now - lastRealtime_);
  lastRealtime_ = now;
  // Walking a copy keeps the iterators valid if reaping leads to an Add or Remove.
  auto copy = sources_;
  for (AudioSource* s : copy) s->ReapOneShots();
}

void AudioSystem::OnPause(bool paused) { backend_->SetPaused(paused); }

void AudioSystem::Add(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}
void AudioSystem::Remove(AudioSource* source) { std::erase(sources_, source); }

// Reading the volume creates the audio system when there is an engine; without one the answer is
// full volume.
float AudioListener::volume() {
  if (!HasEngine()) return 1;
  return AudioSystem::Get().masterVolume();
}
void AudioListener::SetVolume(float volume) {
  if (HasEngine()) AudioSystem::Get().SetMasterVolume(volume);
}

}  // namespace platform
