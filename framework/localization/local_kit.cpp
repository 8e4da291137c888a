/*
 * Holds the texts as a table from key to one text per language and picks from each list by
 * language index. OnRuntimeInitialize restores the saved choice and fills the table from the
 * resource files; SetLanguageIndex changes and saves the choice. The languages are rows of the
 * same table, Language.Code and Language.Rtl, so they are known only once it is loaded.
 */
#include "framework/localization/local_kit.h"

#include "framework/localization/local_text.h"
#include "framework/resources/resource_files.h"
#include "framework/screens/popup_confirm.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/records/json.h"
#include "platform/resources/resources.h"
#include "platform/storage/preferences.h"

namespace tessaro::localization {
namespace {

const platform::Logger kLocalKitLog{"LocalKit"};

const bool kLocalKitResetRegistered = (platform::OnEngineReset([] { LocalKit::Clear(); }), true);

}  // namespace

// True for a listed key even when it has no text for the current language; Get then still returns
// the key.
bool LocalKit::Exist(std::string_view key) { return strings_.find(key) != strings_.end(); }

std::optional<std::string> LocalKit::Find(std::string_view key, int index) {
  auto it = strings_.find(key);
  // Lists may be shorter than the number of languages: with two texts, index 2 finds nothing.
  if (it == strings_.end() || index < 0 || std::size_t(index) >= it->second.size()) return std::nullopt;
  return it->second[std::size_t(index)];
}

std::string LocalKit::Get(std::string_view key) {
  // Find returns a copy, so moving out of it leaves the table intact.
  if (auto text = Find(key, languageIndex_)) return std::move(*text);
  return std::string(key);
}

void LocalKit::SetLanguageIndex(int languageIndex, bool rtl) {
  if (languageIndex < 0) {
    kLocalKitLog.Error("language index {} refused: indexes start at 0", languageIndex);
    return;
  }
  isRtl_ = rtl;
  platform::prefs::SetInt(kRtlKey, rtl ? 1 : 0);
  languageIndex_ = languageIndex;
  platform::prefs::SetInt(kIndexKey, languageIndex);
  // Comes last, so code reached from here reads the new language and direction.
  LocalText::LanguageChanged();
}

bool LocalKit::SetLanguage(std::string_view code) {
  const int index = FindLanguage(code);
  if (index < 0) {
    kLocalKitLog.Error("unknown language \"{}\"", code);
    return false;
  }
  SetLanguageIndex(index, LanguageIsRtl(index));
  return true;
}

int LocalKit::LanguageCount() {
  auto it = strings_.find(std::string_view("Language.Code"));
  return it == strings_.end() ? 0 : int(it->second.size());
}

std::string LocalKit::LanguageCode(int index) { return Find("Language.Code", index).value_or(""); }

// Just the text "1" means right to left; a missing row or a short list reads as "0".
bool LocalKit::LanguageIsRtl(int index) { return Find("Language.Rtl", index).value_or("0") == "1"; }

int LocalKit::FindLanguage(std::string_view code) {
  // An empty code would otherwise match a language whose code is left blank.
  if (code.empty()) return -1;
  for (int i = 0, n = LanguageCount(); i < n; ++i)
    if (LanguageCode(i) == code) return i;
  return -1;
}

bool LocalKit::LoadFromJson(std::string_view json, std::string_view source) {
  // The last two arguments turn exceptions off, so bad input yields a discarded value, and let the
  // file contain comments.
  platform::Json j = platform::Json::parse(json.begin(), json.end(), nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) {
    kLocalKitLog.Error("{}: not a JSON object of text lists; the table is skipped", source);
    return false;
  }
  bool clean = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const platform::Json& value = it.value();
    // An empty list passes this test and is stored, and Get then returns the key.
    bool texts = value.is_array();
    if (texts)
      for (const auto& e : value) texts = texts && e.is_string();
    if (!texts) {
      kLocalKitLog.Error("{}: {}: expected a list of texts, not {}", source, it.key(), value.type_name());
      // One bad entry makes the result false, but the other entries are still loaded.
      clean = false;
      continue;
    }
    // Replaces the whole list, so when two files share a key the one loaded later wins.
    strings_[it.key()] = value.get<std::vector<std::string>>();
  }
  return clean;
}

void LocalKit::OnRuntimeInitialize() {
  strings_.clear();
  // The confirm popup looks its keys up here.
  Popup_Confirm::SetLocalizer([](const std::string& key) { return Get(key); });
  isRtl_ = platform::prefs::GetInt(kRtlKey, 0) > 0;
  languageIndex_ = platform::prefs::GetInt(kIndexKey, 0);
  for (const auto& file : ResourceFiles::FindAll(kFolder, true)) {
    auto text = platform::resources::LoadText(file.path);
    if (!text) {
      kLocalKitLog.Warning("{}: listed but not found; skipped", file.path);
      continue;
    }
    // Errors are logged inside, so the result is not needed and a bad file does not stop the rest.
    LoadFromJson(*text, file.path);
  }
}

// Resets the state in memory; the saved preferences stay and are read again by
// OnRuntimeInitialize.
void LocalKit::Clear() {
  strings_.clear();
  isRtl_ = false;
  languageIndex_ = 0;
}

}  // namespace tessaro::localization
