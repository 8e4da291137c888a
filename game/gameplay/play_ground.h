#pragma once
// The scene root of a level: builds the road of the current play from its
// pieces, the hero, the food target and the illusion, and clears the
// previous level first.
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace brisk {

class Hero;
class HeroIllusion;
class Followed;

class PlayGround : public platform::Component {
 public:
  static inline platform::Ref<Hero> hero;
  static inline platform::Ref<HeroIllusion> heroIllusion;
  static inline platform::Ref<Followed> followed;  // none on a bonus level
  static inline platform::Ref<PlayGround> instance;

  // The scene's playground; a new object named "PlayGround" when there is none.
  static PlayGround* Instance();

  void Load();
  void LoadRoads();
  void ResetHero();
  void LoadFollowed();
  void LoadIllusion();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace brisk
