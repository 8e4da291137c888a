/*
 * Holds a source's settings and maps them onto back-end voices: one lasting voice for Play and a
 * short-lived one for each one-shot. The lasting voice is made on first use by EnsureVoice, which
 * also registers the source with the AudioSystem; from then on setters forward their values to the
 * live voices. The system calls back to reapply gains when the master volume changes and to reap
 * finished one-shots at the end of a frame.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/app/engine.h"
#include "platform/audio/audio_system.h"

namespace platform {

// Voice ids and the registration keep their defaults, so two sources never drive or destroy the
// same voice.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), playOnAwake(o.playOnAwake), clip_(o.clip_), volume_(o.volume_), pitch_(o.pitch_),
      loop_(o.loop_), ignoreListenerVolume_(o.ignoreListenerVolume_) {}

AudioSource::~AudioSource() { ReleaseVoices(); }

void AudioSource::ReleaseVoices() {
  // Existing is used rather than Get so that destroying a source never creates an audio system.
  AudioSystem* system = registered_ ? AudioSystem::Existing() : nullptr;
  if (system) {
    if (voice_ >= 0) system->backend().DestroyVoice(voice_);
    for (const auto& o : oneShots_) system->backend().DestroyVoice(o.voice);
    system->Remove(this);
  }
  voice_ = -1;
  oneShots_.clear();
  registered_ = false;
}

bool AudioSource::EnsureVoice() {
  if (voice_ >= 0) return true;
  AudioSystem& system = AudioSystem::Get();
  voice_ = system.backend().CreateVoice();
  // The id stays -1 on failure, so the next Play tries again.
  if (voice_ < 0) return false;
  system.Add(this);
  registered_ = true;
  // Setters called before the voice existed changed only the fields, so the settings are handed
  // over here.
  system.backend().SetLoop(voice_, loop_);
  system.backend().SetPitch(voice_, pitch_);
  system.backend().SetGain(voice_, Gain(1));
  return true;
}

// Volume 0.5, scale 0.8 and master 0.5 give 0.2. There is no upper limit, so a one-shot scale
// above 1 can raise the gain past 1.
float AudioSource::Gain(float scale) const {
  float master = ignoreListenerVolume_ ? 1.f : AudioListener::volume();
  return std::max(0.f, volume_ * scale * master);
}

void AudioSource::ApplyGains() {
  AudioSystem* system = registered_ ? AudioSystem::Existing() : nullptr;
  if (!system) return;
  if (voice_ >= 0) system->backend().SetGain(voice_, Gain(1));
  for (const auto& o : oneShots_) system->backend().SetGain(o.voice, Gain(o.scale));
}

void AudioSource::ApplyPitch() {
  AudioSystem* system = registered_ ? AudioSystem::Existing() : nullptr;
  if (!system) return;
  if (voice_ >= 0) system->backend().SetPitch(voice_, pitch_);
  for (const auto& o : oneShots_) system->backend().SetPitch(o.voice, pitch_);
}

void AudioSource::SetClip(AudioClipPtr clip) {
  // Setting the same clip again leaves it playing. A different one stops the main voice but not
  // the one-shots.
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
  ApplyGains();
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = pitch;
  ApplyPitch();
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (AudioSystem* system = registered_ ? AudioSystem::Existing() : nullptr)
    if (voice_ >= 0) system->backend().SetLoop(voice_, loop_);
}

void AudioSource::SetIgnoreListenerVolume(bool ignore) {
  ignoreListenerVolume_ = ignore;
  ApplyGains();
}

void AudioSource::Play() {
  if (!clip_ || !HasEngine() || !EnsureVoice()) return;
  AudioSystem::Get().backend().Play(voice_, clip_, 0);
}

void AudioSource::Stop() {
  AudioSystem* system = registered_ ? AudioSystem::Existing() : nullptr;
  if (system && voice_ >= 0) system->backend().Stop(voice_);
}

bool AudioSource::isPlaying() const {
  AudioSystem* system = registered_ ? AudioSystem::Existing() : nullptr;
  return system && voice_ >= 0 && system->backend().IsPlaying(voice_);
}

float AudioSource::time() const {
  AudioSystem* system = registered_ ? AudioSystem::Existing() : nullptr;
  return system && voice_ >= 0 ? system->backend().Time(voice_) : 0.f;
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  // The main voice is needed even for a one-shot: making it registers the source, and only
  // registered sources get their one-shots reaped.
  if (!clip || !HasEngine() || !EnsureVoice()) return;
  AudioBackend& backend = AudioSystem::Get().backend();
  int voice = backend.CreateVoice();
  if (voice < 0) return;
  OneShot shot{voice, std::max(0.f, volumeScale)};
  // The scale is kept so that ApplyGains can recompute this voice's gain later.
  oneShots_.push_back(shot);
  // Settings go in before Play, because the null back end records them at the start.
  backend.SetLoop(voice, false);
  backend.SetPitch(voice, pitch_);
  backend.SetGain(voice, Gain(shot.scale));
  backend.Play(voice, clip, 0);
}

void AudioSource::ReapOneShots() {
  AudioSystem* system = AudioSystem::Existing();
  if (!system) return;
  std::erase_if(oneShots_, [&](const OneShot& o) {
    if (system->backend().IsPlaying(o.voice)) return false;
    system->backend().DestroyVoice(o.voice);
    return true;
  });
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

// The main voice is only stopped and stays reserved for the next Play; one-shots are cut off and
// their voices given back.
void AudioSource::OnDisable() {
  Stop();
  AudioSystem* system = registered_ ? AudioSystem::Existing() : nullptr;
  if (!system) return;
  for (const auto& o : oneShots_) system->backend().DestroyVoice(o.voice);
  oneShots_.clear();
}

void AudioSource::Load(const Json& j) {
  if (!j.is_object()) return;
  // An absent key, or a value that fails to convert, leaves the field as it was.
  auto read = [&](const char* key, auto& out) {
    if (auto it = j.find(key); it != j.end()) try {
        it->get_to(out);
      } catch (const std::exception&) {
      }
  };
  std::string clipPath;
  read("clip", clipPath);
  if (!clipPath.empty()) clip_ = AudioClip::Load(clipPath);
  read("volume", volume_);
  // Reading bypasses SetVolume, so its range is enforced here.
  volume_ = std::clamp(volume_, 0.f, 1.f);
  read("pitch", pitch_);
  read("loop", loop_);
  read("playOnAwake", playOnAwake);
  read("ignoreListenerVolume", ignoreListenerVolume_);
}

}  // namespace platform
