/*
 * Tests the static AudioManager on a real engine whose audio goes to a recording backend: track
 * rotation, the watchdog that restarts music, fades, stored volumes and random effect picks. The
 * fixture writes short WAV files into a temporary folder, points the resource and data folders at
 * temporary ones and starts an engine. Calling Start again stands for a new run, since the
 * preferences live in the data folder and outlast the engine. Tests then let frames pass at 60 a
 * second and read the music sources, the stored preferences or the backend's list of played clips.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <optional>

#include "framework/audio/audio_manager.h"
#include "framework/resources/resource_files.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_system.h"
#include "platform/random/random.h"
#include "platform/resources/resources.h"
#include "platform/scene/object.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"
#include "support/engine_fixture.h"

namespace tessaro {
namespace {

using platform::AudioSource;

// Music and effects written into a temporary asset folder, listed by a
// hand-made resource index; the engine can be restarted over the same data.
class AudioManagerTest : public ::testing::Test {
 protected:
  AudioManagerTest() {
    // The folders must be set before Start, which brings up the engine and the manager on top of
    // them. The generated root is emptied so that no built assets mix with the files written here.
    platform::resources::SetRoot(assets_.path());
    platform::resources::SetGeneratedRoot("");
    // Tests count on these lengths: a track ends after 3 s, an effect after 0.2 s.
    for (const char* name : {"A_1", "A_2", "A_3", "menu_1"}) Write(std::string("Musics/") + name, 3);
    for (const char* name : {"Sounds/Hit_1", "Sounds/Hit_2", "Sounds/Hit_3"}) Write(name, 0.2f);
    platform::paths::SetDataDir(data_.path());
    Start();
  }
  ~AudioManagerTest() override {
    // The engine goes first, while the folders it was started on still exist. The resource roots
    // are shared by the whole process, so they are put back for the tests that follow.
    engine_.reset();
    platform::resources::SetRoot(BRISK_DEFAULT_ASSET_DIR);
    platform::resources::SetGeneratedRoot(BRISK_GENERATED_ASSET_DIR);
  }

  void Write(const std::string& path, float seconds) {
    std::vector<float> samples(std::size_t(seconds * 8000));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(float(i) * 0.3f);
    std::filesystem::create_directories((assets_.path() / path).parent_path());
    // A failed assertion leaves only this function, so the failure is recorded while the set-up
    // carries on.
    ASSERT_TRUE(platform::WriteWav(assets_.path() / (path + ".wav"), samples, 8000));
  }
  static ResourceFiles::File Track(const std::string& name, int id, std::vector<std::string> tags) {
    ResourceFiles::File f;
    // The path carries no extension, in the form in which clip names are compared later; the WAV
    // file on disk adds ".wav".
    f.path = "Musics/" + name;
    f.dire = "Musics/";
    f.name = name;
    f.ids = {id};
    f.tags = std::move(tags);
    return f;
  }
  // A fresh engine over the same data folder, the way a new run starts.
  void Start() {
    engine_.reset();
    engine_.emplace();
    // Listed out of id order: the rotation follows the ids.
    ResourceFiles::Instance().files = {Track("A_3", 3, {"A"}), Track("menu_1", 1, {"menu"}),
                                       Track("A_1", 1, {"A"}), Track("A_2", 2, {"A"})};
    AudioManager::OnInitialize();
    // The first frame of a run has no length, so it is spent here and the tests' seconds are
    // counted in full frames.
    engine_->RunFrames(1);
  }
  void Seconds(float s) { engine_->RunFrames(int(std::lround(s * 60))); }

  // Null while no music has been started; the watchdog test relies on that.
  AudioSource* Music() { return AudioManager::currentSource().source.get(); }
  std::string MusicClip() {
    auto* m = Music();
    return m && m->clip() ? m->clip()->name() : "";
  }
  std::vector<AudioSource*> MusicSources() {
    std::vector<AudioSource*> out;
    // Music tracks and the effects source are components of the same object, so the effects source
    // is left out. Tracks still fading out are included, which lets a test see whether an old one
    // was left behind.
    for (auto* s : platform::CurrentEngine().world().Find(AudioManager::kObjectName)->GetComponents<AudioSource>())
      if (s != AudioManager::soundSource()) out.push_back(s);
    return out;
  }
  platform::NullAudioBackend& Recording() { return *platform::AudioSystem::Get().recording(); }

  testing_support::TempDir assets_, data_;
  platform::log::Capture log_;
  // An optional lets Start end one engine and build the next in the same place.
  std::optional<platform::Engine> engine_;
};

TEST_F(AudioManagerTest, TracksRotateByTheStoredCounterAcrossEndsAndRestarts) {
  AudioManager::PlayMusic("A");
  AudioManager::PlayMusic("A");
  EXPECT_EQ(MusicClip(), "Musics/A_1");
  EXPECT_EQ(MusicSources().size(), 1u) << "the same tag twice starts one track";
  // The counter was 0 and picked A_1; it now holds the index of the next track. The second call
  // with the same tag must not move it.
  EXPECT_EQ(platform::prefs::GetInt("AudioManager.MusicIndex.A"), 1);

  Seconds(3.1f);
  EXPECT_FALSE(Music()->isPlaying()) << "the track ended";
  // This brings the clock to 5.1 s, just past the watchdog's look at 5 s, while the track had
  // ended at 3 s.
  Seconds(2);  // the watchdog looks every 5 s of real time
  EXPECT_EQ(MusicClip(), "Musics/A_2") << "the watchdog started the next one";
  EXPECT_TRUE(Music()->isPlaying());
  EXPECT_EQ(MusicSources().size(), 1u) << "the ended track was removed";

  Start();  // a new run
  AudioManager::PlayMusic("A");
  EXPECT_EQ(MusicClip(), "Musics/A_3");
  // A_3 ends at 3 s and the look at 5 s starts A_1, wrapping round the three tracks. A_1 ends at
  // about 8 s, but the next look is not before 10 s, so it is still the current clip.
  Seconds(8.2f);
  EXPECT_EQ(MusicClip(), "Musics/A_1");
}

// A rotation counter edited or worn out of range still picks one of the
// tag's tracks, and the next one stored is in range again.
TEST_F(AudioManagerTest, OutOfRangeStoredCountersStillPickATrack) {
  struct Case {
    const char* name;
    int stored;
    const char* track;
    int next;
  };
  // The track is the stored value modulo 3, lifted to 0..2: -1 gives index 2, A_3; INT_MIN leaves
  // -2, which becomes 1, A_2; INT_MAX leaves 1, also A_2. The value stored next is one higher, so
  // a negative counter climbs by one a pick, while INT_MAX goes to 0 instead of overflowing.
  const Case cases[] = {
      {"minus one", -1, "Musics/A_3", 0},
      {"minus the track count", -3, "Musics/A_1", -2},
      {"most negative", INT_MIN, "Musics/A_2", INT_MIN + 1},
      {"largest", INT_MAX, "Musics/A_2", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::prefs::SetInt("AudioManager.MusicIndex.A", c.stored);
    AudioManager::PlayMusic("A");
    EXPECT_EQ(MusicClip(), c.track);
    EXPECT_EQ(platform::prefs::GetInt("AudioManager.MusicIndex.A"), c.next);
    AudioManager::PlayMusic("menu");  // so the next case starts a fresh "A" track
  }
}

TEST_F(AudioManagerTest, TheWatchdogPlaysMenuWhenNothingWasAskedFor) {
  // 4.8 s and then 5.2 s fall on either side of the watchdog's first look at 5 s.
  Seconds(4.8f);
  EXPECT_EQ(Music(), nullptr);
  Seconds(0.4f);
  EXPECT_EQ(MusicClip(), "Musics/menu_1");
  EXPECT_EQ(AudioManager::currentTag(), "menu");

  AudioManager::PlayMusic("NoSuchTag");  // nothing to switch to: the menu keeps playing
  // The menu track started at about 5 s and lasts 3 s; at 6.7 s it is still in its first pass, so
  // it plays on by itself and not through the watchdog.
  Seconds(1.5f);
  EXPECT_EQ(MusicClip(), "Musics/menu_1");
  EXPECT_TRUE(Music()->isPlaying());
}

TEST_F(AudioManagerTest, FadesReachTheirTargetsOnScaledTimeAndFreezeAtScaleZero) {
  AudioManager::SetMusicVolumeFactor(0.5f);
  AudioManager::PlayMusic("A", 0.8f);
  // A new track starts silent and rises by 1 per second, so 0.2 s later it stands at 0.2 whatever
  // its target is.
  EXPECT_FLOAT_EQ(Music()->volume(), 0);
  Seconds(0.2f);
  const float midway = Music()->volume();
  EXPECT_NEAR(midway, 0.2f, 0.02f);
  platform::CurrentEngine().time().SetTimeScale(0);
  Seconds(1);
  EXPECT_FLOAT_EQ(Music()->volume(), midway);
  platform::CurrentEngine().time().SetTimeScale(1);
  // The fade needs only 0.2 s more to get from 0.2 to 0.4; the rest of the half second shows that
  // it stops there.
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(Music()->volume(), 0.4f) << "target 0.8 x 1 x 0.5, never beyond";
  // The source keeps the volume that was asked for; the music volume and its factor are multiplied
  // in separately.
  EXPECT_FLOAT_EQ(AudioManager::currentSource().targetVolume, 0.8f);

  AudioSource* old = Music();
  AudioManager::PlayMusic("menu");
  Seconds(0.2f);
  EXPECT_NEAR(old->volume(), 0.2f, 0.02f) << "fading out at 1 per second";
  // The old track started its fade-out at 0.4, so it is at 0 and removed after 0.4 s. The pointer
  // to it must not be used from here on.
  Seconds(0.3f);
  EXPECT_EQ(MusicSources().size(), 1u) << "the old track is removed at 0";
}

TEST_F(AudioManagerTest, ASwitchDuringAFadeInLeavesNoOldTrackPlaying) {
  AudioManager::PlayMusic("A");
  Seconds(0.3f);
  AudioManager::PlayMusic("menu");
  // The old track had reached 0.3 and needs 0.3 s to fade out; the new one needs a full second to
  // reach 1.
  Seconds(1.2f);
  auto sources = MusicSources();
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0]->clip()->name(), "Musics/menu_1");
  EXPECT_FLOAT_EQ(sources[0]->volume(), 1);

  // Back and forth within one fade: only the last request is heard in the end.
  AudioManager::PlayMusic("A");
  Seconds(0.1f);
  AudioManager::PlayMusic("menu");
  Seconds(0.1f);
  AudioManager::PlayMusic("A");
  Seconds(1.5f);
  sources = MusicSources();
  ASSERT_EQ(sources.size(), 1u);
  // Which of the three tracks comes up depends on the counter, so only the common start of their
  // names, nine characters long, is compared.
  EXPECT_EQ(sources[0]->clip()->name().substr(0, 9), "Musics/A_");
}

TEST_F(AudioManagerTest, VolumesApplyAtOnceAndAreStored) {
  AudioManager::PlayMusic("A", 0.5f);
  Seconds(1);
  ASSERT_FLOAT_EQ(Music()->volume(), 0.5f);
  AudioManager::SetMusicVolume(0);
  EXPECT_FLOAT_EQ(Music()->volume(), 0);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(Music()->volume(), 0) << "and stays silent";
  AudioManager::SetMusicVolume(1);
  AudioManager::SetMusicVolumeFactor(0.5f);
  // Asked volume 0.5 x music volume 1 x factor 0.5, applied without a fade.
  EXPECT_FLOAT_EQ(Music()->volume(), 0.25f);

  AudioSource* old = Music();
  AudioManager::PlayMusic("menu", 1);
  // After 0.1 s both tracks sound, the old one falling and the new one rising, so muting has to
  // reach both.
  Seconds(0.1f);
  AudioManager::SetMusicVolume(0);
  EXPECT_FLOAT_EQ(old->volume(), 0) << "a track fading out is muted too";
  EXPECT_FLOAT_EQ(Music()->volume(), 0);
  AudioManager::SetMusicVolume(1);
  AudioManager::PlayMusic("A", 0.5f);
  Seconds(1.5f);

  AudioManager::SetSoundVolume(0);
  EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0);
  AudioManager::PlaySound("Sounds/Hit_1");
  auto& rec = Recording();
  ASSERT_EQ(rec.played().back().clip, "Sounds/Hit_1");
  EXPECT_FLOAT_EQ(rec.Gain(rec.played().back().voice), 0) << "effects follow the master volume";
  int musicVoice = -1;
  // The loop does not stop at a match, so it ends with the latest voice that played this clip.
  for (const auto& p : rec.played())
    if (p.clip == MusicClip()) musicVoice = p.voice;
  // 0.5 x 1 x 0.5 as before, although the listener's volume is 0.
  EXPECT_FLOAT_EQ(rec.Gain(musicVoice), 0.25f) << "music does not";

  // A new engine over the same data folder must read back the three volumes set above.
  Start();
  EXPECT_FLOAT_EQ(AudioManager::MusicVolume(), 1);
  EXPECT_FLOAT_EQ(AudioManager::MusicVolumeFactor(), 0.5f);
  EXPECT_FLOAT_EQ(AudioManager::SoundVolume(), 0);
  EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0) << "the master volume is set at start-up";
}

TEST_F(AudioManagerTest, RandomEffectPicksReachEveryClipAndSetThePitch) {
  auto* scripted = new platform::ScriptedRandom;
  platform::SetRandom(std::unique_ptr<platform::Random>(scripted));
  // Five rolls over three clips: 98 modulo 3 is 2 and 99 modulo 3 is 0, so the last two picks are
  // Hit_3 and Hit_1.
  for (int roll : {0, 1, 2, 98, 99}) scripted->PushInt(roll);
  const std::vector<std::string> hits = {"Sounds/Hit_1", "Sounds/Hit_2", "Sounds/Hit_3"};
  for (int i = 0; i < 5; ++i) AudioManager::PlaySound(hits, 1.02f);
  std::vector<std::string> played;
  for (const auto& p : Recording().played()) played.push_back(p.clip);
  EXPECT_EQ(played, (std::vector<std::string>{"Sounds/Hit_1", "Sounds/Hit_2", "Sounds/Hit_3", "Sounds/Hit_3",
                                              "Sounds/Hit_1"}));
  EXPECT_FLOAT_EQ(AudioManager::soundSource()->pitch(), 1.02f);

  // Longer than the 0.2 s effects, so the one-shots have run out and the count below starts from
  // none.
  Seconds(0.3f);
  EXPECT_EQ(AudioManager::soundSource()->oneShotCount(), 0);
  Recording().ClearPlayed();
  // An empty list, a null clip, an empty path and a path without a file must each pass without
  // anything reaching the backend.
  AudioManager::PlaySound(std::vector<std::string>{});
  AudioManager::PlaySound(std::vector<platform::AudioClipPtr>{});
  AudioManager::PlaySound(platform::AudioClipPtr{});
  AudioManager::PlaySound("");
  AudioManager::PlaySound("Sounds/Missing");
  EXPECT_TRUE(Recording().played().empty());
  AudioManager::PlaySound(platform::AudioClip::Load("Sounds/Hit_2"), 1);
  AudioManager::PlaySound(platform::AudioClip::Load("Sounds/Hit_2"), 1);
  EXPECT_EQ(AudioManager::soundSource()->oneShotCount(), 2) << "effects overlap on the shared source";
}

// Answers the top of whatever range it is asked for.
class TopOfRange : public platform::Random {
 public:
  float Value() override { return 1; }
  int Range(int lo, int hi) override {
    asked.emplace_back(lo, hi);
    // The upper bound is exclusive, so the top is hi - 1; an empty range answers lo.
    return hi > lo ? hi - 1 : lo;
  }
  std::vector<std::pair<int, int>> asked;
};

// Long lists: every entry can play, each as likely as the others.
TEST_F(AudioManagerTest, RandomEffectPicksAreUniformOverLongLists) {
  constexpr int kCount = 150;
  std::vector<platform::AudioClipPtr> clips;
  std::vector<std::string> paths;
  for (int i = 0; i < kCount; ++i) {
    clips.push_back(std::make_shared<platform::AudioClip>("clip_" + std::to_string(i),
                                                          std::vector<std::int16_t>(16, 0), 8000, 1));
    // Only the last path names a real file, so a recorded Hit_2 proves that the last entry was
    // chosen.
    paths.push_back(i == kCount - 1 ? "Sounds/Hit_2" : "Sounds/Missing_" + std::to_string(i));
  }

  // SetRandom owns the object; the raw pointer is read below before the seeded source replaces it.
  auto* top = new TopOfRange;
  platform::SetRandom(std::unique_ptr<platform::Random>(top));
  AudioManager::PlaySound(clips);
  AudioManager::PlaySound(paths);
  ASSERT_EQ(Recording().played().size(), 2u);
  EXPECT_EQ(Recording().played()[0].clip, "clip_149");
  EXPECT_EQ(Recording().played()[1].clip, "Sounds/Hit_2");
  EXPECT_EQ(top->asked, (std::vector<std::pair<int, int>>{{0, kCount}, {0, kCount}})) << "one roll over the list";

  platform::SetRandom(std::make_unique<platform::SeededRandom>(11));
  Recording().ClearPlayed();
  // 4500 picks over 150 entries give a mean of 30 each with a standard deviation of about 5.5, so
  // the bounds of 8 and 60 lie at least four deviations away. The fixed seed makes the counts
  // repeat from run to run.
  constexpr int kPicks = 30 * kCount;
  for (int i = 0; i < kPicks; ++i) AudioManager::PlaySound(clips);
  std::map<std::string, int> counts;
  for (const auto& p : Recording().played()) ++counts[p.clip];
  // A clip that was not played has no entry in the map, so the loop below would miss it; the size
  // check catches it.
  EXPECT_EQ(counts.size(), std::size_t(kCount)) << "every entry played";
  for (const auto& [clip, n] : counts) {
    EXPECT_GT(n, 8) << clip;
    EXPECT_LT(n, 60) << clip;
  }
}

}  // namespace
}  // namespace tessaro
