/*
 * Puts localised texts on labels. ShowLevelName picks the key and its arguments, and ShowLocalised
 * shows that key, or the plain fallback when LocalKit doesn't have it.
 */
#include "framework/localization/local_kit.h"
#include "framework/localization/local_text_ui.h"
#include "game/model/play_info.h"
#include "game/screens/game_screens.h"

namespace brisk {

using tessaro::localization::LocalKit;
using tessaro::localization::LocalTextUi;

void ShowLocalised(platform::ui::Text* label, const std::string& key, const std::vector<std::string>& args,
                   const std::string& fallback) {
  if (!label) return;
  if (!LocalKit::Exist(key)) {
    label->SetText(fallback);
    return;
  }
  LocalTextUi::Show(label, key, args);
}

void ShowLevelName(platform::ui::Text* label) {
  // Number 12 on theme 3 gives "Level.Number" with "12" as its argument; theme 0 passes no
  // argument.
  const auto& level = PlayInfo::level;
  // The bonus level is the one laid on theme 0.
  if (level.theme == 0) ShowLocalised(label, "Level.Bonus", {}, level.name);
  else ShowLocalised(label, "Level.Number", {std::to_string(level.number)}, level.name);
}

}  // namespace brisk
