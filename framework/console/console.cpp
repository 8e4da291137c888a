/*
 * Gathers log lines from any thread in a queue and shows them in a scrolling list. Capture and
 * AddPluginLine both end in AddLog, which only pushes. The component's Update takes lines out
 * through PumpOne, which measures them, lays out the list and follows its bottom, and
 * UpdateVisibleLines then gives text objects to the lines in view. Enable builds the canvas and
 * the template, Awake subscribes Capture and raises gShown, and OnDestroy ends the subscription.
 * The references to the console and its canvas are shared statics, while writing threads look only
 * at the atomic gShown.
 */
#include "framework/console/console.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

#include "framework/console/console_commands.h"
#include "framework/core/core.h"
#include "framework/screens/layout_members.h"
#include "framework/storage/player_prefs_ex.h"
#include "platform/app/engine.h"
#include "platform/device/device.h"
#include "platform/resources/templates.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_builder.h"

namespace tessaro {
namespace {

namespace ui = platform::ui;
const platform::Logger kConsoleLog{"Console"};

// Read from every writing thread: whether a console exists to take the lines.
std::atomic<bool> gShown{false};
platform::Ref<Console>& Instance() {
  static platform::Ref<Console> instance;
  return instance;
}
platform::Ref<platform::Object>& CanvasObject() {
  static platform::Ref<platform::Object> canvas;
  return canvas;
}
// Zero means that Capture is not subscribed.
platform::EventToken gCaptureToken = 0;

std::function<void(const std::string&, const std::string&)>& ShareHandler() {
  static std::function<void(const std::string&, const std::string&)> share;
  return share;
}

// The comma operator yields a bool, so this initialiser registers the reset hook while the
// program's statics are being set up.
const bool kConsoleResetRegistered = (platform::OnEngineReset([] { Console::ResetStatics(); }), true);

// The log capture: on whichever thread writes.
void Capture(const platform::log::Entry& e) {
  // Pairs with the release stores of gShown. Lines written while no console is up are dropped here
  // and never queued.
  if (!gShown.load(std::memory_order_acquire) || e.text.empty()) return;
  using L = platform::log::Level;
  switch (e.level) {
    case L::Info:
      Console::AddLog(e.text, platform::Color::White());
      break;
    case L::Warning:
      // Warnings and errors carry their stack trace on the following lines; an info line is queued
      // without one.
      Console::AddLog(e.stackTrace.empty() ? e.text : e.text + "\n" + e.stackTrace, Console::kYellow);
      break;
    case L::Error:
    case L::Exception:
      Console::AddLog(e.stackTrace.empty() ? e.text : e.text + "\n" + e.stackTrace, Console::kRed);
      break;
  }
}

std::string LocalTimeText() {
  const std::time_t t = std::chrono::system_clock::to_time_t(platform::CurrentEngine().time().Now());
  std::tm tm{};
  // localtime_r fills the caller's own tm, where localtime would share one static result between
  // threads.
  localtime_r(&t, &tm);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, "%m/%d/%Y %H:%M:%S", &tm);
  return buffer;
}

}  // namespace

// --- statics ----------------------------------------------------------------

ConsoleQueue& Console::Incoming() {
  // Built on first use, so a line added from another file's static initialiser already finds a
  // queue.
  static ConsoleQueue queue(kQueueCapacity);
  return queue;
}

ConsoleLines& Console::Lines() {
  static ConsoleLines lines(kDisplayCapacity);
  return lines;
}

// Lets go of the references without destroying the objects behind them. The capture token is kept,
// and the next Awake unsubscribes it before subscribing again.
void Console::ResetStatics() {
  Incoming().Clear();
  Lines() = ConsoleLines(kDisplayCapacity);
  Instance().reset();
  CanvasObject().reset();
  gShown.store(false, std::memory_order_release);
  maxTextLength = 15000;
  OnDisplayInfo = nullptr;
}

bool Console::Enabled() { return gShown.load(std::memory_order_acquire) && Instance().get() != nullptr; }

// Reads just the atomic flag and no Ref, so unlike Enabled it can be asked from any thread.
bool Console::CapturesLog() { return gShown.load(std::memory_order_acquire); }

Console* Console::instance() { return Instance().get(); }

