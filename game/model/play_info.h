#pragma once
// The level being played: its parameters, counters and result. One play at
// a time; reset at the start of every level preparation.
#include <functional>
#include <string>
#include <vector>

#include "game/model/config_model.h"
#include "game/model/rewards.h"

namespace brisk {
namespace info {

// Counters for the on-screen resource presenters.
struct Stats {
  int startScore = 0, grabbedScore = 0, availableScore = 0;
  int startGems = 0, grabbedGems = 0, availableGems = 0;
  int startCoins = 0, grabbedCoins = 0, availableCoins = 0;
  int startKeys = 0, grabbedKeys = 0, availableKeys = 0;
  int TotalScore() const { return startScore + grabbedScore; }
  int TotalGems() const { return startGems + grabbedGems; }
  int TotalCoins() const { return startCoins + grabbedCoins; }
  int TotalKeys() const { return startKeys + grabbedKeys; }
};

struct Level {
  enum Mode { Campaign = 0, Bonus = 1, Challenging = 2 };
  std::string name;
  int keys = 0;  // paid on a win whether or not the key object was touched
  int theme = 0;
  int comboCount = 0;  // 0 disables combos
  std::vector<int> segments;
  model::Float2 foodSpeed{1, 1};  // at the start (x) and the end (y) of the road
  model::Reward reward;
  Mode mode = Campaign;
  int number = 0;
};

struct Player {};
struct Reward {};

}  // namespace info

class PlayInfo {
 public:
  struct Result {
    int totalGems = 0;
    int grabGems = 0;
    int grabFoods = 0;
    int combo = 0;
    Rewards::Result reward;
  };

  using DecisionCallback = std::function<void(std::function<void(bool)>)>;
  using ContinuationCallback = std::function<void(std::function<void()>)>;

  static info::Stats stats;
  static info::Level level;
  static info::Player player;
  static info::Reward reward;
  static DecisionCallback onLeave;
  static DecisionCallback onLosing;
  static ContinuationCallback onLosed;
  static ContinuationCallback onWin;
  static int heroId;
  static int foodId;  // 0: no food target (bonus level)
  static Result result;

  // Fresh records, cleared callbacks.
  static void Reset();
  // A gem was picked up: the play's result and the on-screen counters.
  static void GrabGem();
  // The reward of a won level, into result.reward.
  static void Finished();
  // The food bonus position of `foodId` when the food was caught, else -1.
  static int FoodIndex();
};

}  // namespace brisk
