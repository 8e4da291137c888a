/*
 * Names screens after their C++ class, plays their transitions on start and close, and binds their
 * layout fields to members.
 */
#include "framework/screens/game_state.h"

#include <cxxabi.h>

#include <cstdlib>

#include "framework/screens/game_manager.h"
#include "framework/widgets/ui_show_hide.h"
#include "platform/scene/object.h"

namespace tessaro {

// For tessaro::State_Main the last :: is at index 7, so the text from index 9 on, State_Main, is
// kept. If demangling fails, the raw type name is used.
std::string ScreenClassName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

std::string GameState::ClassName() const { return ScreenClassName(typeid(*this)); }

float GameState::PreClose() { return UiShowHide::HideAll(transform()); }

void GameState::Back() { GameManager::Back(this); }

void GameState::Reset() { object().SetName(ClassName()); }

void GameState::Start() { UiShowHide::ShowAll(transform()); }

void GameState::BindLayout(std::vector<std::string>& problems) {
  // Without an object of fields, binding runs against an empty one, so required members are still
  // reported as missing.
  if (!layout_.is_object()) layout_ = platform::Json::object();
  LayoutMembers members(object(), layout_, problems);
  DeclareMembers(members);
  members.Finish();
  // The fields are read; a screen keeps no copy of its layout.
  layout_ = platform::Json();
}

}  // namespace tessaro
