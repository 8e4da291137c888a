#pragma once
// The developer console, shown only in debug mode: the application's log from
// any thread and the native plugin's lines in a scrolling, colour-coded list
// (repeats collapsed into one line with a count), the version and device id,
// memory figures, a frame-rate meter, save and share of the log, and an input
// line that runs commands (framework/console/console_commands.h; "help" lists
// them).
//
//   Console::Enable(true);                              // from "Tessaro/Console"
//   Console::AddLog("hello", platform::Color{0, 1, 0, 1});   // any thread
//   Console::AddPluginLine("[Ads] loaded", platform::log::Level::Info);  // any thread
//
// Lines reach the display one per three frames, so a burst is spread over
// time; the incoming queue and the display list are bounded, dropping their
// oldest lines with a count. The layout binds these members by name:
// clearButton, savelogButton, runButton, infoLabel, systemInfo, fpsLabel,
// scrollbox (the viewport: its first child is the content, whose first child
// is the line template) and userInput.
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/console/console_log.h"
#include "framework/core/base.h"
#include "platform/log/log.h"
#include "platform/math/color.h"
#include "platform/records/json.h"
#include "platform/scene/handle.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace tessaro {

class Console : public Base, public platform::ui::IDragHandler {
 public:
  static constexpr const char* kTemplate = "Tessaro/Console";
  static constexpr std::size_t kQueueCapacity = 4096;
  static constexpr std::size_t kDisplayCapacity = 5000;
  static constexpr platform::Color kGreen{0, 1, 0, 1}, kYellow{1, 0.92f, 0.016f, 1}, kRed{1, 0, 0, 1};
  static constexpr platform::Color kPluginColor{0.55f, 0.8f, 1, 1};

  platform::Ref<platform::ui::Button> clearButton, savelogButton, runButton;
  platform::Ref<platform::ui::Text> infoLabel, systemInfo, fpsLabel;
  platform::Ref<platform::ui::RectTransform> scrollbox;
  platform::Ref<platform::ui::InputField> userInput;

  // Rewrites the information line when set.
  static inline std::function<std::string(const std::string&)> OnDisplayInfo;
  static inline std::size_t maxTextLength = 15000;

  // Whether a console exists; Enable(true) creates it once, Enable(false) destroys it at once.
  static bool Enabled();
  static void Enable(bool on);
  static Console* instance();

  // Any thread: one line for the display.
  static void AddLog(std::string text, platform::Color color);
  // Any thread: a log line of the native plugin, coloured by its level. The
  // bridge calls this for each line the plugin writes.
  static void AddPluginLine(std::string_view line, platform::log::Level level = platform::log::Level::Info);
  static void RunCommand(std::string_view input);
  // Writes the log to the cache folder and shares it; returns the file ("" when not written).
  static std::string SaveLog();
  // Shares a text through the platform's share sheet (set by the platform's
  // bridge); without one it is only logged that nothing was shared.
  static void ShareText(const std::string& title, const std::string& message);
  static void SetShareHandler(std::function<void(const std::string& title, const std::string& message)> share);
  static void ClearCache();
  static void ClearData();
  static void PathData();
  static void PathCache();
  // The device id in groups of four characters.
  static std::string DisplayDeviceID();
  static std::string GetSystemInfo();
  static std::string InfoText();

  // The frame-rate meter: frames over time, read every half second.
  struct FpsMeter {
    float time = 0;
    int frames = 0;
    // The rate once more than half a second gathered (the counters then restart).
    std::optional<float> Step(float unscaledDeltaTime);
    static platform::Color ColorOf(float fps);
  };

  // The lists, for the display and for tests.
  static ConsoleQueue& Incoming();
  static ConsoleLines& Lines();
  // Forgets both lists (process start).
  static void ResetStatics();

  // --- component ---
  void Load(const platform::Json& j) { layout_ = j; }
  void BindLayout(std::vector<std::string>& problems);
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnDrag(platform::ui::PointerEventData& e) override;
  // Empties the display (not the incoming queue).
  void ClearDisplay();
  // Moves one incoming line to the display, as the frame does every third frame.
  void PumpOne();
  float scrollOffset() const;
  platform::ui::RectTransform* content() const;

 private:
  void UpdateInfo();
  void UpdateVisibleLines();
  float MeasureHeight(const std::string& text);
  void SetScroll(float offset);

  platform::Json layout_;
  platform::Ref<platform::ui::Text> textVisual_;
  FpsMeter fps_;
  float infoTimer_ = 0;
  int threadCounter_ = 0;
};

}  // namespace tessaro
