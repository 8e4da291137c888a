#pragma once
// The one place that knows where the game's assets live: the configuration
// asset "Configs/Factory" (sound clips, obstacle material) and lookups that
// find and instantiate level content by resource path.
#include <memory>
#include <string>
#include <vector>

#include "framework/core/static_config.h"
#include "game/model/heros_config.h"
#include "game/model/level_config.h"
#include "game/model/palette.h"
#include "platform/math/color.h"
#include "platform/records/math_json.h"
#include "platform/render/texture.h"
#include "platform/scene/object.h"

namespace brisk {

class Factory : public tessaro::StaticConfig<Factory> {
 public:
  static constexpr const char* kAssetName = "Factory";

  // Sound clip paths ("Sounds/Click"); empty plays nothing.
  struct SoundEffects {
    std::string buttonClick, start, win, lose, contact;
    std::vector<std::string> combos;
    std::string startCombo, endCombo, unlockHero, unlockChest, getGems;
    BRISK_RECORD(SoundEffects, buttonClick, start, win, lose, contact, combos, startCombo, endCombo, unlockHero,
                 unlockChest, getGems)
  };
  struct Material {
    platform::Color color = platform::Color::White();
    std::string texture;  // image path; empty: untextured
    BRISK_RECORD(Material, color, texture)
  };
  struct ObstacleMaterials {
    Material deactivated{{0.6f, 0.6f, 0.6f, 0.5f}, ""};  // every obstacle while a fever runs
    BRISK_RECORD(ObstacleMaterials, deactivated)
  };

  SoundEffects soundEffects;
  ObstacleMaterials obstacleMaterials;

  static const SoundEffects& Sounds() { return Instance().soundEffects; }
  static const ObstacleMaterials& Materials() { return Instance().obstacleMaterials; }

  struct Roads {
    // The theme's folder, "Game/Roads/Theme1".
    static std::string Folder(int themeId);
    // Listing of the theme folder (start and end pieces included), afresh each call.
    static std::vector<std::string> All(int themeId);
    static platform::Object* CreateStart(platform::Transform* parent, int themeId);
    static platform::Object* CreateEnd(platform::Transform* parent, int themeId);
    // The listing's entry at `index` modulo its length; none (logged) when
    // that entry is the start or end piece, which are never laid between.
    static platform::Object* Create(platform::Transform* parent, int themeId, int index);
  };

  struct Levels {
    static const std::vector<std::string>& All();
    // The definition at `index` clamped into the list; none when there is none.
    static const LevelConfig* Get(int index);
  };

  struct Heros {
    // One entry per listed file, in list order; a set that failed to load is
    // none, so the ids of the sets after it stay put.
    static const std::vector<std::shared_ptr<const HerosConfig>>& All();
    static platform::Object* Create(platform::Transform* parent);
    static platform::Object* CreateIllusion(platform::Transform* parent);
    // Position id % 9 of set id / 9; none when out of range.
    static const HerosConfig::Hero* GetVisual(int id);
  };

  struct Keys {
    static platform::Object* Create(platform::Transform* parent);
  };

  struct Followeds {
    static const std::vector<std::string>& All();
    // The food carrier; the gameplay's food component sits on it.
    static platform::Object* Create(platform::Transform* parent);
    static platform::Object* CreateVisual(platform::Transform* parent, int index);
    static platform::TexturePtr GetSprite(int index);
  };

  struct Gems {
    // The gem template on the gem physics layer.
    static platform::Object* Create(platform::Transform* parent);
  };

  struct Palettes {
    // "Game/Palettes", read once; the built-in look when it is missing.
    static const PaletteSet& All();
    static const Palette& For(int levelNumber, bool bonus) { return All().For(levelNumber, bonus); }
  };

  // Forgets the cached listings and loaded definitions (content rewritten).
  static void ClearCaches();

  BRISK_RECORD_DERIVED(Factory, tessaro::StaticConfigBase, soundEffects, obstacleMaterials)
};

}  // namespace brisk
