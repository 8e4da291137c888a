#pragma once
// The ad placement catalogue of the infrastructure configuration: the level
// thresholds, the banner's height, the show time limit and every placement
// of the game. The asset may set any member; what it leaves out keeps these
// defaults, and the remote configuration may change the thresholds and the
// banner height in memory once start-up has completed.
#include <vector>

#include "infrastructure/ad/ad_place.h"
#include "platform/records/record.h"

namespace infrastructure::model {

struct AdPlaces {
  using Type = AdType;

  float bannerHeight = 0.075f;  // fraction of the screen height
  int bannerMinLevel = 0;       // banners load only above this player level
  int interstitialMinLevel = 0;
  int rewarditialMinLevel = 0;
  int rewardedMinLevel = 0;

  AdPlace campaignStart{Type::Interstitial, "campaign_start"};
  AdPlace campaignEnd{Type::Interstitial, "campaign_end"};
  AdPlace campaignSkip{Type::Rewarded, "campaign_skip"};
  AdPlace campaignLosing{Type::Rewarded, "campaign_losing"};
  AdPlace campaignWinClaim{Type::Rewarded, "campaign_win_claim"};
  AdPlace campaignLoseClaim{Type::Rewarded, "campaign_lose_claim"};
  AdPlace challengeStart{Type::Rewarded, "challenge_start"};
  AdPlace challengeEnd{Type::Interstitial, "challenge_end"};
  AdPlace challengeLosing{Type::Rewarded, "challenge_losing"};
  AdPlace challengeSkip{Type::Rewarded, "challenge_skip"};
  AdPlace challengeWinClaim{Type::Rewarded, "challenge_win_claim"};
  AdPlace challengeLoseClaim{Type::Rewarded, "challenge_lose_claim"};
  AdPlace bonusStart{Type::Rewarded, "bonus_start"};
  AdPlace bonusEnd{Type::Interstitial, "bonus_end"};
  AdPlace bonusLosing{Type::Rewarded, "bonus_losing"};
  AdPlace bonusWinClaim{Type::Rewarded, "bonus_win_claim"};
  AdPlace bonusLoseClaim{Type::Rewarded, "bonus_lose_claim"};
  AdPlace rewardClaim{Type::Rewarded, "reward_claim"};
  AdPlace rewardResource{Type::Rewarded, "reward_resource"};
  AdPlace rewardLoseIt{Type::Interstitial, "reward_loseit"};
  AdPlace chestResource{Type::Rewarded, "chest_resource"};
  AdPlace chestLoseIt{Type::Interstitial, "chest_loseit"};
  AdPlace luckyAgain{Type::Rewarded, "lucky_again"};
  AdPlace luckyLoseIt{Type::Interstitial, "lucky_LoseIt"};
  AdPlace shopItem{Type::Rewarded, "shop_item"};
  AdPlace shopResource{Type::Rewarded, "shop_resource"};

  // Seconds of real time in the foreground after which a show the provider
  // has not answered completes as failed ("timeout"), so the game never
  // waits on an ad for good. Far beyond any ad's length.
  float showTimeout = 180;

  // Every placement member, in declaration order.
  std::vector<const AdPlace*> Places() const;

  BRISK_RECORD(AdPlaces, bannerHeight, bannerMinLevel, interstitialMinLevel, rewarditialMinLevel, rewardedMinLevel,
               campaignStart, campaignEnd, campaignSkip, campaignLosing, campaignWinClaim, campaignLoseClaim,
               challengeStart, challengeEnd, challengeLosing, challengeSkip, challengeWinClaim, challengeLoseClaim,
               bonusStart, bonusEnd, bonusLosing, bonusWinClaim, bonusLoseClaim, rewardClaim, rewardResource,
               rewardLoseIt, chestResource, chestLoseIt, luckyAgain, luckyLoseIt, shopItem, shopResource, showTimeout)
};

}  // namespace infrastructure::model
