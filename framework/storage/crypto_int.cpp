#include "framework/storage/crypto_int.h"

#include <random>

namespace tessaro {
namespace {

// The mask needs no quality beyond "different each time": a splitmix64
// stream per thread, seeded once, so records can be made on any thread.
// The state starts at zero and is seeded on the first mask: a thread-local
// with a seed for its initialiser went through a guard call on every mask,
// and a record read makes one per default member before it is read over.
thread_local constinit std::uint64_t maskState = 0;

[[gnu::noinline]] void SeedMasks() {
  // A seed of zero is harmless: the stream moves off it with this very mask.
  maskState = (std::uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();
}

std::uint32_t NextMask() {
  if (maskState == 0) [[unlikely]]
    SeedMasks();
  std::uint64_t z = (maskState += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return std::uint32_t(z ^ (z >> 31));
}

// Murmur's 32-bit finaliser over both fields: editing any one of k, v or c
// breaks the match.
std::int32_t CheckOf(std::int32_t k, std::int32_t v) {
  std::uint32_t h = std::uint32_t(k) * 0x9E3779B1u ^ (std::uint32_t(v) + 0x7F4A7C15u);
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return std::int32_t(h);
}

}  // namespace

CryptoInt::CryptoInt(std::int32_t value) {
  const std::uint32_t mask = NextMask();
  k = std::int32_t(mask);
  v = std::int32_t(std::uint32_t(value) ^ mask);
  c = CheckOf(k, v);
}

bool CryptoInt::Consistent() const { return CheckOf(k, v) == c; }

std::int32_t CryptoInt::Value() const {
  return Consistent() ? std::int32_t(std::uint32_t(v) ^ std::uint32_t(k)) : 0;
}

CryptoInt& CryptoInt::operator++() {
  // Wraps like unsigned arithmetic rather than overflowing.
  *this = CryptoInt(std::int32_t(std::uint32_t(Value()) + 1u));
  return *this;
}

CryptoInt CryptoInt::operator++(int) {
  CryptoInt before = *this;
  ++*this;
  return before;
}

}  // namespace tessaro
