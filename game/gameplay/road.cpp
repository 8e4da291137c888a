/*
 * Keeps the level's one path, a list of refs to the waypoints of the active road pieces. OnEnable
 * moves a piece to the end of the path and appends its waypoints, OnDisable takes them out, and
 * the static queries read the list by index. Pieces must therefore be enabled in driving order,
 * and an index held elsewhere shifts when an earlier piece leaves.
 */
#include "game/gameplay/road.h"

#include <algorithm>

#include "platform/app/engine.h"

namespace brisk {
namespace {

// The reset hook is registered once, on first use. Its own call to SharedPath runs only at a
// reset, when both statics are already built.
std::vector<platform::Ref<platform::Object>>& SharedPath() {
  static std::vector<platform::Ref<platform::Object>> path;
  static const bool registered = [] {
    platform::OnEngineReset([] { SharedPath().clear(); });
    return true;
  }();
  (void)registered;
  return path;
}

}  // namespace

const std::vector<platform::Ref<platform::Object>>& Road::path() { return SharedPath(); }

// With 5 waypoints, index 9 reads waypoint 4 and index -1 reads waypoint 0. A waypoint that no
// longer exists reads as zero.
platform::Vec3 Road::PositionAt(int index) {
  auto& p = SharedPath();
  if (p.empty()) return {};
  index = std::clamp(index, 0, int(p.size()) - 1);
  platform::Object* o = p[index].get();
  return o ? o->transform().position() : platform::Vec3{};
}

// For waypoints at 0, 3 and 7 on a line, start 0 gives 7, start 1 gives 4, and start 2 or beyond
// gives 0. A negative start counts from the first waypoint.
float Road::GetDistance(int startIndex) {
  auto& p = SharedPath();
  const int n = int(p.size());
  float total = 0;
  int i = std::max(startIndex, 0);
  if (i + 1 >= n) return total;
  // Each waypoint is read once, as the end of one leg and the start of the
  // next: walkers ask for this several times a frame over the whole road.
  auto at = [&p](int k) {
    platform::Object* o = p[k].get();
    return o ? o->transform().position() : platform::Vec3{};
  };
  platform::Vec3 from = at(i);
  for (; i + 1 < n; ++i) {
    const platform::Vec3 to = at(i + 1);
    total += platform::Distance(from, to);
    from = to;
  }
  return total;
}

// Entries of `chain` that find no object are left out, so the result can be shorter than `chain`.
std::vector<platform::Transform*> Road::Chain() const {
  std::vector<platform::Transform*> out;
  if (chain.empty()) {
    if (platform::Transform* holder = transform().Find("Waypoints"))
      for (platform::Transform* t : holder->children()) out.push_back(t);
    return out;
  }
  for (const std::string& at : chain)
    if (platform::Transform* t = transform().Find(at)) out.push_back(t);
  return out;
}

platform::Transform* Road::End() const {
  auto c = Chain();
  return c.empty() ? nullptr : c.back();
}

void Road::OnEnable() {
  auto& p = SharedPath();
  // Chain this piece to the end of the road built so far.
  for (auto it = p.rbegin(); it != p.rend(); ++it)
    if (platform::Object* last = it->get()) {
      // The last waypoint's forward sets the heading of the whole next piece. The first piece
      // finds no waypoint and stays where it is.
      transform().SetPosition(last->transform().position());
      transform().SetRotation(platform::Quat::LookRotation(last->transform().forward()));
      break;
    }
  appended_.clear();
  for (platform::Transform* t : Chain()) {
    appended_.push_back(&t->object());
    p.push_back(&t->object());
  }
}

// Goes by the refs recorded in OnEnable, not by Chain(), so waypoints changed since then still
// leave the path. Dead refs go too, whichever piece they came from.
void Road::OnDisable() {
  auto& p = SharedPath();
  std::erase_if(p, [&](const platform::Ref<platform::Object>& w) {
    if (!w) return true;
    return std::any_of(appended_.begin(), appended_.end(), [&](auto& a) { return a == w; });
  });
  appended_.clear();
}

}  // namespace brisk
