#pragma once
// Configuration assets loaded by type: StaticConfig<T> reads "Configs/" plus
// the asset name of T (or of a separate name class) on first use, calls
// OnInitialize once and keeps the asset for the run (with live reload, a
// changed asset is read again in place).
//
//   struct Config : tessaro::StaticConfig<Config> {
//     static constexpr const char* kAssetName = "Config";
//     int lives = 3;
//     BRISK_RECORD_DERIVED(Config, tessaro::StaticConfigBase, lives)
//   };
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/storage/player_prefs_ex.h"
#include "platform/app/per_engine.h"
#include "platform/log/log.h"
#include "platform/records/record.h"
#include "platform/resources/changed_assets.h"
#include "platform/resources/resources.h"

namespace tessaro {

class StaticConfigBase {
 public:
  virtual ~StaticConfigBase() = default;
  int version = 1;
  virtual void OnInitialize() {}
  BRISK_RECORD(StaticConfigBase, version)
};

template <class T, class FileName = T>
class StaticConfig : public StaticConfigBase {
 public:
  static T& Instance() {
    auto& slot = Slot();
    if (!slot) {
      slot = Read();
      // With live reload a changed asset is read again into the same object,
      // so what callers hold of it stays valid.
      static const bool listening = [] {
        platform::resources::AddChangedListener([](std::string_view changed) {
          if (changed != Path() || !Loaded()) return;
          if constexpr (std::is_copy_assignable_v<T>) *Slot() = *Read();
          else Reset();
        });
        return true;
      }();
      (void)listening;
    }
    return *slot;
  }
  static bool Loaded() { return Slot() != nullptr; }
  // Forgets the loaded asset; the next Instance() reads it again.
  static void Reset() { Slot().reset(); }
  static const char* AssetName() { return FileName::kAssetName; }

 protected:
  // The store key: the asset name followed by its version ("Config1").
  std::string DataKey() const { return std::string(FileName::kAssetName) + std::to_string(version); }
  // The stored data part of the asset, in the typed object store under DataKey();
  // false when it could not be written.
  template <class D>
  bool SaveData(const D& data) const { return PlayerPrefsEx::SetObject(DataKey(), data); }
  template <class D>
  D LoadData(D defaultObj) const { return PlayerPrefsEx::GetObject(DataKey(), std::move(defaultObj)); }

 private:
  static std::string Path() { return std::string("Configs/") + FileName::kAssetName; }
  static std::unique_ptr<T> Read() {
    auto config = std::make_unique<T>();
    const std::string path = Path();
    if (const auto* j = platform::resources::LoadJson(path)) {
      platform::RecordIssues issues;
      j->get_to(*config);
      for (const auto& issue : issues.issues()) platform::log::Warning("[Config] " + path + ": " + issue);
    } else {
      platform::log::Warning("[Config] " + path + " is missing; defaults are used");
    }
    config->OnInitialize();
    return config;
  }
  static std::unique_ptr<T>& Slot() { return platform::PerEngine<std::unique_ptr<T>, StaticConfig>(); }
};

}  // namespace tessaro
