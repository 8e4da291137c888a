#pragma once
// The profile's cloud save on the plugin's play services: sign-in, then one
// cloud file (<game name>.profile.data) loaded and saved. Loads and saves
// before a successful sign-in answer at once (the empty text, false) and
// never reach the plugin.
//
// Every request is answered exactly once, in order: the plugin answers each
// kind in the order it was asked, so each answer goes to the oldest request
// of its kind still waiting (two saves in flight get their own answers).
// An answer nobody waits for (a late one, or a duplicate) is logged and dropped.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "infrastructure/profile/profile.h"

namespace harrowlink {

class PlayServices : public infrastructure::Profile::ISerializer,
                     public std::enable_shared_from_this<PlayServices> {
 public:
  static constexpr const char* kDescription = "Automated saved data";

  // <game name>.profile.data
  static std::string Filename();
  // Start-up hook (moment 4): with the plugin started, the profile's serializer.
  static void OnRuntimeInitialize();

  void SignIn(std::function<void(bool success)> callback) override;
  void Load(std::function<void(std::optional<std::string> data)> onCompleted) override;
  void Save(const std::string& data, std::function<void(bool success)> callback) override;
  std::string Name() const override { return "Harrowlink.PlayServices"; }

  bool signedIn() const { return signedIn_; }

 private:
  void OnSignInResult(bool success);
  void OnLoadData(const std::string& data);
  void OnSaveResult(bool success);

  bool signedIn_ = false;
  std::deque<std::function<void(bool)>> signIns_;
  std::deque<std::function<void(std::optional<std::string>)>> loads_;
  std::deque<std::function<void(bool)>> saves_;  // an empty slot for a save nobody hears
};

}  // namespace harrowlink
