#pragma once
// The records of the game configuration: plain data mapped to JSON by member
// name. Members a text does not mention keep the defaults written here.
#include <string>
#include <vector>

#include "framework/core/type_value.h"
#include "game/model/model_vectors.h"
#include "platform/records/record.h"

namespace brisk::model {

// Reserved for server addresses; no members yet.
struct ServerUrls {
  template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>
  friend void to_json(J& j, const ServerUrls&) { j = J::object(); }
  template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>
  friend void from_json(const J&, ServerUrls&) {}
};

struct RewardModel {
  std::string type;
  std::string value;
  int life = 0;
  BRISK_RECORD(RewardModel, type, value, life)
};

// A reward description; rolled by brisk::Rewards.
struct Reward {
  struct Item {
    std::string title;
    RewardModel model;
    tessaro::TypeValue price;
    BRISK_RECORD(Item, title, model, price)
  };
  // Runtime only: never written to or read from JSON.
  struct Pack {
    Int3 gems;
  };

  RewardModel instagram;
  RewardModel campainWinSample;
  std::vector<Item> rewardList;
  std::vector<Pack> packs;
  std::vector<int> foodGems;  // empty: no food bonus
  Int3 chanceGems;            // x: chance in percent; y..z: gems
  Int3 chanceKeys;            // x: chance in percent; y..z: keys
  Int3 chanceHero;            // x: chance threshold in percent
  BRISK_RECORD(Reward, instagram, campainWinSample, rewardList, foodGems, chanceGems, chanceKeys, chanceHero)
};

struct Gameplay {
  float moveSpeed = 9;
  float turnSpeed = 6;
  float scaleFactor = 1;
  int comboCount = 5;
  Float2 comboSpeedFactors{2, 0.4f};
  float comboDuration = 15;
  Float2 scaleBound{0.2f, 1.8f};
  Float3 cameraPosition{1, 4, -10};
  Float3 cameraRotation{0, 0, 0};
  float illusionDistance = 10;
  Float2 foodSpeed{10, 5};
  int grabFoodSkillFactor = 20;
  int loseFoodSkillFactor = 60;
  BRISK_RECORD(Gameplay, moveSpeed, turnSpeed, scaleFactor, comboCount, comboSpeedFactors, comboDuration, scaleBound,
               cameraPosition, cameraRotation, illusionDistance, foodSpeed, grabFoodSkillFactor, loseFoodSkillFactor)
};

struct DailyReward {
  int dailyreward = 0;  // a remote record is taken only when this is above 0
  int timerId = 1;
  int interval = 86400;
  std::string notificationText;
  Reward reward;
  BRISK_RECORD(DailyReward, dailyreward, timerId, interval, notificationText, reward)
};

struct Socials {
  int rateUsLevel = 2;
  std::string privacyPolicyUrl = "https://brisk-game.example/privacy";
  std::string instagramUrlGlobal = "https://instagram.com/brisk.game";
  std::string instagramUrlIran = "https://instagram.com/brisk.game.ir";
  BRISK_RECORD(Socials, rateUsLevel, privacyPolicyUrl, instagramUrlGlobal, instagramUrlIran)
};

struct Shop {
  std::vector<int> herosPrices{500, 1000};
  BRISK_RECORD(Shop, herosPrices)
};

struct ProfilePreset {
  int heroId = 0;
  int foodId = 0;
  int themeId = 1;
  int gems = 0;
  BRISK_RECORD(ProfilePreset, heroId, foodId, themeId, gems)
};

struct Rewards {
  Reward levelEnds;
  Reward chests;
  Reward sample;
  BRISK_RECORD(Rewards, levelEnds, chests, sample)
};

// The part that a stored copy or Config::Save(json) may replace as a whole.
struct DynamicModel {
  DailyReward dailyReward;
  Socials socials;
  Gameplay gameplay;
  Rewards rewards;
  Shop shop;
  ProfilePreset profilePreset;
  BRISK_RECORD(DynamicModel, dailyReward, socials, gameplay, rewards, shop, profilePreset)
};

struct Vibration {
  int win = 70;
  int lose = 70;
  BRISK_RECORD(Vibration, win, lose)
};

// The part that only the asset sets.
struct StaticModel {
  struct PositionRotation {
    Float3 position{1, 1, 1};
    Float3 rotation{0, 0, 0};
    BRISK_RECORD(PositionRotation, position, rotation)
  };
  struct CinematicCamera {
    float blendSpeed = 3;
    PositionRotation starting;
    PositionRotation finished;
    BRISK_RECORD(CinematicCamera, blendSpeed, starting, finished)
  };

  Int2 cameraFov{53, 63};  // x: normal, y: during a fever
  CinematicCamera cinematicCamera;
  Vibration vibration;
  BRISK_RECORD(StaticModel, cameraFov, cinematicCamera, vibration)
};

}  // namespace brisk::model
