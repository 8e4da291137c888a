#pragma once
// A fresh engine with the model registered, over the shipped assets or over
// a content folder that the test writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/core/core.h"
#include "framework/resources/resource_files.h"
#include "game/model/factory.h"
#include "game/model/profile.h"
#include "game/model/register_model.h"
#include "platform/resources/resources.h"
#include "support/engine_fixture.h"

namespace brisk::testing {

inline const std::filesystem::path kShippedAssets = BRISK_SOURCE_DIR "/assets";

class ModelTest : public testing_support::EngineTest {
 protected:
  ModelTest() {
    RegisterModel();
    platform::resources::SetRoot(kShippedAssets);
    Factory::ClearCaches();
    Profile::Initialize();
  }
  ~ModelTest() override {
    platform::resources::SetRoot(kShippedAssets);
    platform::resources::SetGeneratedRoot(BRISK_GENERATED_ASSET_DIR);
  }

  // Points the resources at a fresh, empty content folder without the
  // build's resource index, so listings come from the folder itself.
  void UseOwnContent() {
    // The shipped security texts, read before the switch, keep the object store working.
    tessaro::Core::Instance();
    platform::resources::SetRoot(content_.path());
    platform::resources::SetGeneratedRoot(content_.path() / "no-index");
    tessaro::ResourceFiles::Reset();
    Factory::ClearCaches();
  }
  // Writes `text` to <content>/<relative>, creating its folders.
  void Write(const std::string& relative, const std::string& text) {
    auto path = content_.path() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    platform::resources::ClearCache();
  }
  const std::filesystem::path& content() const { return content_.path(); }

 private:
  testing_support::TempDir content_;
};

}  // namespace brisk::testing
