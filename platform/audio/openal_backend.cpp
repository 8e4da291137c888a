// OpenAL Soft back end: one AL source per voice, one AL buffer per clip.
#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace platform {
namespace {

// Voice ids index voices_, and each used entry owns an AL source. Buffers are shared between
// voices and cached by clip id. OpenAL keeps its own playback clock, so Advance is not overridden.
// The object takes over the device and context given to it and closes them at the end.
class OpenAlBackend : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
  ~OpenAlBackend() override {
    // AL calls act on the current context, so it is made current before the cleanup. Sources go
    // before buffers, since AL refuses to delete a buffer still attached to a source; the context
    // is released before it is destroyed, and the device closes last.
    alcMakeContextCurrent(context_);
    for (auto& v : voices_)
      if (v.used) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
      }
    for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  const char* name() const override { return "openal"; }

  int CreateVoice() override {
    ALuint source = 0;
    // Clears any older error, so the check below speaks only for alGenSources.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return -1;
    // Reuses a free slot before growing the list, so the ids of other voices don't move.
    for (std::size_t i = 0; i < voices_.size(); ++i)
      if (!voices_[i].used) {
        voices_[i] = Voice{true, source, nullptr};
        return int(i);
      }
    voices_.push_back(Voice{true, source, nullptr});
    return int(voices_.size()) - 1;
  }

  void DestroyVoice(int voice) override {
    Voice* v = Find(voice);
    if (!v) return;
    alSourceStop(v->source);
    // Detaches the buffer, which other voices may share and which stays in the cache.
    alSourcei(v->source, AL_BUFFER, 0);
    alDeleteSources(1, &v->source);
    *v = Voice{};
  }

  void Play(int voice, const AudioClipPtr& clip, float fromSeconds) override {
    Voice* v = Find(voice);
    if (!v || !clip) return;
    ALuint buffer = BufferFor(clip);
    // An empty clip or a failed upload gives 0, and the voice then keeps whatever it was doing.
    if (!buffer) return;
    // AL does not allow the buffer of a playing source to be changed, so the source stops first.
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, ALint(buffer));
    // Held even after Stop, because the buffer stays attached. While it is held the clip's weak
    // pointer cannot expire, so BufferFor won't try to delete a buffer in use.
    v->clip = clip;
    // Set before playing, so the sound starts at the offset instead of jumping to it.
    alSourcef(v->source, AL_SEC_OFFSET, fromSeconds);
    alSourcePlay(v->source);
  }

  void Stop(int voice) override {
    if (Voice* v = Find(voice)) alSourceStop(v->source);
  }
  void SetGain(int voice, float gain) override {
    if (Voice* v = Find(voice)) alSourcef(v->source, AL_GAIN, gain);
  }
  void SetPitch(int voice, float pitch) override {
    // OpenAL takes no zero or negative pitch; the nearest is a crawl.
    if (Voice* v = Find(voice)) alSourcef(v->source, AL_PITCH, pitch > 0.01f ? pitch : 0.01f);
  }
  void SetLoop(int voice, bool loop) override {
    if (Voice* v = Find(voice)) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  bool IsPlaying(int voice) const override {
    const Voice* v = Find(voice);
    if (!v) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    // A paused device still counts its sources as playing.
    return state == AL_PLAYING || (paused_ && state == AL_PAUSED);
  }
  float Time(int voice) const override {
    const Voice* v = Find(voice);
    if (!v) return 0;
    ALfloat t = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &t);
    return t;
  }
  void SetPaused(bool paused) override {
    if (paused == paused_) return;
    paused_ = paused;
    for (auto& v : voices_) {
      if (!v.used) continue;
      ALint state = AL_STOPPED;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      // Only sources that are playing get paused, and only paused ones resume, so a stopped or
      // finished voice stays silent when the game continues. Playing a paused source carries on
      // from where it was.
      if (paused && state == AL_PLAYING) alSourcePause(v.source);
      else if (!paused && state == AL_PAUSED) alSourcePlay(v.source);
    }
  }

 private:
  struct Voice {
    bool used = false;
    ALuint source = 0;
    AudioClipPtr clip;  // keeps the buffer's clip alive while attached
  };
  struct Buffer {
    ALuint buffer = 0;
    // Weak, so the cache does not keep a clip's samples in memory by itself.
    std::weak_ptr<const AudioClip> clip;
  };

  Voice* Find(int voice) {
    if (voice < 0 || voice >= int(voices_.size()) || !voices_[std::size_t(voice)].used) return nullptr;
    return &voices_[std::size_t(voice)];
  }
  const Voice* Find(int voice) const { return const_cast<OpenAlBackend*>(this)->Find(voice); }

  // Returns the clip's AL buffer, uploading the samples on first use. Unused buffers are swept
  // only on a cache miss, so replaying known clips costs one lookup.
  ALuint BufferFor(const AudioClipPtr& clip) {
    if (auto it = buffers_.find(clip->id()); it != buffers_.end()) return it->second.buffer;
    // Clips nobody holds any more cannot be attached to a voice: free their buffers.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers_.erase(it);
      } else {
        ++it;
      }
    }
    if (clip->samples().empty()) return 0;
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes: one second of stereo at 48000 Hz is 96000 samples, or 192000 bytes.
    alBufferData(buffer, format, clip->samples().data(), ALsizei(clip->samples().size() * sizeof(std::int16_t)),
                 clip->sampleRate());
    // One check covers both generating and filling the buffer. A failure is not cached, so the
    // next Play tries again.
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    buffers_.emplace(clip->id(), Buffer{buffer, clip});
    return buffer;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<Voice> voices_;
  std::map<std::uint64_t, Buffer> buffers_;
  // Lets SetPaused ignore repeats and IsPlaying tell a device pause from a stop.
  bool paused_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenOpenAlBackend(std::string& error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    error = "no sound device opens";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  // The context must be current before the listener call below and the voice calls that follow. On
  // failure, whatever was opened is released here, as no back end exists yet to do it.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    error = "the sound device gives no context";
    return nullptr;
  }
  // Master volume is applied per voice, since music ignores it.
  alListenerf(AL_GAIN, 1.f);
  return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace platform
