#pragma once
// A small serialisable pair, e.g. a price: {"type": "gem", "value": "250"}.
#include <string>

#include "platform/records/record.h"

namespace tessaro {

struct TypeValue {
  std::string type;
  std::string value;
  BRISK_RECORD(TypeValue, type, value)
};

}  // namespace tessaro
