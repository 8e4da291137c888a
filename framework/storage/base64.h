#pragma once
// Standard Base64 (RFC 4648, with "=" padding).
#include <string>
#include <string_view>

namespace tessaro {
std::string Base64Encode(std::string_view bytes);
}
