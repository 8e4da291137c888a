#pragma once
// The engine's audio: the back end in use, the listener's master volume and
// the live sources, advanced once per frame on real time.
//
// Headless engines use the null back end; windowed ones open OpenAL and fall
// back to the null back end (saying so once) when no device opens. The
// environment variable BRISK_AUDIO=openal or =null overrides both; with
// openal, OpenAL Soft's own ALSOFT_DRIVERS=null or =wave (and ALSOFT_CONF for
// the wave file) pick a device that needs no sound card.
#include <memory>
#include <vector>

#include "platform/app/system.h"
#include "platform/audio/audio_backend.h"

namespace platform {

class Engine;
class AudioSource;

enum class AudioBackendChoice { Auto, Null, OpenAl };

class AudioSystem : public System {
 public:
  // The audio of the current engine, made on first use.
  static AudioSystem& Get();
  // The same, or none when nothing has used audio yet.
  static AudioSystem* Existing();
  // The back end the next AudioSystem opens (process-wide; Auto by default).
  static void SetBackendChoice(AudioBackendChoice choice);
  static AudioBackendChoice backendChoice();

  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  AudioBackend& backend() { return *backend_; }
  // The null back end with its record of what played, when it is the one in use.
  NullAudioBackend* recording() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

  float masterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);

  void OnFrameEnd() override;
  void OnPause(bool paused) override;

 private:
  friend class AudioSource;
  void Add(AudioSource* source);
  void Remove(AudioSource* source);

  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  float masterVolume_ = 1;
  double lastRealtime_ = 0;
};

// The listener's master volume (0..1): scales every source that does not ignore it.
struct AudioListener {
  static float volume();
  static void SetVolume(float volume);
};

}  // namespace platform
