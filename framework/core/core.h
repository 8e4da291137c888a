#pragma once
// The framework's configuration asset "Configs/Core": the two security texts
// (a crypto key and a salt, set per application on the asset and never
// logged), the device identity derived from them, the game's short name and
// the framework version.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/records/record.h"

namespace tessaro {

class Core {
 public:
  struct SecurityOptions {
    std::string cryptokey = "Set the crypto key text on the Core asset";
    std::string salt = "Set the salt text on the Core asset";
    BRISK_RECORD(SecurityOptions, cryptokey, salt)
  };

  SecurityOptions securityOptions;
  std::string baseDeviceId;
  std::string deviceId;
  std::string hashsalt;
  std::vector<std::uint8_t> cryptoKey;
  bool CheckInternetConnection = true;
  BRISK_RECORD(Core, securityOptions, CheckInternetConnection)

  // Loaded and initialised on first use; kept for the run.
  static Core& Instance();
  static std::string Version() { return "5.5.3"; }
  static const std::string& BaseDeviceId() { return Instance().baseDeviceId; }
  static const std::string& DeviceId() { return Instance().deviceId; }
  static const std::string& Salt() { return Instance().hashsalt; }
  // Empty when the security texts were not set (see Initialize).
  static const std::vector<std::uint8_t>& CryptoKey() { return Instance().cryptoKey; }
  // From the application id, else the product name; needs no Instance().
  static const std::string& GameName();

  // Upper-case hexadecimal MD5 of `text` followed by `salt`, as ASCII
  // (each character above 127 counts as "?").
  static std::string ComputeMD5(std::string_view text, std::string_view salt);
  // The storage scramble: byte i moves by key byte (i mod n), and back.
  // Without a key the bytes come back unchanged; the object store then refuses to work.
  static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> data);
  static std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> data);

  // The game name from a dotted application id, else the product name.
  static std::string GameNameFrom(std::string_view applicationId, std::string_view productName);
  // Derives the ids and the key from the security texts, then forgets the texts.
  // Empty or placeholder texts, or an `assetProblem` from loading them, are
  // logged as an error and leave the key empty.
  void Initialize(std::string_view uniqueDeviceId, std::string_view assetProblem = {});
};

}  // namespace tessaro
