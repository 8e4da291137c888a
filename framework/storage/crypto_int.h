#pragma once
// A 32-bit integer kept masked in memory and in saved records, with a check
// over the mask: a value edited from outside (memory search, a hand-edited
// profile file) reads as 0 instead of the forged number.
#include <fmt/format.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/records/record.h"

namespace tessaro {

struct CryptoInt {
  // Mask, masked value and check; every assignment draws a new mask.
  std::int32_t k = 0;
  std::int32_t v = 0;
  std::int32_t c = 0;

  CryptoInt() : CryptoInt(0) {}
  CryptoInt(std::int32_t value);  // NOLINT: converts like the integer it stands for

  // The value, or 0 when the fields do not belong together.
  std::int32_t Value() const;
  bool Consistent() const;
  operator std::int32_t() const { return Value(); }
  std::string ToString() const { return std::to_string(Value()); }

  CryptoInt& operator++();
  CryptoInt operator++(int);

  BRISK_RECORD(CryptoInt, k, v, c)
};

inline std::ostream& operator<<(std::ostream& out, const CryptoInt& value) { return out << value.Value(); }

}  // namespace tessaro

template <>
struct fmt::formatter<tessaro::CryptoInt> : fmt::formatter<std::int32_t> {
  template <class Context>
  auto format(const tessaro::CryptoInt& value, Context& ctx) const {
    return fmt::formatter<std::int32_t>::format(value.Value(), ctx);
  }
};
