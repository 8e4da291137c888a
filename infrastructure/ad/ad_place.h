#pragma once
// Ad kinds and placements. A placement is a kind of ad, the name the ad
// network and analytics know it by, and the reward that code granting it
// pays. The catalogue of the game's placements is model::AdPlaces, in the
// infrastructure configuration; code passes its placements by reference.
#include <cstdint>
#include <string>

#include "platform/records/record.h"

namespace infrastructure {

enum class AdType : std::int32_t { Interstitial = 0, Rewarded = 1, Banner = 2, Rewarditial = 3 };

// Written as its number; only the four kinds read back, anything else is a
// problem of the member that holds it.
template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>
void to_json(J& j, const AdType& t) {
  j = static_cast<std::int32_t>(t);
}
template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>
void from_json(const J& j, AdType& t) {
  const auto value = ::platform::record::ToInteger<std::int32_t>(j);
  if (value < 0 || value > 3) throw std::invalid_argument(std::to_string(value) + " is not an ad type (0 to 3)");
  t = static_cast<AdType>(value);
}

class AdPlace {
 public:
  static constexpr std::int32_t kDefaultReward = 5;

  AdType type;
  std::string name;
  std::int32_t reward = kDefaultReward;

  AdPlace(AdType type, std::string name) : type(type), name(std::move(name)) {}

  // The placement of the banner ("banner").
  static const AdPlace& Banner();
  // How a placement reads in the manager's log lines.
  static constexpr const char* kTextForm = "Infrastructure.Ad.Place";

  BRISK_RECORD(AdPlace, type, name, reward)
};

}  // namespace infrastructure
