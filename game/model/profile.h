#pragma once
// The game's view of the player profile: its own members and rules over the
// infrastructure profile, which owns loading, saving and the currencies.
#include "game/model/profile_model.h"

namespace brisk {

class Profile {
 public:
  static constexpr int kMaxKeys = 3;

  // Start-up hook (moment 3, before the first scene loads): the profile
  // creates, stores and loads ProfileModel from then on.
  static void Initialize();

  static ProfileModel& Data();

  static int Hero() { return Data().heroId; }
  static void SetHero(int id) { Data().heroId = id; }
  static int Skill() { return Data().skill; }
  static void SetSkill(int value) { Data().skill = value; }
  static int Foods() { return Data().food; }
  static void SetFoods(int value) { Data().food = value; }
  static bool DidCheckInstagram() { return Data().didCheckInstagram; }
  static void SetDidCheckInstagram(bool value) { Data().didCheckInstagram = value; }
  static int MyTest() { return Data().mytest; }

  static int Keys();
  // Stored clamped to 0..3.
  static void SetKeys(int value);
  // A multiple of 4 (0 included): the next level is the bonus level.
  static bool IsFoodFull();

  static bool HasHero(int id);
  // Appends `id` unless it is owned already.
  static void AddHero(int id);

  // The first-start preset; does nothing after the first session.
  static void StartFirstSession();
};

}  // namespace brisk
