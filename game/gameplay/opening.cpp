#include "game/gameplay/opening.h"

#include <algorithm>
#include <utility>

#include "game/model/config.h"

namespace brisk {
namespace {

// Every opening that exists, in any world, in no order.
std::vector<Opening*>& Existing() {
  static std::vector<Opening*> all;
  return all;
}

}  // namespace

Opening::Opening() { Existing().push_back(this); }
Opening::Opening(const Opening& other) : Component(other), shape(other.shape), length(other.length) {
  Existing().push_back(this);
}
Opening::~Opening() { std::erase(Existing(), this); }

std::vector<Opening*> Opening::InWorld(const platform::World& world) {
  // What FindObjectsOfType keeps: live openings on live, active objects of
  // the world, by the object's place in the world's list, then the
  // component's on its object.
  std::vector<std::pair<std::pair<std::uint64_t, std::size_t>, Opening*>> found;
  for (Opening* o : Existing()) {
    if (!o->attached() || o->destroyed()) continue;
    const platform::Object& at = o->object();
    if (&at.world() != &world || at.destroyed() || !at.activeInHierarchy()) continue;
    const auto& parts = at.components();
    const auto place = std::find_if(parts.begin(), parts.end(), [o](const auto& c) { return c.get() == o; });
    found.push_back({{at.serial(), std::size_t(place - parts.begin())}, o});
  }
  std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<Opening*> out;
  out.reserve(found.size());
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

float Opening::FitHeight() const { return FitHeightFor(shape); }

float Opening::FitHeightFor(std::string_view shape) {
  platform::Vec2 bound = Config::Gameplay().scaleBound;
  if (shape == "tall") return bound.y;
  if (shape == "flat") return bound.x;
  return 1;
}

}  // namespace brisk
