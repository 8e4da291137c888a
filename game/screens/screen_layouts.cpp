// Layouts of the game's screens, on the 360x640 reference canvas: positions
// are anchored offsets in reference pixels, y up from the anchor.
#include "framework/screens/screen_templates.h"
#include "game/gameplay/player_controller.h"
#include "game/screens/game_screens.h"
#include "game/ui/resource_presenters.h"
#include "platform/ui/ui_builder.h"

namespace brisk {
namespace {

namespace ui = platform::ui;
using platform::Color;
using platform::Vec2;

// Shared palette as red, green, blue and alpha in 0..1. kShade and kBarBack are partly
// transparent, so what lies behind them shows through.
const Color kInk{1, 1, 1, 1};
const Color kShade{0.05f, 0.07f, 0.15f, 0.72f};
const Color kPlay{0.98f, 0.62f, 0.12f, 1};
const Color kCalm{0.22f, 0.55f, 0.95f, 1};
const Color kBarBack{1, 1, 1, 0.25f};
const Color kHeroBar{0.35f, 0.9f, 0.45f, 1};
const Color kFoodBar{0.98f, 0.45f, 0.35f, 1};

// Anchors `rect` at (ax, ay) of its parent (0..1) and offsets it.
ui::RectTransform& Place(ui::RectTransform& rect, float ax, float ay, Vec2 offset) {
  // Both anchors are the same point, so the rect keeps its own size instead of stretching with the
  // parent. Anchor (1, 1) with offset {-60, -30} on the 360x640 canvas puts it at (300, 610) from
  // the bottom left.
  rect.SetAnchors({ax, ay}, {ax, ay});
  rect.SetAnchoredPosition(offset);
  return rect;
}

// Adds centred text in the shared ink colour. The box is the area the text is laid out in, so a
// long text needs a wider one than the default 320.
ui::Text* Label(platform::Object& parent, const char* name, std::string text, int size, float ax, float ay, Vec2 offset,
                Vec2 box = {320, 60}) {
  ui::Text* t = ui::CreateText(&parent.transform(), name, std::move(text), size, box);
  t->alignment = ui::TextAnchor::MiddleCenter;
  t->color = kInk;
  Place(t->rectTransform(), ax, ay, offset);
  return t;
}

ui::Button* Action(platform::Object& parent, const char* name, std::string label, Color color, float ax, float ay,
                   Vec2 offset, Vec2 size = {220, 64}) {
  ui::Button* b = ui::CreateButton(&parent.transform(), name, std::move(label), size);
  // The colour goes on the button's own image, not on its label.
  if (auto* image = b->object().GetComponent<ui::Image>()) image->color = color;
  Place(ui::EnsureRect(b->object()), ax, ay, offset);
  return b;
}

// A horizontal bar that fills from the left.
ui::Image* Bar(platform::Object& parent, const char* name, Color color, float ax, float ay, Vec2 offset, Vec2 size) {
  // The background is the parent and the fill its child, so the fill is drawn on top. Placing the
  // background places both.
  ui::Image* back = ui::CreateImage(&parent.transform(), std::string(name) + "Back", kBarBack, size);
  Place(back->rectTransform(), ax, ay, offset);
  ui::Image* fill = ui::CreateImage(&back->object().transform(), name, color, size);
  // Ties the fill to the background's rect, so the two keep the same size if the background is
  // resized.
  ui::Stretch(fill->rectTransform());
  // The fill amount takes effect only on an image of the Filled type; the bar starts empty and the
  // screen raises it.
  fill->type = ui::Image::Type::Filled;
  fill->fillMethod = ui::Image::FillMethod::Horizontal;
  fill->SetFillAmount(0);
  // Returns the fill and not the background, since that is the part the screens update.
  return fill;
}

// A dimmed full-screen backdrop that also stops taps reaching what is below.
void Backdrop(platform::Object& root) {
  // Call it before adding other content: later siblings are drawn above earlier ones, so a shade
  // added last would cover the buttons and take their taps.
  ui::Image* shade = ui::CreateImage(&root.transform(), "Shade", kShade);
  ui::Stretch(shade->rectTransform());
}

void LayoutMain(State_Main& s, platform::Object& root) {
  Label(root, "Title", "BRISK", 64, 0.5f, 1, {0, -110}, {340, 90});
  // Created empty, for the screen to fill in through the stored pointer.
  s.levelLabel = Label(root, "Level", "", 28, 0.5f, 1, {0, -180});
  s.gemsLabel = Label(root, "Gems", "0", 24, 1, 1, {-60, -30}, {100, 40});
  s.playButton = Action(root, "Play", "PLAY", kPlay, 0.5f, 0, {0, 120}, {240, 76});
  Label(root, "Hint", "Tap to play", 18, 0.5f, 0, {0, 60});
}

void LayoutPlaying(State_Playing& s, platform::Object& root) {
  s.controller = root.AddComponent<PlayerController>();
  s.levelLabel = Label(root, "Level", "", 22, 0.5f, 1, {0, -28}, {200, 36});
  // The followed progress bar sits inside this holder, while the hero's bar hangs on the root.
  // Hiding the holder therefore leaves the hero's bar visible.
  platform::Object* progress = ui::CreateUiObject(root.world(), &root.transform(), "ProgressView", {240, 40});
  Place(ui::EnsureRect(*progress), 0.5f, 1, {0, -64});
  s.progressView = progress;
  s.followedProgress = Bar(*progress, "FollowedProgress", kFoodBar, 0.5f, 0.5f, {0, 8}, {240, 10});
  s.heroProgress = Bar(root, "HeroProgress", kHeroBar, 0.5f, 1, {0, -80}, {240, 10});
  platform::Object* gems = ui::CreateUiObject(root.world(), &root.transform(), "TotalGemsView", {120, 40});
  Place(ui::EnsureRect(*gems), 1, 1, {-60, -28});
  s.totalGemsView = gems;
  s.gemsLabel = Label(*gems, "Gems", "0", 22, 0.5f, 0.5f, {0, 0}, {120, 40});
  s.pauseButton = Action(root, "Pause", "II", kCalm, 0, 1, {34, -30}, {48, 44});
  ui::Text* tip = Label(root, "Tutorial", "Drag up to grow tall, down to go flat", 18, 0.5f, 0, {0, 90}, {340, 50});
  // Keeps the object rather than the text, so the whole hint can be switched on or off.
  s.tutorial = &tip->object();
}

void LayoutWin(State_Win& s, platform::Object& root) {
  Backdrop(root);
  Label(root, "Title", "LEVEL COMPLETE", 34, 0.5f, 0.5f, {0, 170}, {340, 60});
  s.titleLabel = Label(root, "Level", "", 24, 0.5f, 0.5f, {0, 120});
  // The reward's label is a child of this holder, so moving, hiding or animating the holder takes
  // the label along.
  platform::Object* gems = ui::CreateUiObject(root.world(), &root.transform(), "RewardGems", {200, 60});
  Place(ui::EnsureRect(*gems), 0.5f, 0.5f, {0, 30});
  s.rewardGemsHolder = gems;
  s.rewardGemsLabel = Label(*gems, "GemsLabel", "+0", 40, 0.5f, 0.5f, {0, 0}, {200, 60});
  platform::Object* foods = ui::CreateUiObject(root.world(), &root.transform(), "Foods", {300, 60});
  Place(ui::EnsureRect(*foods), 0.5f, 0.5f, {0, -40});
  s.foodsViewHolder = foods;
  Label(*foods, "Caught", "Food caught!", 22, 0.5f, 0.5f, {0, 0});
  // Claim and Next have the same place and size, so just one of them should be visible at a time;
  // with both on, Next covers Claim.
  s.adButton = Action(root, "Claim", "CLAIM x3", kPlay, 0.5f, 0.5f, {0, -130});
  s.nextButton = Action(root, "Next", "NEXT", kPlay, 0.5f, 0.5f, {0, -130});
  s.noButton = Action(root, "No", "No, thanks", kCalm, 0.5f, 0.5f, {0, -210}, {160, 44});
  // Starts hidden, so the way to decline is not there until the screen switches it on. It sits 80
  // px below the other two.
  s.noButton->object().SetActive(false);
}

void LayoutPrelose(Popup_Prelose& s, platform::Object& root) {
  Backdrop(root);
  platform::Object* offer = ui::CreateUiObject(root.world(), &root.transform(), "Offer", {360, 400});
  // Stretching replaces the 360x400 given above with the size of the root, so the centre anchors
  // of the contents refer to the middle of the screen.
  ui::Stretch(ui::EnsureRect(*offer));
  s.offerContent = offer;
  Label(*offer, "Title", "SECOND CHANCE?", 32, 0.5f, 0.5f, {0, 140});
  ui::Image* ring = ui::CreateImage(&offer->transform(), "Countdown", kPlay, {140, 140});
  Place(ring->rectTransform(), 0.5f, 0.5f, {0, 20});
  // A radial fill from full, which the popup's Update winds down with the remaining time.
  ring->type = ui::Image::Type::Filled;
  ring->fillMethod = ui::Image::FillMethod::Radial360;
  ring->SetFillAmount(1);
  s.progress = ring;
  s.adButton = Action(*offer, "Revive", "REVIVE", kPlay, 0.5f, 0.5f, {0, -110});
  // Offer and Ready fill the same area and are both created active; Popup_Prelose::Awake hides
  // Ready until the revival. They are separate objects so that one can animate out while the other
  // comes in.
  platform::Object* ready = ui::CreateUiObject(root.world(), &root.transform(), "Ready", {360, 400});
  ui::Stretch(ui::EnsureRect(*ready));
  s.readyContent = ready;
  s.readyButton = Action(*ready, "Go", "GO!", kPlay, 0.5f, 0.5f, {0, -40});
}

void LayoutLose(Popup_Lose& s, platform::Object& root) {
  Backdrop(root);
  Label(root, "Title", "LEVEL FAILED", 36, 0.5f, 0.5f, {0, 120}, {340, 60});
  s.button = Action(root, "Retry", "TRY AGAIN", kPlay, 0.5f, 0.5f, {0, -60});
}

void LayoutPause(Popup_Pause& s, platform::Object& root) {
  Backdrop(root);
  Label(root, "Title", "PAUSED", 40, 0.5f, 0.5f, {0, 140});
  // Both buttons close the popup through Popup_Pause::Choose; the colours set resume apart as the
  // main action.
  s.resumeButton = Action(root, "Resume", "RESUME", kPlay, 0.5f, 0.5f, {0, 20});
  s.homeButton = Action(root, "Home", "HOME", kCalm, 0.5f, 0.5f, {0, -70});
}

}  // namespace

// Ties each screen type to the function that builds its layout. A function gets the screen and its
// root object, and must fill in the pointers the screen uses later. A new code-built screen needs
// its own line here.
void RegisterGameScreens() {
  RegisterGameUi();
  tessaro::RegisterScreen<State_Main>(LayoutMain);
  tessaro::RegisterScreen<State_Playing>(LayoutPlaying);
  tessaro::RegisterScreen<State_Win>(LayoutWin);
  tessaro::RegisterScreen<Popup_Prelose>(LayoutPrelose);
  tessaro::RegisterScreen<Popup_Lose>(LayoutLose);
  tessaro::RegisterScreen<Popup_Pause>(LayoutPause);
}

}  // namespace brisk
