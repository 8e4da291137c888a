#pragma once
// Background music and sound effects for the whole application.
//
// Music is chosen by tag among the files the resource index lists in
// "Musics/": each tag's tracks play in rotation (the counter is kept in the
// preferences), the old track fading out while the new one fades in on
// scaled time; a watchdog on real time starts the next track when one ends.
// Sound effects are one-shots on one shared source, under the master volume.
//
//   tessaro::AudioManager::OnInitialize();          // start-up, after the first scene
//   tessaro::AudioManager::PlayMusic("A");
//   tessaro::AudioManager::PlaySound("Sounds/Click", 1);
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/tasks/task.h"

namespace tessaro {

class AudioManager {
 public:
  static constexpr const char* kObjectName = "AudioManager";
  static constexpr const char* kMusicFolder = "Musics";
  static constexpr float kWatchdogSeconds = 5;

  struct MusicSource {
    float targetVolume = 1;                        // the track's own volume, as requested
    platform::Ref<platform::AudioSource> source;  // none when no track was started
  };

  // The persistent component on "AudioManager" that runs the fades and the watchdog.
  class Mono : public platform::Component {
   public:
    void Awake() override;
    void Start() override;
    // Starts the next track of `tag`; nothing when no track of that tag loads.
    void Play(const std::string& tag, float volume, float fadeInTime, float fadeOutTime);

   private:
    platform::Task<> PlayRoutine(platform::AudioClipPtr clip, float volume, float fadeInTime, float fadeOutTime);
    platform::Task<> FadeOutRoutine(platform::Ref<platform::AudioSource> source, float fadeOutTime);
    platform::Task<> WatchdogRoutine();
  };

  // Start-up hook (after the first scene): the persistent object and its component.
  static void OnInitialize();

  static float MusicVolume();
  static void SetMusicVolume(float volume);
  static float MusicVolumeFactor();
  static void SetMusicVolumeFactor(float factor);
  static float SoundVolume();
  static void SetSoundVolume(float volume);

  // Switches the music to the tracks tagged `tag`; the same tag again does nothing.
  static void PlayMusic(const std::string& tag, float volume = 1);
  // One effect on the shared source; its pitch then applies to all it plays.
  static void PlaySound(const platform::AudioClipPtr& soundClip, float pitch = 1);
  // One effect picked at random from the list, each equally likely; an empty list plays nothing.
  static void PlaySound(const std::vector<platform::AudioClipPtr>& soundClip, float pitch = 1);
  // The same by clip path ("Sounds/Click"); an empty path plays nothing.
  static void PlaySound(std::string_view path, float pitch = 1);
  static void PlaySound(const std::vector<std::string>& paths, float pitch = 1);

  static Mono* mono();
  static platform::AudioSource* soundSource();
  static const MusicSource& currentSource();
  static const std::string& currentTag();
  static float currentVolume();
  // The volume the current track fades to: its own x MusicVolume x MusicVolumeFactor.
  static float MusicTarget(float targetVolume);
};

}  // namespace tessaro
