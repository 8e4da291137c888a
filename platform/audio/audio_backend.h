#pragma once
// The sound device behind the audio sources: voices that each play one clip.
// Gains arrive final (source volume times the master volume where it
// applies), so a back end only plays.
//
// Two implementations: OpenAL Soft (a real device, or its "null" and "wave"
// drivers chosen with ALSOFT_DRIVERS), and the null back end, which plays
// nothing but keeps every voice's time and records what was started.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // A voice id, or -1 when the device has no voice left.
  virtual int CreateVoice() = 0;
  virtual void DestroyVoice(int voice) = 0;
  virtual void Play(int voice, const AudioClipPtr& clip, float fromSeconds) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetGain(int voice, float gain) = 0;
  virtual void SetPitch(int voice, float pitch) = 0;
  virtual void SetLoop(int voice, bool loop) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  // Seconds into the clip.
  virtual float Time(int voice) const = 0;
  // Real seconds since the last call; the null back end moves its clocks.
  virtual void Advance(double /*seconds*/) {}
  virtual void SetPaused(bool paused) = 0;
};

// One start of a clip on a voice, as the null back end saw it.
struct PlayRecord {
  std::string clip;
  float gain = 1, pitch = 1;
  bool loop = false;
  int voice = -1;
};

class NullAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "null"; }
  int CreateVoice() override;
  void DestroyVoice(int voice) override;
  void Play(int voice, const AudioClipPtr& clip, float fromSeconds) override;
  void Stop(int voice) override;
  void SetGain(int voice, float gain) override;
  void SetPitch(int voice, float pitch) override;
  void SetLoop(int voice, bool loop) override;
  bool IsPlaying(int voice) const override;
  float Time(int voice) const override;
  void Advance(double seconds) override;
  void SetPaused(bool paused) override { paused_ = paused; }

  // Every start since the back end was made, in order.
  const std::vector<PlayRecord>& played() const { return played_; }
  void ClearPlayed() { played_.clear(); }
  // The current gain of a voice (what a listener would hear it at).
  float Gain(int voice) const;

 private:
  struct Voice {
    bool used = false, playing = false, loop = false;
    float gain = 1, pitch = 1;
    double time = 0;
    AudioClipPtr clip;
  };
  Voice* Find(int voice);
  const Voice* Find(int voice) const;

  std::vector<Voice> voices_;
  std::vector<PlayRecord> played_;
  bool paused_ = false;
};

// OpenAL Soft on the default device; none when no device opens.
std::unique_ptr<AudioBackend> OpenOpenAlBackend(std::string& error);

}  // namespace platform
