/*
 * Finds the open screens that depend on a changed asset and reopens them in place.
 * ReopenScreensUsing walks the screen stack and the current state, asks LayoutUses about each
 * screen's class, and hands the matches to GameManager::Reopen.
 */
#include "framework/screens/layout_reload.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/screens/game_manager.h"
#include "platform/app/engine.h"
#include "platform/resources/resources.h"
#include "platform/resources/styles.h"
#include "platform/resources/templates.h"

namespace tessaro {
namespace {

// Whether any text in `j` is `path`.
bool Names(const platform::Json& j, std::string_view path) {
  if (j.is_string()) return j.get_ref<const std::string&>() == path;
  if (j.is_structured())
    for (const auto& item : j)
      if (Names(item, path)) return true;
  return false;
}

}  // namespace

bool LayoutUses(const std::string& className, std::string_view path) {
  const std::string source = platform::Templates::Source(GameManager::StatesPath() + className);
  if (source == path) return true;
  // A change to a registered style sheet counts for every screen, whether or not its layout names
  // the sheet.
  const auto& sheets = platform::Styles::Sheets();
  if (std::find(sheets.begin(), sheets.end(), path) != sheets.end()) return true;
  const platform::Json* layout = platform::resources::LoadJson(source);
  return layout && Names(*layout, path);
}

int ReopenScreensUsing(std::string_view path) {
  if (!platform::HasEngine()) return 0;
  // The loop runs over a copy, so a Reopen that alters the manager's own stack can't disturb the
  // iteration.
  std::vector<GameState*> open = GameManager::StateStack();
  if (GameState* current = GameManager::CurrentState()) open.push_back(current);
  int reopened = 0;
  for (GameState* screen : open)
    if (LayoutUses(screen->ClassName(), path) && GameManager::Reopen(screen)) ++reopened;
  return reopened;
}

}  // namespace tessaro
