#pragma once
// The loading popup: it covers the screen from start-up until loading has
// completed, and at least about 3 s from launch, with the game's title and a
// bar of the loader's progress. Under a forced update (the infrastructure
// configuration's update mode, which the remote configuration's
// "update_mode" may set for the run) it shows the update panel instead and
// never closes: its button opens the store page and quits, and the back key
// does nothing. Its layout is assets/States/Popup_Loading.json.
//
// Shows and hides nest: two Show() calls need two Hide() calls.
//
//   Loading::Show();   // ... work ...   Loading::Hide();
#include "framework/screens/game_state.h"
#include "platform/events/event.h"
#include "platform/scene/handle.h"
#include "platform/tasks/task.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"

namespace brisk {

class Popup_Loading : public tessaro::GameState {
 public:
  // The remote configuration key that may set the update mode for a run.
  static constexpr const char* kUpdateModeKey = "update_mode";

  platform::Ref<platform::Object> defaultObject;  // the normal visuals; optional
  platform::Ref<platform::Object> updateObject;   // the update panel; optional
  platform::Ref<platform::ui::Button> updateButton;
  // Filled to the loader's progress while it runs; optional.
  platform::Ref<platform::ui::Image> progress;

  // Opens the popup unless it is open; counts the nesting either way.
  static void Show();
  // Undoes one Show(); the last one closes the popup. Nothing happens while
  // no popup is open or under a forced update.
  static void Hide();
  // The open loading popup, or none.
  static Popup_Loading* Instance();
  static int Count();
  // Whether the update mode asks for a forced update.
  static bool ForcedUpdate();

  void DeclareMembers(tessaro::LayoutMembers& m) override;
  void Start() override;
  void Update() override;
  // Nothing: the player waits for the game, or updates it.
  void Back() override {}
  void OnDestroy() override;

 private:
  void ApplyMode();
  platform::EventToken updateToken_ = 0;
};

// The game's front of the loading popup, with its start-up hook.
class Loading {
 public:
  // The popup stays at least this long after launch, on the game clock.
  static constexpr float kShortestSeconds = 3.f;
  // How long after load completion the popup starts to hide, in real time.
  static constexpr float kSettleSeconds = 0.1f;

  static void Show() { Popup_Loading::Show(); }
  static void Hide() { Popup_Loading::Hide(); }
  // Start-up hook (moment 4): shows the popup and hides it once loading has
  // completed, not before kShortestSeconds of the game clock.
  static void OnRuntimeInitialize();
  // Reads the remote update mode into the configuration for this run (a
  // value other than 0, 1 or 2 is reported and ignored).
  static void ReadRemoteUpdateMode();

 private:
  static platform::Task<> HideWhenLoaded();
};

}  // namespace brisk
