#pragma once
// The string tables: every text the framework and the game show, one entry per
// text key with one text per language.
//
//   LocalKit::Get("Main.Play");                 // "PLAY", or "بازی" in Persian
//   LocalKit::SetLanguageIndex(1, true);         // saved; shown texts follow at once
//
// The tables are the JSON files under "LocalKit/" (and folders below it) in
// the resource index order: each file is an object of key -> [text of language
// 0, text of language 1, ...]. A later file's key replaces an earlier one's.
// Three keys describe the languages themselves, one element per language:
// "Language.Code" ("en", "fa"), "Language.Name" and "Language.Rtl" ("1" for a
// right-to-left language). Main thread only.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessaro::localization {

class LocalKit {
 public:
  static constexpr const char* kIndexKey = "LocalKit.Index";
  static constexpr const char* kRtlKey = "LocalKit.Rtl";
  static constexpr const char* kFolder = "LocalKit";

  static bool IsRtl() { return isRtl_; }
  static int LanguageIndex() { return languageIndex_; }

  static bool Exist(std::string_view key);
  // The key's text in the current language; the key itself when the key is
  // missing, has no text at the current index, or the index is negative.
  static std::string Get(std::string_view key);
  // The text of `key` in language `index`, or none.
  static std::optional<std::string> Find(std::string_view key, int index);

  // Switches language, saves it and refreshes every shown localised text. A
  // negative index is refused (logged) and changes nothing.
  static void SetLanguageIndex(int languageIndex, bool rtl);
  // The same by code ("fa"), with the direction from the tables. False (logged)
  // for a code the tables do not know.
  static bool SetLanguage(std::string_view code);

  // Languages named by "Language.Code": their count, code and direction.
  static int LanguageCount();
  static std::string LanguageCode(int index);
  static bool LanguageIsRtl(int index);
  static int FindLanguage(std::string_view code);

  // Merges one table. A text that is not a JSON object is refused and a member
  // that is not a list of texts is skipped; each is logged with `source` and
  // the rest is kept. Returns false when anything was refused or skipped.
  static bool LoadFromJson(std::string_view json, std::string_view source = "json");
  // The start-up load: the saved language and every table file.
  static void OnRuntimeInitialize();
  // Forgets the tables and the language (as at process start).
  static void Clear();
  static std::size_t Count() { return strings_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  static inline std::unordered_map<std::string, std::vector<std::string>, Hash, std::equal_to<>> strings_{64};
  static inline bool isRtl_ = false;
  static inline int languageIndex_ = 0;
};

}  // namespace tessaro::localization
