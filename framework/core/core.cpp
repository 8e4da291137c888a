/*
 * Turns the configured security texts into a device id, a hashed salt and a byte key, and
 * scrambles data with that key. Instance() does the loading, once per engine, and runs Initialize;
 * Encrypt and Decrypt reach the key through it, so they trigger the load themselves. GameName()
 * reads the same per-engine state without loading.
 */
#include "framework/core/core.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/app/per_engine.h"
#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/storage/md5.h"

namespace tessaro {
namespace {

constexpr platform::Logger kLog{"Core"};

// The loaded asset and the game name, fresh for each engine.
struct Loaded {
  std::unique_ptr<Core> core;
  std::string name;
};
Loaded& State() { return platform::PerEngine<Loaded>(); }

// Adds or subtracts the repeating key modulo 256, so sign -1 undoes sign 1: 250 with key byte 10
// gives 260, kept as 4, and 4 - 10 = -6 wraps back to 250. The empty-key return avoids a modulo by
// zero.
std::vector<std::uint8_t> Shift(std::span<const std::uint8_t> data, int sign) {
  const auto& key = Core::CryptoKey();
  std::vector<std::uint8_t> out(data.begin(), data.end());
  if (key.empty()) return out;
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::uint8_t>(out[i] + sign * key[i % key.size()]);
  return out;
}

}  // namespace

Core& Core::Instance() {
  auto& core = State().core;
  if (!core) {
    core = std::make_unique<Core>();
    if (const auto* j = platform::resources::LoadJson("Configs/Core")) {
      j->get_to(*core);
    } else {
      kLog.Error("Configs/Core is missing; the placeholder security texts are used");
    }
    // Must follow the JSON read, because it consumes the texts.
    core->Initialize(platform::device::UniqueId());
    State().name = GameNameFrom(platform::device::ApplicationId(), platform::device::ProductName());
  }
  return *core;
}

const std::string& Core::GameName() { return State().name; }

void Core::Initialize(std::string_view uniqueDeviceId) {
  const std::string salt = securityOptions.salt;
  baseDeviceId = std::string(uniqueDeviceId);
  deviceId = ComputeMD5(baseDeviceId, salt);
  hashsalt = ComputeMD5(salt, salt);
  std::string key = securityOptions.cryptokey;
  for (char& c : key)
    if (static_cast<unsigned char>(c) > 127) c = '?';
  cryptoKey.assign(key.begin(), key.end());
  // The hashed salt's 32 hexadecimal digits end the key, so it is not empty even without a key
  // text.
  cryptoKey.insert(cryptoKey.end(), hashsalt.begin(), hashsalt.end());
  // Both hashes and the key must be taken before this point; the texts cannot be derived from
  // again.
  securityOptions.cryptokey.clear();
  securityOptions.salt.clear();
}

std::string Core::ComputeMD5(std::string_view text, std::string_view salt) {
  // Text is taken as UTF-8: every character above 127 (one code point,
  // however many bytes) becomes a single "?".
  std::string ascii;
  ascii.reserve(text.size() + salt.size());
  for (std::string_view part : {text, salt}) {
    for (std::size_t i = 0; i < part.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(part[i]);
      if (c < 0x80) { ascii += static_cast<char>(c); continue; }
      ascii += '?';
      // Skip the continuation bytes of this character.
      while (i + 1 < part.size() && (static_cast<unsigned char>(part[i + 1]) & 0xC0) == 0x80) ++i;
    }
  }
  return platform::Md5Hex(ascii);
}

std::vector<std::uint8_t> Core::Encrypt(std::span<const std::uint8_t> data) { return Shift(data, 1); }
std::vector<std::uint8_t> Core::Decrypt(std::span<const std::uint8_t> data) { return Shift(data, -1); }

// Empty segments are skipped: "com.example.puzzle" gives "puzzle" and "com.example." gives
// "example". With no segment at all, "My Game" becomes "mygame".
std::string Core::GameNameFrom(std::string_view applicationId, std::string_view productName) {
  std::string last;
  std::size_t start = 0;
  while (start <= applicationId.size()) {
    std::size_t dot = applicationId.find('.', start);
    if (dot == std::string_view::npos) dot = applicationId.size();
    if (dot > start) last = std::string(applicationId.substr(start, dot - start));
    start = dot + 1;
  }
  if (!last.empty()) return last;
  std::string name;
  for (char c : productName)
    if (c != ' ') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace tessaro
