#pragma once
// Builds object-store files the way any build of the store writes them:
// JSON bytes shifted by the crypto key, under the Base64 name of the
// shifted key. Written out here on purpose, apart from the store's own code.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/core.h"

namespace storage_test {

inline std::string ShiftByKey(std::string_view text, int sign) {
  const auto& key = tessaro::Core::CryptoKey();
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = char(std::uint8_t(std::uint8_t(out[i]) + sign * key[i % key.size()]));
  return out;
}

inline std::string Base64(std::string_view in) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::uint32_t acc = 0;
  int bits = 0;
  for (unsigned char ch : in) {
    acc = acc << 8 | ch;
    bits += 8;
    while (bits >= 6) out += abc[(acc >> (bits -= 6)) & 63];
  }
  if (bits > 0) out += abc[(acc << (6 - bits)) & 63];
  while (out.size() % 4) out += '=';
  return out;
}

inline std::string FileNameOf(std::string_view key) {
  std::string name = Base64(ShiftByKey(key, +1));
  for (char& c : name) c = c == '+' ? 's' : c == '/' ? 'g' : c == '=' ? 'n' : c == '.' ? 'x' : c;
  return name + ".tessaro";
}

}  // namespace storage_test
