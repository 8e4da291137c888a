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

constexpr const char* kShapes[] = {"tall", "middle", "flat"};

}  // namespace

void StepBot(Bot& bot) {
  Hero* hero = PlayGround::hero.get();
  if (!hero) return;
  const StateMode state = hero->State();
  if (state == StateMode::Moving || state == StateMode::Impulsed) bot.Step(*hero, platform::CurrentEngine().input());
}

std::unique_ptr<Bot> MakeBot(std::string_view name) {
  // A new bot needs a line here and its name in BotNames.
  if (name == "fit") return std::make_unique<FitBot>();
  if (name == "idle") return std::make_unique<IdleBot>();
  return nullptr;
}

std::unique_ptr<Bot> MakeSkilledBot(float skill, std::uint64_t seed) {
  if (skill < 0) return std::make_unique<IdleBot>();
  return std::make_unique<SkilledBot>(BotSkill::FromSkill(skill), seed);
}

std::vector<std::string> BotNames() { return {"fit", "idle"}; }

// --- SkilledBot ----------------------------------------------------------------

SkilledBot::SkilledBot(const BotSkill& skill, std::uint64_t seed) : skill_(skill), random_(seed) {}

void SkilledBot::Refresh(const Hero& hero) {
  openings_.clear();
  // The same list FindObjectsOfType<Opening> gives, from the openings alone
  // rather than from every object of the level.
  for (Opening* o : Opening::InWorld(hero.world())) openings_.emplace_back(o);
  seenHero_ = &hero;
  sinceRefresh_ = 0;
}

const Opening* SkilledBot::Upcoming(const Hero& hero) {
  // The road's openings change only when a level loads; look again now and then.
  if (seenHero_ != &hero || ++sinceRefresh_ > 120) Refresh(hero);
  const platform::Vec3 at = hero.transform().position();
  const Opening* best = nullptr;
  float bestAhead = skill_.lookAhead;
  for (const auto& ref : openings_) {
    const Opening* o = ref.get();
    if (!o || !o->isActiveAndEnabled()) continue;
    const platform::Transform& t = o->transform();
    platform::Vec3 d = t.position() - at;
    platform::Vec3 forward = t.forward();
    float ahead = platform::Dot(d, forward);
    // Only openings on the hero's own stretch of road, not yet left behind;
    // the cheap tests first, as most openings are far ahead or long passed.
    if (ahead > bestAhead || ahead < -(o->length + 0.6f)) continue;
    platform::Vec3 side = d - forward * ahead;
    if (side.Length() > 3) continue;
    best = o;
    bestAhead = ahead;
  }
  return best;
}

float SkilledBot::Read(const Opening* opening) {
  if (!opening) return 1;  // the open road: back to the hero's own shape
  std::string_view shape = opening->shape;
  if (random_.Uniform() < skill_.misreadChance) {
    // Taken for one of the two other shapes.
    const int own = int(std::find(std::begin(kShapes), std::end(kShapes), shape) - std::begin(kShapes));
    const int other = (own + 1 + (random_.Uniform() < 0.5 ? 0 : 1)) % 3;
    shape = kShapes[other];
  }
  const float error = float(std::fabs(random_.Normal()) * skill_.aimError);
  const float fit = Opening::FitHeightFor(shape);
  const platform::Vec2 bound = Config::Gameplay().scaleBound;
  // A shape at a bound can only be missed towards the middle.
  if (shape == "tall") return std::max(fit - error, bound.x);
  if (shape == "flat") return std::min(fit + error, bound.y);
  return fit + (random_.Uniform() < 0.5 ? -error : error);
}

float SkilledBot::TargetHeight(const Hero& hero) {
  const Opening* seen = Upcoming(hero);
  if (!readAny_ || seen != read_.get()) {
    readAny_ = true;
    read_ = const_cast<Opening*>(seen);
    pending_ = Read(seen);
    // Some reactions come quick, a few slow: spread around the bot's own.
    // Some reactions come quick, a few slow: spread around the bot's own,
    // never more than two and a half times as slow.
    const double spread = std::exp(skill_.reactionSpread * random_.Normal());
    untilReaction_ = skill_.reactionSeconds * float(std::clamp(spread, 0.3, 2.5));
  }
  if (untilReaction_ > 0) untilReaction_ -= platform::CurrentEngine().time().deltaTime();
  if (untilReaction_ <= 0) aim_ = pending_;
  return aim_;
}

void SkilledBot::Step(Hero& hero, platform::Input& input) {
  platform::Transform* visual = hero.Visual();
  if (!visual) return;
  const float dpi = input.dpi() > 1 ? input.dpi() : 160.f;
  const float gain = Config::Gameplay().scaleFactor;
  const float screenHeight = input.screenSize().y > 0 ? input.screenSize().y : 640.f;
  float wanted = (TargetHeight(hero) - visual->localScale().y) * dpi / (gain != 0 ? gain : 1.f);
  float drag = std::clamp(wanted, -skill_.maxDragPixels, skill_.maxDragPixels);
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

// --- BotSkill ----------------------------------------------------------------

BotSkill BotSkill::FromSkill(float skill) {
  const float s = std::clamp(std::isfinite(skill) ? skill : 0.f, 0.f, 1.f);
  const float k = 1 - s;  // how far from the best
  BotSkill b;
  b.skill = s;
  b.lookAhead = 7 - 3 * k;
  b.reactionSeconds = 0.4f * k * k;
  b.maxDragPixels = 48 - 36 * k;
  b.aimError = 0.25f * k * k;
  // Players of the top fifth read every opening right.
  b.misreadChance = 0.12f * std::max(0.f, k - 0.2f) / 0.8f;
  return b;
}

// --- BotRandom -----------------------------------------------------------------

std::uint64_t BotRandom::Bits() {
  // splitmix64: small, fast, and the same numbers on every platform.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double BotRandom::Uniform() { return double(Bits() >> 11) * 0x1.0p-53; }

double BotRandom::Normal() {
  // Box-Muller; 1 - Uniform() is never 0.
  const double u = 1 - Uniform(), v = Uniform();
  return std::sqrt(-2 * std::log(u)) * std::cos(6.283185307179586 * v);
}

std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b) {
  BotRandom r(a ^ (b * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull));
  r.Bits();
  return r.Bits();
}

}  // namespace brisk
