#pragma once
// A canvas: the root of a UI hierarchy. It lays its rectangles out for the
// screen (scaled from a reference resolution), builds the draw list of its
// graphics in hierarchy order, and hit-tests them in the same order.
//
// Render modes: ScreenSpaceOverlay (world space is screen pixels),
// ScreenSpaceCamera (a plane in front of `worldCamera`, filling its view;
// without a camera it behaves as an overlay) and WorldSpace (placed by its
// own transform, seen through `worldCamera` or the main camera).
#include <functional>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/ui_draw.h"
#include "platform/scene/handle.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  float planeDistance = 100;
  int sortingOrder = 0;
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{360, 640};
  float matchWidthOrHeight = 0;  // 0: keep the reference width, 1: the height; between: blended
  float constantScaleFactor = 1;

  // Screen pixels per layout unit in screen-space modes.
  float scaleFactor() const;
  // The screen it lays out for: its camera's pixel size, else the engine's screen.
  Vec2 screenSize() const;
  // The camera that sees it, none for an overlay.
  Camera* eventCamera() const;
  // No canvas above it; nested canvases draw as part of their root.
  bool isRootCanvas() const;
  Canvas* rootCanvas();

  // Places the root for the screen and writes every rectangle's transform.
  void UpdateLayout();
  // Sizes and places a root canvas for its screen or camera (rectangle queries call it).
  void PlaceRoot();
  // Appends this canvas's graphics, in draw order, in screen pixels.
  void BuildDrawList(UiDrawList& out);
  // Graphics in draw order with their inherited opacity and whether pointer hits may reach them.
  void ForEachGraphic(const std::function<void(Graphic&, float alpha, bool hittable)>& visit);

  // Enabled root canvases in draw order: camera and world canvases by camera
  // depth and sorting order, then overlays by sorting order.
  static std::vector<Canvas*> RootCanvasesInDrawOrder();
  // Every root canvas's draw list, in draw order.
  static void BuildAll(UiDrawList& out);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Load(const Json& j);

 private:
  void Collect(Object& o, float alpha, bool hittable, bool root,
               const std::function<void(Graphic&, float, bool)>& visit);
  int enableOrder_ = 0;
};

}  // namespace platform::ui
