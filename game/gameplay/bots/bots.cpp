#include "game/gameplay/bots/bot.h"

#include <algorithm>
#include <cmath>

#include "game/gameplay/bots/fit_bot.h"
#include "game/gameplay/hero.h"
#include "game/gameplay/opening.h"
#include "game/gameplay/play_ground.h"
#include "game/model/config.h"
#include "platform/app/engine.h"
#include "platform/scene/world.h"

namespace brisk {
namespace {

class IdleBot : public Bot {
 public:
  std::string_view name() const override { return "idle"; }
  void Step(Hero&, platform::Input&) override {}
};

}  // namespace

void StepBot(Bot& bot) {
  Hero* hero = PlayGround::hero.get();
  if (!hero) return;
  const StateMode state = hero->State();
  if (state == StateMode::Moving || state == StateMode::Impulsed) bot.Step(*hero, platform::CurrentEngine().input());
}

std::unique_ptr<Bot> MakeBot(std::string_view name) {
  if (name == "fit") return std::make_unique<FitBot>();
  if (name == "idle") return std::make_unique<IdleBot>();
  return nullptr;
}

std::vector<std::string> BotNames() { return {"fit", "idle"}; }

void FitBot::Refresh(const Hero& hero) {
  openings_.clear();
  for (Opening* o : hero.world().FindObjectsOfType<Opening>()) openings_.emplace_back(o);
  seenHero_ = &hero;
  sinceRefresh_ = 0;
}

const Opening* FitBot::Upcoming(const Hero& hero) {
  // The road's openings change only when a level loads; look again now and then.
  if (seenHero_ != &hero || ++sinceRefresh_ > 120) Refresh(hero);
  const platform::Vec3 at = hero.transform().position();
  const Opening* best = nullptr;
  float bestAhead = lookAhead;
  for (const auto& ref : openings_) {
    const Opening* o = ref.get();
    if (!o || !o->isActiveAndEnabled()) continue;
    const platform::Transform& t = o->transform();
    platform::Vec3 d = t.position() - at;
    platform::Vec3 forward = t.forward();
    float ahead = platform::Dot(d, forward);
    platform::Vec3 side = d - forward * ahead;
    // Only openings on the hero's own stretch of road, not yet left behind.
    if (side.Length() > 3 || ahead < -(o->length + 0.6f) || ahead > bestAhead) continue;
    best = o;
    bestAhead = ahead;
  }
  return best;
}

float FitBot::TargetHeight(const Hero& hero) {
  const Opening* o = Upcoming(hero);
  return o ? o->FitHeight() : 1.f;
}

void FitBot::Step(Hero& hero, platform::Input& input) {
  platform::Transform* visual = hero.Visual();
  if (!visual) return;
  const float dpi = input.dpi() > 1 ? input.dpi() : 160.f;
  const float gain = Config::Gameplay().scaleFactor;
  const float screenHeight = input.screenSize().y > 0 ? input.screenSize().y : 640.f;
  float wanted = (TargetHeight(hero) - visual->localScale().y) * dpi / (gain != 0 ? gain : 1.f);
  float drag = std::clamp(wanted, -maxDragPixels, maxDragPixels);
  // Something else lifted the finger (a tap on a menu between levels).
  if (held_ && !input.pointerHeld()) held_ = false;
  if (std::fabs(drag) < 0.5f) return;
  if (!held_) {
    at_ = {input.screenSize().x / 2, screenHeight / 2};
    input.Push({platform::InputEvent::Type::PointerDown, at_, 0});
    held_ = true;
    return;
  }
  // A finger runs out of screen: lift it and put it down again in the middle.
  if (at_.y + drag < 8 || at_.y + drag > screenHeight - 8) {
    input.Push({platform::InputEvent::Type::PointerUp, at_, 0});
    held_ = false;
    return;
  }
  at_.y += drag;
  input.Push({platform::InputEvent::Type::PointerMove, at_, 0});
}

}  // namespace brisk
