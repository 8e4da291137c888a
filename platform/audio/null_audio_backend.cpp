/*
 * Simulates voices without a device: each has a position that moves only in Advance, and Play
 * appends to a record of starts. A voice id is an index into the voice list, which never shrinks,
 * so ids stay valid while other voices come and go.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio/audio_backend.h"

namespace platform {

int NullAudioBackend::CreateVoice() {
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i].used) {
      // A freed slot is reused with default settings, so nothing leaks from its former owner.
      voices_[i] = Voice{};
      voices_[i].used = true;
      return int(i);
    }
  voices_.push_back(Voice{});
  voices_.back().used = true;
  return int(voices_.size()) - 1;
}

NullAudioBackend::Voice* NullAudioBackend::Find(int voice) {
  // Negative, out-of-range and freed ids all give null, which makes the calls built on this do
  // nothing or return zero.
  if (voice < 0 || voice >= int(voices_.size()) || !voices_[std::size_t(voice)].used) return nullptr;
  return &voices_[std::size_t(voice)];
}
const NullAudioBackend::Voice* NullAudioBackend::Find(int voice) const {
  return const_cast<NullAudioBackend*>(this)->Find(voice);
}

void NullAudioBackend::DestroyVoice(int voice) {
  if (Voice* v = Find(voice)) *v = Voice{};
}

void NullAudioBackend::Play(int voice, const AudioClipPtr& clip, float fromSeconds) {
  Voice* v = Find(voice);
  if (!v || !clip) return;
  v->clip = clip;
  v->time = std::clamp(double(fromSeconds), 0.0, double(clip->length()));
  // An empty clip is still recorded below but never counts as playing.
  v->playing = clip->length() > 0;
  played_.push_back(PlayRecord{clip->name(), v->gain, v->pitch, v->loop, voice});
}

void NullAudioBackend::Stop(int voice) {
  if (Voice* v = Find(voice)) {
    v->playing = false;
    v->time = 0;
  }
}

void NullAudioBackend::SetGain(int voice, float gain) {
  if (Voice* v = Find(voice)) v->gain = gain;
}
void NullAudioBackend::SetPitch(int voice, float pitch) {
  if (Voice* v = Find(voice)) v->pitch = pitch;
}
void NullAudioBackend::SetLoop(int voice, bool loop) {
  if (Voice* v = Find(voice)) v->loop = loop;
}
bool NullAudioBackend::IsPlaying(int voice) const {
  const Voice* v = Find(voice);
  return v && v->playing;
}
float NullAudioBackend::Time(int voice) const {
  const Voice* v = Find(voice);
  return v ? float(v->time) : 0.f;
}
float NullAudioBackend::Gain(int voice) const {
  const Voice* v = Find(voice);
  return v ? v->gain : 0.f;
}

void NullAudioBackend::Advance(double seconds) {
  if (paused_ || seconds <= 0) return;
  for (Voice& v : voices_) {
    if (!v.used || !v.playing || !v.clip) continue;
    const double length = v.clip->length();
    // A negative pitch holds the position still instead of running backwards.
    v.time += seconds * std::max(0.f, v.pitch);
    if (v.time < length) continue;
    if (v.loop && length > 0) {
      // The overshoot is kept: a 2 s clip at 1.9 s, advanced 0.25 s at pitch 2, reaches 2.4 and
      // wraps to 0.4.
      v.time = std::fmod(v.time, length);
    } else {
      v.time = 0;
      v.playing = false;
    }
  }
}

}  // namespace platform
