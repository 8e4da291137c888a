#include "framework/core/core.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/app/per_engine.h"
#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/storage/files.h"
#include "platform/storage/md5.h"
#include "platform/storage/wipe.h"

namespace tessaro {
namespace {

constexpr platform::Logger kCoreLog{"Core"};
constexpr const char* kAssetPath = "Configs/Core";
// The asset holds two short texts and a flag.
constexpr std::size_t kMaxAssetBytes = 64 * 1024;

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

void WipeStrings(platform::Json& j) {
  if (j.is_string()) platform::Wipe(j.get_ref<std::string&>());
  else if (j.is_structured())
    for (auto& item : j) WipeStrings(item);
}

// Reads the asset straight from its file rather than through the resource
// cache, which would keep the security texts for the run; returns what went
// wrong, or nothing. Errors never quote the file: it holds the secrets.
std::string LoadAsset(Core& core) {
  auto file = platform::resources::Locate(kAssetPath, {".json"});
  if (!file) return std::string(kAssetPath) + " is missing";
  std::string error;
  auto text = platform::files::ReadLimited(*file, kMaxAssetBytes, &error);
  if (!text) return "Can't read file: " + file->string() + ": " + error;
  std::string problem;
  platform::Json j;
  try {
    j = platform::Json::parse(*text, nullptr, true, true);
    j.get_to(core);
  } catch (const platform::Json::parse_error& e) {
    problem = file->string() + ": not valid JSON (error at byte " + std::to_string(e.byte) + ")";
  } catch (const std::exception&) {
    problem = file->string() + ": not a Core asset";
  }
  WipeStrings(j);
  platform::Wipe(*text);
  return problem;
}

// Why the texts can't make a key, or nothing.
std::string TextProblem(const Core::SecurityOptions& options) {
  const Core::SecurityOptions placeholder;
  const auto check = [](const std::string& text, const std::string& placeholderText, const char* name) {
    if (text.empty()) return std::string("the ") + name + " text is empty";
    if (text == placeholderText) return std::string("the ") + name + " text is still the placeholder";
    return std::string();
  };
  std::string problem = check(options.cryptokey, placeholder.cryptokey, "crypto key");
  if (problem.empty()) problem = check(options.salt, placeholder.salt, "salt");
  return problem;
}

}  // namespace

Core& Core::Instance() {
  auto& core = State().core;
  if (!core) {
    core = std::make_unique<Core>();
    const std::string problem = LoadAsset(*core);
    core->Initialize(platform::device::UniqueId(), problem);
  }
  return *core;
}

const std::string& Core::GameName() {
  // Needs nothing from the asset, so it is right before (and without) Instance().
  auto& name = State().name;
  name = GameNameFrom(platform::device::ApplicationId(), platform::device::ProductName());
  return name;
}

void Core::Initialize(std::string_view uniqueDeviceId, std::string_view assetProblem) {
  std::string salt = securityOptions.salt;
  baseDeviceId = std::string(uniqueDeviceId);
  deviceId = ComputeMD5(baseDeviceId, salt);
  hashsalt = ComputeMD5(salt, salt);
  cryptoKey.clear();
  const std::string problem = assetProblem.empty() ? TextProblem(securityOptions) : std::string(assetProblem);
  if (problem.empty()) {
    std::string key = securityOptions.cryptokey;
    for (char& c : key)
      if (static_cast<unsigned char>(c) > 127) c = '?';
    cryptoKey.assign(key.begin(), key.end());
    cryptoKey.insert(cryptoKey.end(), hashsalt.begin(), hashsalt.end());
    platform::Wipe(key);
  } else {
    // A key made of public or empty texts would only pretend to scramble.
    kCoreLog.Error("No crypto key is derived: {}; the object store keeps nothing this run", problem);
  }
  platform::Wipe(salt);
  platform::Wipe(securityOptions.cryptokey);
  platform::Wipe(securityOptions.salt);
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
