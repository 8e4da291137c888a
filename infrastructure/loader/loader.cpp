#include "infrastructure/loader/loader.h"

#include <algorithm>
#include <atomic>
#include <deque>

#include "framework/core/core.h"
#include "framework/util/stop_watch.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/storage/preferences.h"
#include "platform/tasks/waits.h"

namespace infrastructure {
namespace {

constexpr platform::Logger kLoaderLog{"Loader"};

struct LoaderState {
  std::vector<Loader::OrderedAction> preload, postload;
  std::deque<Loader::DownloadText> downloads;  // stable addresses for late callbacks
  Loader::Fetcher fetcher;
  // Actions finished this run, and those of them in the list now running
  // (which keeps its finished actions until it is done).
  std::size_t ran = 0, ranInList = 0;
};
// Read by subscribers on any thread, so apart from the main-thread state.
std::atomic<bool> completed{false};
LoaderState& GetLoaderState() {
  static LoaderState state;
  return state;
}
platform::Event<>& CompletedEvent() {
  static platform::Event<> event{"Loader.OnLoadCompleted"};
  return event;
}
const bool kLoaderResetRegistered = [] {
  platform::OnEngineReset([] {
    GetLoaderState() = LoaderState{};
    completed = false;
    CompletedEvent().Clear();
  });
  return true;
}();

// Once the event has been raised nothing calls its handlers again: one
// subscribed later would only be kept alive, with all it holds, for nothing.
void DropLateSubscribers() {
  if (!completed.load()) return;
  const std::size_t late = CompletedEvent().Count();
  if (late == 0) return;
  CompletedEvent().Clear();
  kLoaderLog.Warning("Loading has finished: dropped {} load-completed handler(s) subscribed afterwards, never to be called",
               late);
}

}  // namespace

void Loader::AddPreloadAction(int order, Action action) { GetLoaderState().preload.push_back({order, std::move(action)}); }
void Loader::AddPostloadAction(int order, Action action) { GetLoaderState().postload.push_back({order, std::move(action)}); }
void Loader::AddDownload(std::string name, std::string url) {
  GetLoaderState().downloads.push_back(DownloadText{false, std::move(name), std::move(url), {}});
}
void Loader::SetFetcher(Fetcher fetcher) { GetLoaderState().fetcher = std::move(fetcher); }
platform::Event<>& Loader::OnLoadCompleted() {
  (void)kLoaderResetRegistered;
  DropLateSubscribers();
  return CompletedEvent();
}
bool Loader::Completed() { return completed.load(); }

float Loader::Progress() {
  if (completed.load()) return 1;
  const LoaderState& s = GetLoaderState();
  const std::size_t left = s.preload.size() + s.postload.size() - s.ranInList;
  const std::size_t total = s.ran + left;
  return total == 0 ? 0.f : float(s.ran) / float(total);
}

std::optional<std::string> Loader::GetDownloadedText(const std::string& name, bool onlyChanged) {
  for (const auto& d : GetLoaderState().downloads) {
    if (d.name != name) continue;
    if (onlyChanged && !d.changed) return std::nullopt;
    return d.text;
  }
  return std::nullopt;
}

void Loader::OnRuntimeInitializeFirst() {
  platform::log::Info("Tessaro version " + tessaro::Core::Version());
  platform::log::Info("Quillon version 17.5.0");
  platform::log::SetInfoStackTraces(false);
}

platform::Object* Loader::CreateLoaderObject() { return platform::CurrentEngine().world().CreateObject("Loader"); }

void Loader::KeepLoaderObject(platform::Object* object) { platform::CurrentEngine().world().DontDestroyOnLoad(object); }

void Loader::Awake() {
  auto& time = platform::CurrentEngine().time();
  time.SetTargetFrameRate(60);
  time.SetTimeScale(1);
}

void Loader::Start() {
  // Detached: the run must outlive nothing but the process, and it is owned
  // by the scheduler like any other routine.
  StartRoutine(Run());
}

void Loader::Update() { DropLateSubscribers(); }

platform::Task<> Loader::RunList(std::vector<OrderedAction>& list) {
  // Compared with "<", never by subtraction, which overflows for far-apart
  // orders; equal orders keep their registration order.
  std::stable_sort(list.begin(), list.end(),
                   [](const OrderedAction& a, const OrderedAction& b) { return a.order < b.order; });
  // Actions may register more actions while the list runs; walk by index.
  for (std::size_t i = 0; i < list.size(); ++i) {
    Action action = list[i].action;
    try {
      if (action) {
        platform::Task<> task = action();
        co_await task;
      }
    } catch (const std::exception& e) {
      kLoaderLog.Exception(e);
    } catch (...) {
      kLoaderLog.Exception(std::current_exception());
    }
    ++GetLoaderState().ran;
    ++GetLoaderState().ranInList;
  }
  list.clear();
  GetLoaderState().ranInList = 0;
}

platform::Task<> Loader::Download(DownloadText& download) {
  auto waiting = std::make_shared<bool>(true);
  DownloadText* target = &download;
  auto onText = [waiting, target](std::optional<std::string> text) {
    *waiting = false;
    if (!text || text->empty()) return;
    const std::string digest = tessaro::Core::ComputeMD5(*text, "");
    const std::string stored = platform::prefs::GetString(DigestKey(target->name), "");
    target->text = *text;
    target->changed = digest != stored;
    if (target->changed) platform::prefs::SetString(DigestKey(target->name), digest);
  };
  if (GetLoaderState().fetcher) GetLoaderState().fetcher(download.url, onText);
  else onText(std::nullopt);
  auto watch = tessaro::StopWatch::Create();
  // Named: g++ 12 destroys temporaries of a co_await expression twice.
  auto wait = platform::Until([waiting, watch] { return !*waiting || watch.RealtimeTimer() >= 5.0f; });
  co_await wait;
}

platform::Task<> Loader::Run() {
  auto preload = RunList(GetLoaderState().preload);
  co_await preload;
  {
    std::vector<platform::Task<>> running;
    for (auto& d : GetLoaderState().downloads) running.push_back(Download(d));
    for (auto& t : running) co_await t;
  }
  auto postload = RunList(GetLoaderState().postload);
  co_await postload;
  completed = true;
  CompletedEvent().RaiseOnce();
}

}  // namespace infrastructure
