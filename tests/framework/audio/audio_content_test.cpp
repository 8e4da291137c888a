/*
 * Checks that the music and effects the game asks for are present in its real assets and have
 * plausible lengths. Music is looked up by tag in the resource index and then loaded by the path
 * found; effects are loaded directly by path. The music test ends by playing a tag through
 * AudioManager, which needs the manager initialized first.
 */
#include <gtest/gtest.h>

#include "framework/audio/audio_manager.h"
#include "framework/resources/resource_files.h"
#include "support/engine_fixture.h"

namespace tessaro {
namespace {

// The generated content as the game sees it through the build's resource index.
class AudioContentTest : public testing_support::EngineTest {};

TEST_F(AudioContentTest, TheGamesTagsFindTheGeneratedTrack) {
  AudioManager::OnInitialize();
  Frames(1);
  for (const char* tag : {"A", "menu"}) {
    auto files = ResourceFiles::FindAll(AudioManager::kMusicFolder, false,
                                        [&](const ResourceFiles::File& f) { return f.HasTag(tag); });
    // Has to stop the test, since front() on an empty list is undefined.
    ASSERT_FALSE(files.empty()) << tag;
    auto clip = platform::AudioClip::Load(files.front().path);
    ASSERT_NE(clip, nullptr) << files.front().path;
    EXPECT_GT(clip->length(), 20.f);
    EXPECT_LT(clip->length(), 31.f);
  }
  AudioManager::PlayMusic("A");
  // Stops here on null because the next line dereferences the source.
  ASSERT_NE(AudioManager::currentSource().source.get(), nullptr);
  EXPECT_TRUE(AudioManager::currentSource().source->isPlaying());
}

TEST_F(AudioContentTest, EveryEffectOfTheGameLoads) {
  for (const char* path : {"Sounds/ButtonClick", "Sounds/Start", "Sounds/Win", "Sounds/Lose", "Sounds/Contact",
                           "Sounds/Combo_1", "Sounds/Combo_2", "Sounds/Combo_3", "Sounds/Combo_4", "Sounds/Combo_5",
                           "Sounds/StartCombo", "Sounds/EndCombo", "Sounds/UnlockHero", "Sounds/UnlockChest",
                           "Sounds/GetGems"}) {
    auto clip = platform::AudioClip::Load(path);
    ASSERT_NE(clip, nullptr) << path;
    // The fixed rate and the bounds below catch a file that loads but is almost empty, or is as
    // long as a music track.
    EXPECT_EQ(clip->sampleRate(), 22050) << path;
    EXPECT_GT(clip->length(), 0.03f) << path;
    EXPECT_LT(clip->length(), 2.f) << path;
  }
}

}  // namespace
}  // namespace tessaro
