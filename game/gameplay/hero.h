#pragma once
// The player's character: its state, its size (the visual root's scale), and
// the combo and fever rules. Movement lives in HeroMovement.
#include <functional>
#include <string>
#include <vector>

#include "framework/animation/simple_animation.h"
#include "framework/core/base.h"
#include "game/gameplay/hero_state.h"
#include "platform/math/color.h"
#include "platform/records/record.h"
#include "game/gameplay/mesh_shape.h"

namespace brisk {

class HeroMovement;

// Ids of the hero's animation clips in its animation player.
namespace HeroClip {
inline constexpr int Idle = 0;       // after the finish
inline constexpr int Run = 1;        // while the hero runs
inline constexpr int KnockBack = 2;  // on a knock-back
inline constexpr int Finish = 3;     // at the end of the road
inline constexpr int Fall = 4;       // into a dead zone
}  // namespace HeroClip

class Hero : public tessaro::Base {
 public:
  using StateMode = brisk::StateMode;

  // Called after every state change with the new state.
  std::function<void(StateMode)> OnStateChanged;

  // Paths below the hero of its parts; the visual root's scale is the hero's size.
  std::string visula = "Visual";
  std::string body = "Visual/Body";
  std::string face = "Visual/Face";
  std::string comboParticle = "ComboParticle";
  // Path of the animation player (a SimpleAnimation) that plays the hero's
  // clips by id; its clips animate the body and face, never the visual root's
  // scale, which is the hero's size.
  std::string animator = "Visual";
  // Lengths in seconds of clips 0 to 3 for a hero without an animation player.
  std::vector<float> clipLengths{1, 1, 0.6f, 1.2f};
  float destSpeedFactor = 1;

  // What happened to this hero, for tools and bots.
  struct Tally {
    int combos = 0;      // clean passes counted toward a combo
    int fevers = 0;
    int knockBacks = 0;
  };

  StateMode State() const { return state_; }
  void SetState(StateMode state);
  bool IsImortal() const { return imortal_; }
  void SetImortal(bool value) { imortal_ = value; }
  const Tally& tally() const { return tally_; }
  // The id of the clip last asked for; -1 before any.
  int lastClip() const { return lastClip_; }
  bool comboParticlePlaying() const;

  Hero* Setup(int heroId);
  void Go();
  void AddSize(float value);
  void Impulsed();
  void AddCombo();
  void Losing();
  void Revived();
  void Losed();
  platform::Color GetAverageColor() const;
  float Progress() const;

  platform::Transform* Visual() const;
  HeroMovement* Movement() const;
  MeshShape* Body() const;
  tessaro::SimpleAnimation* Animator() const;

  void Update() override;

  BRISK_RECORD(Hero, visula, body, face, comboParticle, animator, clipLengths, destSpeedFactor)

 private:
  void PlayClip(int clip);
  void SetComboParticle(bool playing);
  void EndFever();
  float ClipLength(int clip) const;

  StateMode state_ = StateMode::Ready;
  bool imortal_ = false;
  Tally tally_;
  int lastClip_ = -1;
  bool warnedSize_ = false;
};

}  // namespace brisk
