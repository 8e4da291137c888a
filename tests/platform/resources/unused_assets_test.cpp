// Releasing unused assets: each cache drops what only it holds, keeps what a
// user holds, and an asset it dropped is loaded again on its next use.
#include "platform/resources/unused_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resources.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/ui/sprite.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::EngineTest;
using testing_support::TempDir;

// One kind of cached asset: how to write its file in one of two versions,
// load it through its cache, and read back which version was loaded.
struct AssetKind {
  std::string name;
  std::function<void(const std::filesystem::path& base, int version)> write;
  std::function<std::shared_ptr<const void>(const std::string& path)> load;
  std::function<int(const std::shared_ptr<const void>&)> version;
};

void PrintTo(const AssetKind& c, std::ostream* out) { *out << c.name; }

void WriteImage(const std::filesystem::path& base, int version) {
  platform::Texture t;
  t.width = t.height = 2;
  t.rgba.assign(16, 255);
  const platform::Color colour = version == 1 ? platform::Color{1, 0, 0, 1} : platform::Color{0, 0, 1, 1};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) t.SetPixel(x, y, colour);
  ASSERT_TRUE(platform::WritePng(t, base.string() + ".png"));
}

int ImageVersion(const platform::Texture& t) { return t.Pixel(0, 0).r > 0.5f ? 1 : 2; }

const AssetKind kKinds[] = {
    {"Texture", WriteImage,
     [](const std::string& p) { return std::shared_ptr<const void>(platform::CachedTexture(p)); },
     [](const std::shared_ptr<const void>& a) {
       return ImageVersion(*static_cast<const platform::Texture*>(a.get()));
     }},
    {"Sprite", WriteImage,
     [](const std::string& p) { return std::shared_ptr<const void>(platform::ui::LoadSprite(p)); },
     [](const std::shared_ptr<const void>& a) {
       return ImageVersion(*static_cast<const platform::ui::Sprite*>(a.get())->texture);
     }},
    {"SoundClip",
     [](const std::filesystem::path& base, int version) {
       ASSERT_TRUE(platform::WriteWav(base.string() + ".wav", std::vector<float>(version * 100, 0.25f), 8000));
     },
     [](const std::string& p) { return std::shared_ptr<const void>(platform::AudioClip::Load(p)); },
     [](const std::shared_ptr<const void>& a) {
       return static_cast<const platform::AudioClip*>(a.get())->frames() / 100;
     }},
};

// A fresh engine reading content from a fresh folder.
class AssetFolder : public EngineTest {
 protected:
  AssetFolder() : previousRoot_(platform::resources::Root()) { platform::resources::SetRoot(content_.path()); }
  ~AssetFolder() override { platform::resources::SetRoot(previousRoot_); }
  const std::filesystem::path& content() const { return content_.path(); }

 private:
  TempDir content_;
  std::filesystem::path previousRoot_;
};

class UnusedAssets : public AssetFolder, public testing::WithParamInterface<AssetKind> {
 protected:
  // Writes version `version` of the asset at `path`.
  void Write(const std::string& path, int version) { GetParam().write(content() / path, version); }
  std::shared_ptr<const void> Load(const std::string& path) { return GetParam().load(path); }
  int Version(const std::shared_ptr<const void>& asset) { return GetParam().version(asset); }
};

TEST_P(UnusedAssets, WhatNothingHoldsIsDroppedAndLoadedAgainOnNextUse) {
  Write("Loose", 1);
  Write("Held", 1);
  std::shared_ptr<const void> held = Load("Held");
  std::weak_ptr<const void> loose = Load("Loose");
  ASSERT_FALSE(loose.expired()) << "the cache keeps what it loaded";
  ASSERT_EQ(Version(loose.lock()), 1);

  Write("Loose", 2);
  Write("Held", 2);
  EXPECT_EQ(Version(Load("Loose")), 1) << "until it is released, the cached asset is used again";
  EXPECT_GE(platform::resources::UnloadUnusedAssets(), 1u);

  EXPECT_TRUE(loose.expired()) << "an asset only the cache held is dropped";
  EXPECT_EQ(Version(Load("Loose")), 2) << "and read from its file again on its next use";
  EXPECT_EQ(Load("Held"), held) << "an asset someone holds stays as it is";
  EXPECT_EQ(Version(held), 1);
}

INSTANTIATE_TEST_SUITE_P(Caches, UnusedAssets, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<AssetKind>& info) { return info.param.name; });

// Renderers name their texture by path and look it up as they draw, so the
// cache holds it alone between frames; it is in use all the same, even on an
// inactive object.
using UnusedTextures = AssetFolder;

TEST_F(UnusedTextures, ATextureThatARendererNamesIsKept) {
  WriteImage(content() / "Face", 1);
  platform::Object* face = world().CreateObject("Face");
  face->AddComponent<platform::SpriteRenderer>()->texture = "Face";
  face->SetActive(false);
  std::weak_ptr<platform::Texture> cached = platform::CachedTexture("Face");
  ASSERT_FALSE(cached.expired());

  platform::resources::UnloadUnusedAssets();
  EXPECT_FALSE(cached.expired()) << "the renderer's texture was dropped and would be read from disk again";

  world().Destroy(face);
  Frames(1);
  platform::resources::UnloadUnusedAssets();
  EXPECT_TRUE(cached.expired()) << "once no renderer names it, it is unused";
}

}  // namespace
