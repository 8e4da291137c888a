#pragma once
// A component that plays clips: one clip with Play/Stop (looping or not), and
// any number of overlapping one-shots that share its volume and pitch. Its
// loudness is volume times the listener's master volume, unless it ignores
// the master volume (music does).
//
//   auto* s = object->AddComponent<platform::AudioSource>();
//   s->SetClip(platform::AudioClip::Load("Sounds/Click"));
//   s->Play();
//
// In prefabs: { "type": "AudioSource", "clip": "Sounds/Click", "volume": 1,
//               "pitch": 1, "loop": false, "playOnAwake": false, "ignoreListenerVolume": false }
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/records/json.h"
#include "platform/scene/component.h"

namespace platform {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  // Copies settings; a copy starts silent.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return clip_; }
  // A new clip stops what the source was playing.
  void SetClip(AudioClipPtr clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  bool ignoreListenerVolume() const { return ignoreListenerVolume_; }
  void SetIgnoreListenerVolume(bool ignore);
  bool playOnAwake = false;

  // Starts the clip from the beginning (nothing without a clip).
  void Play();
  void Stop();
  // Whether the clip started by Play still plays; one-shots do not count.
  bool isPlaying() const;
  // Seconds into the clip started by Play.
  float time() const;
  // Plays `clip` once over whatever plays, at volume x `volumeScale`.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
  // One-shots still sounding.
  int oneShotCount() const { return int(oneShots_.size()); }

  void OnEnable() override;
  void OnDisable() override;
  void Load(const Json& j);

 private:
  friend class AudioSystem;
  struct OneShot {
    int voice;
    float scale;
  };
  float Gain(float scale) const;
  void ApplyGains();
  void ApplyPitch();
  bool EnsureVoice();
  void ReapOneShots();
  void ReleaseVoices();

  AudioClipPtr clip_;
  float volume_ = 1, pitch_ = 1;
  bool loop_ = false, ignoreListenerVolume_ = false;
  int voice_ = -1;
  std::vector<OneShot> oneShots_;
  bool registered_ = false;
};

}  // namespace platform
