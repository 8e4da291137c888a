/*
 * Checks audio sources in the engine fixture against the null back end, which records what was
 * played and keeps time without sound hardware, then runs the OpenAL back end into a wave file.
 * The fixture tests take clips made in memory or loaded by path, start them through a source, run
 * frames, and read the outcome from the source or from the recorded voices and their gains. The
 * last test has no fixture: it sets the driver up, plays one voice directly, closes the device,
 * and only then decodes the file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "support/capability.h"
#include "support/engine_fixture.h"

namespace platform {
namespace {

// A sine clip made in memory, `seconds` long.
AudioClipPtr Tone(std::string name, float seconds, int rate = 22050) {
  // The count is cut to whole samples: 0.5 s at 22050 Hz gives 11025.
  std::vector<std::int16_t> samples(std::size_t(seconds * float(rate)));
  // The peak of 12000 lies well within 16 bits, so the cast can't overflow. At 22050 Hz one cycle
  // of the 440 Hz tone takes about 50 samples.
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = std::int16_t(12000 * std::sin(2 * 3.14159265 * 440 * double(i) / rate));
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), rate, 1);
}

class AudioSourceTest : public testing_support::EngineTest {
 protected:
  // Makes a new object for each source, so one test can run several side by side. The clip may be
  // null, as in the one-shot test. Callers don't delete the returned pointer.
  AudioSource* NewSource(AudioClipPtr clip) {
    auto* s = world().CreateObject("Speaker")->AddComponent<AudioSource>();
    s->SetClip(std::move(clip));
    return s;
  }
  // Tests take a voice number from played(), in the order of the starts, and ask Gain() for that
  // voice.
  NullAudioBackend& recording() {
    auto* r = AudioSystem::Get().recording();
    EXPECT_NE(r, nullptr) << "headless runs use the null back end";
    return *r;
  }
  // Frames of 1/60 s until `seconds` of real time have passed.
  void Seconds(float seconds) { Frames(int(std::ceil(seconds * 60))); }
};

TEST_F(AudioSourceTest, TheNullBackEndKeepsTimeSoPlayingEnds) {
  // The 0.5 s clip lasts 0.5 / pitch seconds. At pitch 1 it still plays after 0.4 s and has ended
  // after 0.6 s; at pitch 2 it ends at 0.25 s, before 0.3 s; at pitch 0.5 it lasts 1 s, beyond 0.9
  // s. The looping one is in its third round at 1.3 s.
  struct Case {
    bool loop;
    float pitch;
    float after;
    bool playing;
  } cases[] = {
      {false, 1, 0.4f, true}, {false, 1, 0.6f, false}, {false, 2, 0.3f, false},
      {true, 1, 1.3f, true},  {false, 0.5f, 0.9f, true},
  };
  for (const auto& c : cases) {
    auto* s = NewSource(Tone("half", 0.5f));
    s->SetLoop(c.loop);
    s->SetPitch(c.pitch);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Seconds(c.after);
    EXPECT_EQ(s->isPlaying(), c.playing) << "loop " << c.loop << " pitch " << c.pitch << " after " << c.after;
    if (c.playing) {
      EXPECT_GT(s->time(), 0.f);
    }
    // Sources of earlier cases stay in the world, so a looping one would play on into the next
    // case. For a clip that already ran out this also checks that a late Stop changes nothing.
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
  }
}

TEST_F(AudioSourceTest, MasterVolumeScalesEverySourceButThoseThatIgnoreIt) {
  auto* effect = NewSource(Tone("fx", 2));
  auto* music = NewSource(Tone("music", 2));
  music->SetIgnoreListenerVolume(true);
  effect->SetVolume(0.5f);
  effect->Play();
  music->Play();
  auto& rec = recording();
  ASSERT_EQ(rec.played().size(), 2u);
  // The effect was started first, so record 0 is its voice. The size check above must stop the
  // test before these indexes are used.
  const int fxVoice = rec.played()[0].voice, musicVoice = rec.played()[1].voice;

  // The change reaches voices that are already playing, with no new Play and no frame between. The
  // effect gets 0.5 * 0.5 = 0.25, while the music keeps its own volume of 1.
  AudioListener::SetVolume(0.5f);
  EXPECT_FLOAT_EQ(rec.Gain(fxVoice), 0.25f);
  EXPECT_FLOAT_EQ(rec.Gain(musicVoice), 1.f);
  AudioListener::SetVolume(0);
  EXPECT_FLOAT_EQ(rec.Gain(fxVoice), 0.f);
  EXPECT_FLOAT_EQ(rec.Gain(musicVoice), 1.f);
  effect->SetVolume(3);  // clamped
  // The gain is read with the master back at 1, since at 0 it would hide the source's volume. A
  // volume kept at 3 would show as a gain of 3.
  AudioListener::SetVolume(1);
  EXPECT_FLOAT_EQ(rec.Gain(fxVoice), 1.f);
}

TEST_F(AudioSourceTest, OneShotsOverlapShareThePitchAndAreFreedWhenDone) {
  auto* s = NewSource(nullptr);
  s->PlayOneShot(Tone("a", 0.2f));
  s->PlayOneShot(Tone("b", 0.4f), 0.5f);
  // A null clip starts nothing, so the count below stays at 2.
  s->PlayOneShot(nullptr);
  EXPECT_EQ(s->oneShotCount(), 2);
  EXPECT_FALSE(s->isPlaying()) << "one-shots are not the source's clip";
  // The pitch is set after both have started and still shortens them: "a" lasts 0.2 / 1.5 = 0.13 s
  // and "b" 0.4 / 1.5 = 0.27 s. So one is left after 0.2 s and none after 0.4 s.
  s->SetPitch(1.5f);
  auto& rec = recording();
  ASSERT_EQ(rec.played().size(), 2u);
  EXPECT_EQ(rec.played()[1].clip, "b");
  EXPECT_FLOAT_EQ(rec.Gain(rec.played()[1].voice), 0.5f);
  Seconds(0.2f);  // "a" ran out at pitch 1.5
  EXPECT_EQ(s->oneShotCount(), 1);
  Seconds(0.2f);
  EXPECT_EQ(s->oneShotCount(), 0);
}

TEST_F(AudioSourceTest, ClipsLoadByPathAndAMissingOneIsReportedOnce) {
  auto click = AudioClip::Load("Sounds/ButtonClick");
  ASSERT_NE(click, nullptr) << "the generated effects are content";
  EXPECT_EQ(click->sampleRate(), 22050);
  EXPECT_EQ(click->channels(), 1);
  EXPECT_GT(click->length(), 0.01f);
  // This compares pointers: the second load must hand out the same clip object, not an equal copy.
  EXPECT_EQ(AudioClip::Load("Sounds/ButtonClick"), click) << "cached";

  EXPECT_EQ(AudioClip::Load("Sounds/NoSuchSound"), nullptr);
  EXPECT_EQ(AudioClip::Load("Sounds/NoSuchSound"), nullptr);
  EXPECT_EQ(AudioClip::Load("../outside"), nullptr);
  // Two failed loads by now, but one report, so the failure is remembered as well as the clip
  // would be.
  EXPECT_EQ(log_.Count("Sounds/NoSuchSound"), 1);
  auto* s = NewSource(AudioClip::Load("Sounds/NoSuchSound"));
  s->Play();  // silence, no failure
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PrefabFieldsAndCopiesStartSilent) {
  auto* s = world().CreateObject("Speaker")->AddComponent<AudioSource>();
  s->Load(Json::parse(R"({"clip": "Sounds/Win", "volume": 0.4, "pitch": 1.1, "loop": true})"));
  ASSERT_NE(s->clip(), nullptr);
  EXPECT_FLOAT_EQ(s->volume(), 0.4f);
  EXPECT_TRUE(s->loop());
  s->Play();
  // Copied while the original plays: the clip and settings carry over, the playback doesn't. If
  // the voice were copied too, two sources would steer the same sound.
  AudioSource copy(*s);
  EXPECT_FALSE(copy.isPlaying());
  EXPECT_EQ(copy.clip(), s->clip());
  EXPECT_FLOAT_EQ(copy.pitch(), 1.1f);
}

// The real back end through OpenAL Soft's file-writing driver: samples must
// reach the file. That driver needs no sound hardware, so it opens anywhere
// OpenAL Soft is installed.
TEST(AudioOpenAl, AGeneratedClipReachesTheWaveDriversFile) {
  // Declared before the back end, so the folder is removed after the device that writes into it is
  // gone.
  testing_support::TempDir dir;
  const auto wav = dir.path() / "out.wav";
  const auto conf = dir.path() / "alsoft.conf";
  // The temporary stream closes at the end of this statement, so the settings are complete on disk
  // before OpenAL reads them.
  std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wav.string() << "\n";
  ::setenv("ALSOFT_CONF", conf.c_str(), 1);
  ::setenv("ALSOFT_DRIVERS", "wave", 1);
  std::string error;
  auto backend = OpenOpenAlBackend(error);
  BRISK_REQUIRE_CAPABILITY("openal", backend != nullptr, "OpenAL opens no device here: " + error);
  auto clip = AudioClip::Load("Sounds/Start");
  ASSERT_NE(clip, nullptr);
  int voice = backend->CreateVoice();
  ASSERT_GE(voice, 0);
  backend->SetGain(voice, 1);
  backend->Play(voice, clip, 0);
  // The wait that follows ends with the clip or after 40 * 50 ms = 2 s, so a stuck voice can't
  // hang the test.
  EXPECT_TRUE(backend->IsPlaying(voice));
  // The wave driver mixes at the pace of a real device.
  for (int i = 0; i < 40 && backend->IsPlaying(voice); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  backend.reset();  // closes the device, which finishes the file
  ::unsetenv("ALSOFT_CONF");
  ::unsetenv("ALSOFT_DRIVERS");

  std::string decodeError;
  auto written = AudioClip::Decode(wav, "out", decodeError);
  ASSERT_TRUE(written) << "the wave driver wrote no file: " << decodeError;
  // A file of silence also decodes, so samples above 1000 in size are counted. Widening to int
  // first keeps abs correct for -32768.
  int loud = 0;
  for (auto s : written->samples()) loud += std::abs(int(s)) > 1000;
  EXPECT_GT(loud, 1000) << "the clip's samples came out";
}

}  // namespace
}  // namespace platform
