#pragma once
// JSON for records and content: nlohmann's ordered_json keeps member order.
#include <nlohmann/json.hpp>

namespace platform {
using Json = nlohmann::ordered_json;
}