void Console::Enable(bool on) {
  platform::World& world = platform::CurrentEngine().world();
  if (!on) {
    // Lowered before anything is destroyed, so that Capture stops queueing lines for a console
    // that is going away.
    gShown.store(false, std::memory_order_release);
    // The console sits under its canvas, so destroying the canvas takes both. The second branch
    // serves a console that set Instance in its own Awake without Enable having made a canvas.
    if (auto* canvas = CanvasObject().get()) world.Destroy(canvas);
    else if (auto* c = Instance().get()) world.Destroy(&c->object());
    Instance().reset();
    CanvasObject().reset();
    return;
  }
  // A second Enable(true) keeps the existing console with its bound members.
  if (Instance().get()) return;
  // Its own canvas, drawn over every screen and kept across scenes.
  platform::Object* canvas = ui::CreateCanvas(world, "Tessaro.Console", 1000);
  world.DontDestroyOnLoad(canvas);
  platform::Object* root = platform::Templates::Instantiate(kTemplate, &canvas->transform());
  Console* console = root ? root->GetComponent<Console>() : nullptr;
  if (!console) {
    gShown.store(false, std::memory_order_release);
    kConsoleLog.Error("{} has no Console component; no console is shown", kTemplate);
    // Removes the half-built canvas. CanvasObject was not set on this path, so no reference to it
    // remains.
    world.Destroy(canvas);
    return;
  }
  CanvasObject() = canvas;
  Instance() = console;
}

// Needs no console: the line waits in the bounded queue until a PumpOne takes it.
void Console::AddLog(std::string text, platform::Color color) { Incoming().Push(std::move(text), color); }

void Console::AddPluginLine(std::string_view line, platform::log::Level level) {
  using L = platform::log::Level;
  // Levels other than Info and Warning come out red.
  const platform::Color color = level == L::Info ? kPluginColor : level == L::Warning ? kYellow : kRed;
  AddLog(std::string(line), color);
}

void Console::RunCommand(std::string_view input) { ConsoleCommands::RunCommand(input); }

std::string Console::SaveLog() {
  // Takes the display list only, so lines still waiting in Incoming are not in the saved file.
  std::string text = Lines().Text();
  std::string crlf;
  // Leaves 5% for the added carriage returns: 1000 characters reserve 1050, enough for 50 line
  // breaks before the string must grow.
  crlf.reserve(text.size() + text.size() / 20);
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  // Ticks of 100 ns since the year 1, as the saved logs have always been named.
  constexpr long long kTicksTo1970 = 621355968000000000LL;
  const auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
      platform::CurrentEngine().time().Now().time_since_epoch());
  // One second is 1,000,000,000 ns or 10,000,000 ticks, so a log saved one second into 1970 would
  // be named log621355968010000000.txt.
  const long long ticks = kTicksTo1970 + since1970.count() / 100;
  const std::filesystem::path file = platform::paths::CacheDir() / ("log" + std::to_string(ticks) + ".txt");
  // A failed write returns before ShareText, so nothing is shared unless the file exists.
  if (!platform::files::WriteAtomic(file, crlf)) {
    kConsoleLog.Error("Can't save the file: {}", file.string());
    return "";
  }
  platform::log::Info("Saved to " + file.string());
  ShareText(platform::device::ProductName() + " " + platform::device::Version(), crlf);
  return file.string();
}

void Console::SetShareHandler(std::function<void(const std::string&, const std::string&)> share) {
  ShareHandler() = std::move(share);
}

void Console::ShareText(const std::string& title, const std::string& message) {
  auto& share = ShareHandler();
  if (!share) {
    kConsoleLog.Info("no share sheet on this platform; nothing shared");
    return;
  }
  try {
    share(title, message);
  } catch (const std::exception&) {
    // Sharing is best effort: a failed share sheet changes nothing else.
  }
}

// Deletes the stored preferences; the logs that SaveLog wrote to the cache folder are not touched
// here.
void Console::ClearCache() {
  platform::prefs::DeleteAll();
  platform::log::Info("Cache Cleared");
}

void Console::ClearData() {
  ClearCache();
  PlayerPrefsEx::ClearData();
  platform::log::Info("Data Cleared");
}

