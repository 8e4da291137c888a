/*
 * Turns the save counters of save_status.h into banners. A component on a persistent canvas
 * compares the outage and recovery totals each update with the ones it last handled, and a higher
 * total shows a notice until a real-time deadline. Writers therefore never call into the UI. The
 * texts shown are kept per engine, where the state summary reads them too.
 */
#include "platform/storage/save_notice.h"

#include "platform/app/engine.h"
#include "platform/app/per_engine.h"
#include "platform/app/summary.h"
#include "platform/scene/object.h"
#include "platform/storage/save_status.h"
#include "platform/ui/ui_builder.h"

namespace platform::saves {
namespace {

constexpr const char* kObjectName = "SaveNotice";
// Above every screen and popup of the game.
constexpr int kSortingOrder = 30000;

struct Shown {
  std::vector<std::string> texts;
};

Shown& GetShownNotices() { return PerEngine<Shown>(); }

// The system's words at the end of a writer's reason ("...: Permission denied").
std::string LastWords(const std::string& reason) {
  // The last separator counts, since the reason may hold others: "can't create a file in /d:
  // Permission denied" gives "Permission denied".
  const auto colon = reason.rfind(": ");
  return colon == std::string::npos ? reason : reason.substr(colon + 2);
}

class SaveNotice : public Component {
 public:
  void Awake() override {
    ui::Image* banner = ui::CreateImage(&object().transform(), "Banner", Color{0.1f, 0.1f, 0.12f, 0.92f});
    banner->raycastTarget = false;
    banner->rectTransform().SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, -6}, {-12, 84});
    text_ = ui::CreateText(&banner->transform(), "Text", "", 16);
    ui::Stretch(text_->rectTransform()).SetSizeDelta({-16, -8});
    text_->color = Color::White();
    banner_ = &banner->object();
    // Only the banner child is hidden; this component sits on the canvas above it, so it can go on
    // polling and show the banner again.
    banner_->SetActive(false);
  }

  void Update() override {
    // An outage goes first and also takes over the recovery count: if saving failed and recovered
    // between two updates, only the outage is announced. Both remembered counts start at 0, so an
    // outage from before this object existed is still shown.
    if (Outages() > outages_) {
      outages_ = Outages();
      recoveries_ = Recoveries();
      Show(OutageNotice(OutageReason()), kOutageNoticeSeconds);
    } else if (Recoveries() > recoveries_) {
      recoveries_ = Recoveries();
      Show(RecoveryNotice(), kRecoveryNoticeSeconds);
    }
    if (banner_->activeSelf() && CurrentEngine().time().realtime() >= hideAt_) banner_->SetActive(false);
  }

 private:
  void Show(std::string text, float seconds) {
    text_->SetText(text);
    GetShownNotices().texts.push_back(std::move(text));
    banner_->SetActive(true);
    hideAt_ = CurrentEngine().time().realtime() + seconds;
  }

  ui::Text* text_ = nullptr;
  Object* banner_ = nullptr;
  int outages_ = 0, recoveries_ = 0;
  double hideAt_ = 0;
};

}  // namespace

std::string OutageNotice(const std::string& reason) {
  if (IsDiskFull(reason))
    return "Progress can't be saved: storage is full.\n"
           "The game goes on, and saves once there is room.";
  return "Progress can't be saved: the game's folder can't be written (" + LastWords(reason) +
         ").\nThe game goes on and keeps trying.";
}

std::string RecoveryNotice() { return "Progress is saved again."; }

const std::vector<std::string>& NoticesShown() { return GetShownNotices().texts; }

void ShowNoticesOnScreen(World& world) {
  // Returning here also keeps the summary section from being added again for the same world.
  if (world.FindObjectOfType<SaveNotice>(true)) return;
  Object* canvas = ui::CreateCanvas(world, kObjectName, kSortingOrder);
  world.DontDestroyOnLoad(canvas);
  canvas->AddComponent<SaveNotice>();
  summary::Add("saves", [] {
    Json j;
    j["failed"] = FailedSaves();
    j["outages"] = Outages();
    j["recoveries"] = Recoveries();
    j["notices"] = NoticesShown();
    return j;
  });
}

}  // namespace platform::saves
