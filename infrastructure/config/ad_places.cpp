/*
 * Picks the AdPlace members out of the record's fields by type and returns pointers into this
 * object, valid only while it lives.
 */
#include "infrastructure/config/ad_places.h"

#include <type_traits>

namespace infrastructure::model {

std::vector<const AdPlace*> AdPlaces::Places() const {
  std::vector<const AdPlace*> places;
  auto visit = [&places](const char*, const auto& member) {
    if constexpr (std::is_same_v<std::decay_t<decltype(member)>, AdPlace>) places.push_back(&member);
  };
  BriskRecordFields(visit, *this);
  return places;
}

}  // namespace infrastructure::model
