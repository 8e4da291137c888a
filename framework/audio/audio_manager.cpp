/*
 * Keeps one shared state for music and effects: the component that runs the coroutines, the source
 * that effects play on, the current track and the tracks still fading out. PlayMusic records the
 * wanted tag and volume, then Mono::Play picks and loads a file and PlayRoutine swaps it in. The
 * watchdog works from the recorded tag, so a request made before OnInitialize is still picked up
 * later. Volume setters store the preference first, because applying it reads the preference back.
 */
#include "framework/audio/audio_manager.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "framework/resources/resource_files.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_system.h"
#include "platform/random/random.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/storage/preferences.h"
#include "platform/tasks/waits.h"

namespace tessaro {
namespace {

constexpr const char* kMusicVolumeKey = "AudioManager.MusicVolume";
constexpr const char* kMusicVolumeFactorKey = "AudioManager.MusicVolumeFactor";
constexpr const char* kSoundVolumeKey = "AudioManager.SoundVolume";
constexpr const char* kMusicIndexKey = "AudioManager.MusicIndex.";

struct AudioManagerState {
  platform::Ref<AudioManager::Mono> mono;
  platform::Ref<platform::AudioSource> soundSource;
  AudioManager::MusicSource currentSource;
  std::vector<AudioManager::MusicSource> fadingOut;  // old tracks on their way to 0
  // Until another tag is requested the watchdog plays this one; PlayMusic("menu") before that
  // returns early as already current.
  std::string currentTag = "menu";
  float currentVolume = 1;
};

// The reset hook is registered once, on first use, and replaces the whole state. That also empties
// mono, which lets OnInitialize build a new object afterwards.
AudioManagerState& GetAudioManagerState() {
  static AudioManagerState state;
  static const bool registered = [] {
    platform::OnEngineReset([] { GetAudioManagerState() = AudioManagerState{}; });
    return true;
  }();
  (void)registered;
  return state;
}

float DeltaTime() { return platform::CurrentEngine().time().deltaTime(); }

// The next file of the tag's rotation, or none.
std::optional<ResourceFiles::File> NextTrack(const std::string& tag) {
  auto files = ResourceFiles::FindAll(AudioManager::kMusicFolder, false,
                                      [&](const ResourceFiles::File& f) { return f.HasTag(tag); });
  if (files.empty()) return std::nullopt;
  const std::string key = kMusicIndexKey + tag;
  const int counter = platform::prefs::GetInt(key, 0);
  // The counter advances before the file is loaded, so a track that fails to load is passed over
  // on the next attempt. It counts plays, not files: with 3 files a counter of 4 picks index 1,
  // and -1 picks index 2. Restarting at INT_MAX avoids signed overflow.
  platform::prefs::SetInt(key, counter == INT_MAX ? 0 : counter + 1);
  // A counter edited to a negative number still picks a track.
  const int n = int(files.size());
  return files[std::size_t(((counter % n) + n) % n)];
}

// The current track jumps straight to its new target, which also ends a fade-in still under way.
// Destroyed sources are erased before the loop because it dereferences each entry. With a new
// target of 0.3, a fading track at 0.6 drops to 0.3 while one at 0.2 stays there.
void ApplyMusicVolume() {
  AudioManagerState& s = GetAudioManagerState();
  if (auto* source = s.currentSource.source.get())
    source->SetVolume(AudioManager::MusicTarget(s.currentSource.targetVolume));
  // A track fading out gets no louder than the new volume allows: muting mutes it too.
  std::erase_if(s.fadingOut, [](const AudioManager::MusicSource& m) { return !m.source; });
  for (auto& m : s.fadingOut)
    m.source->SetVolume(std::min(m.source->volume(), AudioManager::MusicTarget(m.targetVolume)));
}

}  // namespace

// --- volumes ------------------------------------------------------------------

float AudioManager::MusicVolume() { return platform::prefs::GetFloat(kMusicVolumeKey, 1); }
void AudioManager::SetMusicVolume(float volume) {
  platform::prefs::SetFloat(kMusicVolumeKey, volume);
  ApplyMusicVolume();
}
float AudioManager::MusicVolumeFactor() { return platform::prefs::GetFloat(kMusicVolumeFactorKey, 1); }
void AudioManager::SetMusicVolumeFactor(float factor) {
  platform::prefs::SetFloat(kMusicVolumeFactorKey, factor);
  ApplyMusicVolume();
}
float AudioManager::SoundVolume() { return platform::prefs::GetFloat(kSoundVolumeKey, 1); }
void AudioManager::SetSoundVolume(float volume) {
  platform::prefs::SetFloat(kSoundVolumeKey, volume);
  platform::AudioListener::SetVolume(volume);
}
// The clamp covers factors above 1: 0.8 x 0.5 x 0.5 gives 0.2, while 1 x 1 x 2 gives 1.
float AudioManager::MusicTarget(float targetVolume) {
  return std::clamp(targetVolume * MusicVolume() * MusicVolumeFactor(), 0.f, 1.f);
}

// --- state ----------------------------------------------------------------------

AudioManager::Mono* AudioManager::mono() { return GetAudioManagerState().mono.get(); }
platform::AudioSource* AudioManager::soundSource() { return GetAudioManagerState().soundSource.get(); }
const AudioManager::MusicSource& AudioManager::currentSource() { return GetAudioManagerState().currentSource; }
const std::string& AudioManager::currentTag() { return GetAudioManagerState().currentTag; }
float AudioManager::currentVolume() { return GetAudioManagerState().currentVolume; }

void AudioManager::OnInitialize() {
  AudioManagerState& s = GetAudioManagerState();
  if (s.mono) return;  // one persistent object per run
  platform::World& world = platform::CurrentEngine().world();
  platform::Object* object = world.CreateObject(kObjectName);
  world.DontDestroyOnLoad(object);
  s.mono = object->AddComponent<Mono>();
}

// --- music ----------------------------------------------------------------------

void AudioManager::PlayMusic(const std::string& tag, float volume) {
  AudioManagerState& s = GetAudioManagerState();
  // The tag alone decides: the same tag with a different volume changes nothing.
  if (tag == s.currentTag) return;
  s.currentTag = tag;
  s.currentVolume = volume;
  if (auto* m = s.mono.get()) m->Play(tag, volume, 1, 1);
}

void AudioManager::Mono::Awake() {
  // SetSoundVolume reaches the listener only when called, so the stored value is applied here at
  // start-up.
  platform::AudioListener::SetVolume(SoundVolume());
  GetAudioManagerState().soundSource = object().AddComponent<platform::AudioSource>();
}

void AudioManager::Mono::Start() { StartRoutine(WatchdogRoutine()); }

void AudioManager::Mono::Play(const std::string& tag, float volume, float fadeInTime, float fadeOutTime) {
  auto file = NextTrack(tag);
  if (!file) return;
  if (auto clip = platform::AudioClip::Load(file->path))
    StartRoutine(PlayRoutine(std::move(clip), volume, fadeInTime, fadeOutTime));
}

// The clip is taken by value so that the coroutine owns it across its waits, after Play has
// returned.
platform::Task<> AudioManager::Mono::PlayRoutine(platform::AudioClipPtr clip, float volume, float fadeInTime,
                                                 float fadeOutTime) {
  AudioManagerState& s = GetAudioManagerState();
  if (auto* old = s.currentSource.source.get()) {
    if (old->isPlaying()) {
      // Listed before the fade starts and before currentSource is overwritten, so that volume
      // changes still reach the old track and the fade's final erase finds it.
      s.fadingOut.push_back(s.currentSource);
      StartRoutine(FadeOutRoutine(old, fadeOutTime));
    }
    else object().world().Destroy(old);  // an ended track is not kept around
  }
  auto* source = object().AddComponent<platform::AudioSource>();
  // Effects are scaled by the listener volume; ignoring it here keeps the sound setting from
  // changing the music.
  source->SetIgnoreListenerVolume(true);
  // A looping track would never stop playing, and the watchdog would never move the rotation on.
  source->SetLoop(false);
  source->SetClip(std::move(clip));
  // Silent before Play, so the track isn't heard at another volume ahead of its fade.
  source->SetVolume(0);
  source->Play();
  // A handle rather than the raw pointer, since the source may be destroyed during a wait; it is
  // tested again after each one.
  platform::Ref<platform::AudioSource> mine = source;
  s.currentSource = MusicSource{volume, mine};

  // The target is read each frame, so a volume written during the fade holds;
  // the fade ends as soon as another track has taken over.
  while (mine && GetAudioManagerState().currentSource.source == mine && mine->volume() < MusicTarget(volume)) {
    co_await platform::EndOfFrame();
    if (!mine || GetAudioManagerState().currentSource.source != mine) break;
    // The fade time is for the full range 0 to 1: with 1 second and frames of 0.02 a target of 0.5
    // is reached after about 25 frames. A time of 0 or less gets there in one step.
    const float step = fadeInTime > 0 ? DeltaTime() / fadeInTime : 1.f;
    mine->SetVolume(std::min(MusicTarget(volume), mine->volume() + step));
  }
}

// Lowers the volume by a fixed rate, so a track at 0.5 with a time of 1 is gone in half a second,
// and a muted one at once. If the source vanishes during a wait, its list entry stays until the
// next finished fade or music volume change erases it.
platform::Task<> AudioManager::Mono::FadeOutRoutine(platform::Ref<platform::AudioSource> source, float fadeOutTime) {
  while (source && source->volume() > 0) {
    co_await platform::EndOfFrame();
    if (!source) co_return;
    const float step = fadeOutTime > 0 ? DeltaTime() / fadeOutTime : 1.f;
    source->SetVolume(std::max(0.f, source->volume() - step));
  }
  std::erase_if(GetAudioManagerState().fadingOut, [&](const MusicSource& m) { return !m.source || m.source == source; });
  if (auto* s = source.get()) object().world().Destroy(s);
}

platform::Task<> AudioManager::Mono::WatchdogRoutine() {
  for (;;) {
    // Waiting first gives start-up code time to choose a tag. A track ending 1 second after a
    // check is followed by about 4 seconds of silence.
    co_await platform::RealSeconds(kWatchdogSeconds);
    AudioManagerState& s = GetAudioManagerState();
    auto* source = s.currentSource.source.get();
    if (!source || !source->isPlaying()) Play(s.currentTag, s.currentVolume, 1, 1);
  }
}

// --- sound effects ----------------------------------------------------------------

void AudioManager::PlaySound(const platform::AudioClipPtr& soundClip, float pitch) {
  auto* source = soundSource();
  if (!soundClip || !source) return;
  source->PlayOneShot(soundClip);
  source->SetPitch(pitch);
}

namespace {
// Every entry equally likely, however long the list, from the seeded source.
std::size_t PickIndex(std::size_t count) {
  // The count must be at least 1, or the remainder below divides by zero; both callers return
  // early on an empty list. The cap keeps the conversion to int from overflowing.
  const int n = count > 2147483647u ? 2147483647 : int(count);
  const int roll = platform::Rng().Range(0, n);
  // A replaced source may answer outside the range; fold it back in.
  return std::size_t(((roll % n) + n) % n);
}
}  // namespace

void AudioManager::PlaySound(const std::vector<platform::AudioClipPtr>& soundClip, float pitch) {
  if (soundClip.empty()) return;
  PlaySound(soundClip[PickIndex(soundClip.size())], pitch);
}

void AudioManager::PlaySound(std::string_view path, float pitch) {
  // Without the manager's source nothing would play: don't load the clip either.
  if (path.empty() || !soundSource()) return;
  PlaySound(platform::AudioClip::Load(path), pitch);
}

void AudioManager::PlaySound(const std::vector<std::string>& paths, float pitch) {
  if (paths.empty()) return;
  // An empty path in the list can be picked, and that call then plays nothing.
  PlaySound(std::string_view(paths[PickIndex(paths.size())]), pitch);
}

}  // namespace tessaro