void Console::PathData() { platform::log::Info(platform::paths::DataDir().string()); }
void Console::PathCache() { platform::log::Info(platform::paths::CacheDir().string()); }

std::string Console::DisplayDeviceID() {
  const std::string& id = Core::DeviceId();
  std::string out;
  for (std::size_t i = 0; i < id.size(); ++i) {
    // Testing i > 0 avoids a leading space: "ABCDEFGHIJ" becomes "ABCD EFGH IJ".
    if (i > 0 && i % 4 == 0) out += ' ';
    out += id[i];
  }
  return out;
}

std::string Console::GetSystemInfo() {
  // The desktop has no separate graphics memory figure; the process's own use
  // stands for what is allocated and reserved.
  const int used = platform::device::UsedMemoryMb();
  return fmt::format(
      "GPU Memory: {} - System Memory: {}\nTotalAllocatedMemory: {}\nTotalReservedMemory: {}\n"
      "TotalUnusedReservedMemory:{}",
      0, platform::device::SystemMemoryMb(), used, used, 0);
}

std::string Console::InfoText() {
  std::string info = "Ver: " + platform::device::Version() + "\nId: " + DisplayDeviceID();
  // The hook receives the finished text and its result replaces it whole, so a hook that wants to
  // add something must return the input too.
  if (OnDisplayInfo) info = OnDisplayInfo(info);
  return info;
}

std::optional<float> Console::FpsMeter::Step(float dt) {
  ++frames;
  time += dt;
  // Exactly half a second is not enough. With frames of 0.125 s the fourth reaches 0.5 and gives
  // nothing; the fifth gives 5 / 0.625 = 8 and restarts the count.
  if (time <= 0.5f) return std::nullopt;
  const float fps = float(frames) / time;
  time = 0;
  frames = 0;
  return fps;
}

// A rate of 30 or more is green, 10 up to 30 yellow and below 10 red, so exactly 10 is still
// yellow.
platform::Color Console::FpsMeter::ColorOf(float fps) { return fps >= 30 ? kGreen : fps < 10 ? kRed : kYellow; }

// The console's commands.
TESSARO_CONSOLE_COMMAND("Save", "Log", "", Console::SaveLog);
TESSARO_CONSOLE_COMMAND("Clear", "Cache", "", Console::ClearCache);
TESSARO_CONSOLE_COMMAND("Clear", "Data", "", Console::ClearData);
TESSARO_CONSOLE_COMMAND("Path", "Data", "", Console::PathData);
TESSARO_CONSOLE_COMMAND("Path", "Cache", "", Console::PathCache);
// "share text", "share log" and "share screenshot" are the sharing facade's,
// declared beside it (infrastructure/sharing/utils.cpp).

// --- the component ------------------------------------------------------------

void Console::BindLayout(std::vector<std::string>& problems) {
  // LayoutMembers is handed an object even when Load was not called or stored something else.
  if (!layout_.is_object()) layout_ = platform::Json::object();
  LayoutMembers m(object(), layout_, problems);
  m.Bind("clearButton", clearButton);
  m.Bind("savelogButton", savelogButton);
  m.Bind("runButton", runButton);
  m.Bind("infoLabel", infoLabel);
  m.Bind("systemInfo", systemInfo);
  m.Bind("fpsLabel", fpsLabel);
  m.Bind("scrollbox", scrollbox);
  m.Bind("userInput", userInput);
  m.Finish();
  // The layout serves this one binding and is released afterwards; binding again needs another
  // Load.
  layout_ = platform::Json();
}

// Null when the scrollbox is unbound or has no child, so callers must test the result.
ui::RectTransform* Console::content() const {
  auto* box = scrollbox.get();
  if (!box || box->transform().childCount() == 0) return nullptr;
  return ui::RectOf(box->transform().children().front()->object());
}

