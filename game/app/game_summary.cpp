/*
 * Registers two summary sections, each a callback that builds a JSON object from the game's global
 * state. The callbacks capture nothing, so the values are those at the moment a section is built,
 * not at registration. Parts that depend on a live object are left out when it is gone.
 */
#include "game/app/game_summary.h"

#include "framework/console/console.h"
#include "framework/localization/local_kit.h"
#include "game/gameplay/followed.h"
#include "game/gameplay/hero.h"
#include "game/gameplay/play_ground.h"
#include "game/model/play_info.h"
#include "game/model/profile.h"
#include "infrastructure/ad/ad.h"
#include "infrastructure/config/config.h"
#include "platform/app/summary.h"

namespace brisk {
namespace {

// Used for the run's total and for each placement, so both carry the same three keys.
platform::Json CountsJson(const infrastructure::Ad::Counts& c) {
  return {{"requests", c.requests}, {"successes", c.successes}, {"failures", c.failures}};
}

}  // namespace

void AddGameSummary() {
  platform::summary::Add("game", [] {
    platform::Json j;
    j["level"] = {{"number", PlayInfo::level.number}, {"name", PlayInfo::level.name}, {"theme", PlayInfo::level.theme}};
    j["foodId"] = PlayInfo::foodId;
    j["grabbedGems"] = PlayInfo::stats.grabbedGems;
    j["food"] = Profile::Foods();
    j["skill"] = Profile::Skill();
    j["language"] = tessaro::localization::LocalKit::LanguageCode(tessaro::localization::LocalKit::LanguageIndex());
    j["console"] = tessaro::Console::Enabled();
    // Without a hero the "hero" key is absent rather than null, so a reader has to test for it.
    if (Hero* hero = PlayGround::hero.get()) {
      j["hero"] = {{"state", StateName(hero->State())},
                   {"progress", hero->Progress()},
                   {"combos", hero->tally().combos},
                   {"fevers", hero->tally().fevers},
                   {"knockBacks", hero->tally().knockBacks}};
    }
    // Independent of the hero: either key can appear without the other. "running" is the inverse
    // of the object's disabled flag.
    if (Followed* food = PlayGround::followed.get())
      j["foodTarget"] = {{"progress", food->Progress()}, {"caught", food->caught()}, {"running", !food->disabled}};
    return j;
  });
  platform::summary::Add("ads", [] {
    const auto& tally = infrastructure::Ad::RunTally();
    // The section starts as the total's own object, so "requests", "successes" and "failures" sit
    // at its top level, beside "provider" and the keys added below.
    platform::Json j = CountsJson(tally.total);
    j["provider"] = infrastructure::Ad::ProviderName();
    // Made an object explicitly, since a default value is null: a run with no placements gives {}
    // here.
    platform::Json byPlacement = platform::Json::object();
    for (const auto& [name, counts] : tally.byPlacement) byPlacement[name] = CountsJson(counts);
    j["byPlacement"] = byPlacement;
    j["interstitialCount"] = infrastructure::Ad::InterstitialCount();
    j["rewardedCount"] = infrastructure::Ad::RewardedCount();
    // The levels the remote configuration may move ("ad_*_minlevel").
    const auto& places = infrastructure::Config::AdPlaces();
    j["minLevels"] = {{"banner", places.bannerMinLevel},
                      {"interstitial", places.interstitialMinLevel},
                      {"rewarded", places.rewardedMinLevel},
                      {"rewarditial", places.rewarditialMinLevel}};
    return j;
  });
}

}  // namespace brisk
