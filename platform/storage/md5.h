#pragma once
#include <string>
#include <string_view>

namespace platform {
// MD5 of the bytes as 32 upper-case hexadecimal characters.
std::string Md5Hex(std::string_view bytes);
}