void Console::Awake() {
  // With less than 1000 MB of memory, each line's text is limited to 2000 instead of the default
  // 15000.
  if (platform::device::SystemMemoryMb() < 1000) maxTextLength = 2000;
  ui::EnsureEventSystem(world());
  // Queued directly, since gShown may still be down here and Capture would then drop the line.
  AddLog("Start Version " + platform::device::Version() + " on " + Core::DeviceId() + " based on " +
             Core::BaseDeviceId() + " at " + LocalTimeText(),
         kGreen);
  // Ends a subscription left by an earlier console; with two of them each log line would be queued
  // twice.
  if (gCaptureToken) platform::log::ThreadedStream().Unsubscribe(gCaptureToken);
  gCaptureToken = platform::log::ThreadedStream().Subscribe(&Capture);
  // From here on the log is kept, this console's own start-up lines included.
  Instance() = this;
  gShown.store(true, std::memory_order_release);
  if (auto* c = content()) {
    for (platform::Transform* child : c->transform().children())
      if (auto* t = child->object().GetComponent<ui::Text>()) {
        // The first child with a Text is the template: it lends its style to the visible lines and
        // measures their heights, and stays empty otherwise.
        textVisual_ = t;
        t->SetText("");
        break;
      }
  }
  // The handlers hold this reference instead of a raw pointer and test it on each call, since a
  // handler may run after the console is gone.
  platform::Ref<Console> self = this;
  if (auto* b = clearButton.get()) b->onClick.Subscribe([self] { if (auto* c = self.get()) c->ClearDisplay(); });
  if (auto* b = savelogButton.get()) b->onClick.Subscribe([] { SaveLog(); });
  if (auto* field = userInput.get()) {
    if (!field->textComponent) field->textComponent = field->object().GetComponentInChildren<ui::Text>(true);
    field->onEndEdit.Subscribe([self](const std::string& text) {
      if (text.empty()) return;
      // The command may destroy the console, so the field is looked up again through self before
      // it is cleared.
      RunCommand(text);
      if (auto* c = self.get())
        if (auto* f = c->userInput.get()) f->SetTextWithoutNotify("");
    });
  }
  if (auto* b = runButton.get())
    b->onClick.Subscribe([self] {
      auto* c = self.get();
      auto* f = c ? c->userInput.get() : nullptr;
      if (!f || f->text().empty()) return;
      // Copied before the field is emptied. The command runs last because it may destroy the
      // console, and f is not used after it.
      const std::string text = f->text();
      f->SetTextWithoutNotify("");
      RunCommand(text);
    });
  platform::log::Info(fmt::format("Searching in all assemblies for console commands: {} found",
                                  ConsoleCommands::Methods().size()));
  UpdateInfo();
}

void Console::OnDestroy() {
  // Enable(false) may have cleared the reference already, and a different console may hold it;
  // only the current one lowers the flag.
  if (Instance().get() == this) {
    gShown.store(false, std::memory_order_release);
    Instance().reset();
  }
  if (gCaptureToken) {
    platform::log::ThreadedStream().Unsubscribe(gCaptureToken);
    gCaptureToken = 0;
  }
}

void Console::Update() {
  const platform::Time& time = platform::CurrentEngine().time();
  // Unscaled time keeps the meter and the info timer right when the game's time is slowed or
  // paused.
  if (auto fps = fps_.Step(time.unscaledDeltaTime())) {
    if (auto* label = fpsLabel.get()) {
      label->SetText(fmt::format("FPS:\n{:.1f}", *fps));
      label->color = FpsMeter::ColorOf(*fps);
    }
  }
  // Runs on the 3rd, 6th, 9th frame and so on: at 60 frames a second, 20 lines reach the display
  // each second.
  if (++threadCounter_ % 3 == 0) PumpOne();
  infoTimer_ += time.unscaledDeltaTime();
  if (infoTimer_ >= 0.5f) {
    infoTimer_ = 0;
    UpdateInfo();
  }
  // Done on every frame, because a drag can move the content without a new line arriving.
  UpdateVisibleLines();
}

void Console::UpdateInfo() {
  if (auto* l = infoLabel.get()) l->SetText(InfoText());
  if (auto* l = systemInfo.get()) l->SetText(GetSystemInfo());
}

// Borrows the template text: sets the string, reads the height and empties it again so that it
// doesn't show. Without a template a line counts as 20 high.
float Console::MeasureHeight(const std::string& text) {
  ui::Text* t = textVisual_.get();
  if (!t) return 20;
  t->SetText(text);
  const float h = t->preferredHeight();
  t->SetText("");
  return h;
}

float Console::scrollOffset() const {
  auto* c = content();
  return c ? c->anchoredPosition().y : 0;
}

