#pragma once
// The ad manager's process state, shared by its source files only.
#include <memory>
#include <vector>

#include "infrastructure/ad/ad.h"
#include "platform/scene/component.h"

namespace infrastructure::ad_detail {

// One show request that passed the show policy, from the call until it completes.
struct Request {
  AdPlace place;  // a copy: the caller's placement may change meanwhile
  Ad::Completion completion;
  float timeScale = 1;   // the game's time scale when it was asked
  double remaining = 0;  // seconds of foreground real time before it times out
  bool done = false;
  bool answered = false;  // the provider has answered at least once
  bool rewardPaid = false;
};

struct State {
  std::shared_ptr<IAdProvider> owned;
  IAdProvider* provider = nullptr;
  std::weak_ptr<platform::LifeToken> life;  // empty for an owned provider
  bool component = false;
  std::function<bool(const AdPlace&)> canShow;
  std::vector<int> interstitialPoints, rewardedPoints;
  std::vector<std::shared_ptr<Request>> open;
  platform::Ref<platform::Component> watch;
  Ad::Tally tally;
};

State& S();

// Counts a successful show of `place` and sends its milestone event.
void CountImpression(const AdPlace& place);

}  // namespace infrastructure::ad_detail
