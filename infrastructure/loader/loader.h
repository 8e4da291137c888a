#pragma once
// The start-up spine. Services register ordered asynchronous actions that
// run before and after a batch of text downloads, and handlers for "load
// completed"; the persistent "Loader" object runs all of it once per run.
//
// "Load completed" is raised once. A handler subscribed after that would
// never be called, so it is not kept: it is dropped with a warning (on the
// next frame, or at once when OnLoadCompleted() is asked for again).
// Actions registered after their list has run never run either.
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/events/event.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/tasks/task.h"

namespace infrastructure {

class Loader : public platform::Component {
 public:
  using Action = std::function<platform::Task<>()>;
  struct OrderedAction {
    int order = 0;
    Action action;
  };
  struct DownloadText {
    bool changed = false;
    std::string name;
    std::string url;
    std::string text;
  };
  // Fetches `url` as text (timeout 0, one attempt) and calls back with the
  // text or nothing; the executable wires it to the HTTP client.
  using Fetcher = std::function<void(const std::string& url, std::function<void(std::optional<std::string>)>)>;

  static void AddPreloadAction(int order, Action action);
  static void AddPostloadAction(int order, Action action);
  static void AddDownload(std::string name, std::string url);
  static std::optional<std::string> GetDownloadedText(const std::string& name, bool onlyChanged);
  // Subscribe before the run ends; see above for late handlers.
  static platform::Event<>& OnLoadCompleted();
  static void SetFetcher(Fetcher fetcher);

  // Start-up hooks: the version banner (moment 1) and the loader object (moment 4).
  // The object's loader component is of type L: a game registers its own
  // subclass (Brisk's Loader), which runs the same lists.
  static void OnRuntimeInitializeFirst();
  template <class L = Loader>
  static void OnRuntimeInitialize() {
    static_assert(std::is_base_of_v<Loader, L>);
    platform::Object* object = CreateLoaderObject();
    object->AddComponent<L>();
    KeepLoaderObject(object);
  }

  // Whether this run's loading has finished (load-completed handlers called).
  static bool Completed();
  // The share of the start-up actions finished so far, 0 to 1 (1 once
  // loading has completed); actions registered meanwhile count from then on.
  static float Progress();
  // The preference key of a download's last digest.
  static std::string DigestKey(const std::string& name) { return "Quillon.Loader.Request." + name; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  static platform::Object* CreateLoaderObject();
  static void KeepLoaderObject(platform::Object* object);
  static platform::Task<> RunList(std::vector<OrderedAction>& list);
  static platform::Task<> Download(DownloadText& download);
  platform::Task<> Run();
};

}  // namespace infrastructure