void Console::SetScroll(float offset) {
  auto* c = content();
  auto* box = scrollbox.get();
  if (!c || !box) return;
  // Content 500 high in a viewport of 300 scrolls from 0 to 200. Content shorter than the viewport
  // would give a negative limit, and std::clamp requires its upper bound not to be below the
  // lower.
  const float most = std::max(0.f, c->sizeDelta().y - box->rect().height);
  c->SetAnchoredPosition({c->anchoredPosition().x, std::clamp(offset, 0.f, most)});
}

void Console::PumpOne() {
  // Only the taking happens under the queue's lock; the display is built outside it.
  std::optional<ConsoleQueue::Line> line = Incoming().Pop();
  if (!line) return;
  auto* c = content();
  auto* box = scrollbox.get();
  const float viewport = box ? box->rect().height : 0;
  // Decided before the line is added, because the added height would make a list at its end look
  // scrolled up. The slack is 10: with content 500 and viewport 300, an offset of 190 still counts
  // as the bottom.
  const bool atBottom = !c || scrollOffset() >= c->sizeDelta().y - viewport - 10;
  Lines().Add(line->first, line->second, maxTextLength, [this](const std::string& t) { return MeasureHeight(t); });
  const float height = Lines().Layout();
  if (c) {
    // The size must be set before SetScroll, which reads it for its limit; passing the full height
    // then clamps to the bottom.
    c->SetSizeDelta({c->sizeDelta().x, height});
    if (atBottom) SetScroll(height);
  }
}

void Console::ClearDisplay() {
  Lines().Clear();
  if (auto* c = content()) {
    c->SetSizeDelta({c->sizeDelta().x, 10});
    // Returns to the top, since the old offset could lie far beyond the shortened content.
    c->SetAnchoredPosition({c->anchoredPosition().x, 0});
  }
}

void Console::UpdateVisibleLines() {
  auto* c = content();
  auto* box = scrollbox.get();
  ui::Text* line = textVisual_.get();
  if (!c || !box || !line) return;
  const float s = scrollOffset();
  const float hv = box->rect().height;
  for (LogText& l : Lines().lines()) {
    // Tops run downwards as negative values. With top -100, height 20 and viewport 300, the line
    // shows at offset 110 (-10 <= 0) and is hidden at 150 (30 > 0). A top of -400 comes into view
    // at offset 100.
    const bool visible = l.top + s - l.height <= 0 && l.top + s >= -hv;
    ui::Text* v = l.visual.get();
    if (visible && !v) {
      platform::Object* o = world().CreateObject("Line", &c->transform());
      auto& r = ui::EnsureRect(*o);
      r.SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, l.top}, {0, l.height});
      v = o->AddComponent<ui::Text>();
      // The style must match the template's, because MeasureHeight found l.height with it; the
      // colour is the line's own.
      v->font = line->font;
      v->fontSize = line->fontSize;
      v->alignment = line->alignment;
      v->horizontalOverflow = line->horizontalOverflow;
      v->verticalOverflow = ui::Text::VerticalOverflow::Overflow;
      v->color = l.color;
      v->SetText(l.DisplayText());
      l.visual = v;
    } else if (!visible && v) {
      // Frees the whole object and clears the reference, so the line gets a new one when it
      // scrolls back into view.
      world().Destroy(&v->object());
      l.visual.reset();
    } else if (v) {
      // Lines above may have grown (a repeat count) or gone: keep its place.
      auto* r = ui::RectOf(v->object());
      if (r && (r->anchoredPosition().y != l.top || r->sizeDelta().y != l.height))
        r->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, l.top}, {0, l.height});
    }
  }
}

void Console::OnDrag(ui::PointerEventData& e) {
  auto* canvas = CanvasObject().get();
  auto* cv = canvas ? canvas->GetComponent<ui::Canvas>() : nullptr;
  // The drag distance is divided by the canvas scale: 30 at scale 2 scrolls by 15. A missing
  // canvas or a scale of zero counts as 1, which avoids dividing by zero.
  const float scale = cv && cv->scaleFactor() > 0 ? cv->scaleFactor() : 1;
  SetScroll(scrollOffset() + e.delta.y / scale);
}

}  // namespace tessaro
