/*
 * Holds the shared banner placement, built on first use and handed out by reference.
 */
#include "infrastructure/ad/ad_place.h"

namespace infrastructure {

const AdPlace& AdPlace::Banner() {
  static const AdPlace banner{AdType::Banner, "banner"};
  return banner;
}

}  // namespace infrastructure
