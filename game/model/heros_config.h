#pragma once
// A hero set under "Game/Heroes/": up to nine heroes, each a body colour and
// a face sprite. A hero id is set index * 9 + position in the set.
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/records/math_json.h"
#include "platform/records/record.h"
#include "platform/render/texture.h"

namespace brisk {

struct HerosConfig {
  static constexpr int kSetSize = 9;
  enum UnlockType { ByGem = 0, FromChest = 1 };

  struct Hero {
    std::string sprite;  // image path of the face and icon, e.g. "Game/Heroes/Faces/Smile"
    platform::Color color = platform::Color::White();
    // The face image, loaded on first use; none when it is missing.
    platform::TexturePtr Sprite() const;
    BRISK_RECORD(Hero, sprite, color)
  };

  std::string title = "Set Name";
  UnlockType unlockType = ByGem;
  std::vector<Hero> heros;

  template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>
  friend void to_json(J& j, const HerosConfig& t) {
    j = J::object();
    j["title"] = t.title;
    j["unlockType"] = static_cast<int>(t.unlockType);
    j["heros"] = t.heros;
  }
  template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>
  friend void from_json(const J& j, HerosConfig& t) {
    if (!j.is_object()) {
      ::platform::RecordIssues::Report("HerosConfig: not an object");
      return;
    }
    ::platform::record::ReadMember(j, "title", t.title);
    int unlock = t.unlockType;
    ::platform::record::ReadMember(j, "unlockType", unlock);
    if (unlock == ByGem || unlock == FromChest) t.unlockType = static_cast<UnlockType>(unlock);
    else ::platform::RecordIssues::Report("unlockType: " + std::to_string(unlock) + " is not 0 or 1");
    ::platform::record::ReadMember(j, "heros", t.heros);
  }
};

}  // namespace brisk
