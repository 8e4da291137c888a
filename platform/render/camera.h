#pragma once
// A camera looks along its own +z with +y up. Screen positions are pixels
// from the bottom-left corner.
#include "platform/events/event.h"
#include "platform/math/color.h"
#include "platform/math/matrix.h"
#include "platform/scene/component.h"

namespace platform {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the visible height
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  bool clearColor = true;      // false: keep what is below (overlay cameras)
  int depth = 0;               // lower draws first
  int cullingMask = ~0;        // layers drawn
  // How blended things are ordered back to front: by their distance from the
  // camera (Perspective) or by their depth along its view axis (Orthographic);
  // Default follows the camera's own projection.
  enum class TransparencySortMode { Default, Perspective, Orthographic };
  TransparencySortMode transparencySortMode = TransparencySortMode::Default;
  bool sortsTransparencyByDepth() const {
    return transparencySortMode == TransparencySortMode::Orthographic ||
           (transparencySortMode == TransparencySortMode::Default && orthographic);
  }

  // Screen size in pixels (the engine's screen unless set).
  Vec2 pixelSize() const;
  void SetPixelSizeOverride(Vec2 size) { pixelOverride_ = size; }
  float aspect() const;
  Mat4 projectionMatrix() const;
  void SetProjectionMatrix(const Mat4& m) { customProjection_ = m; hasCustomProjection_ = true; }
  void ResetProjectionMatrix() { hasCustomProjection_ = false; }
  Mat4 worldToCameraMatrix() const;
  Mat4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }

  // x, y in pixels; z the distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Ray ScreenPointToRay(Vec2 screen) const;

  // Raised just before this camera draws, every frame.
  Event<Camera&> onPreRender{"Camera"};

  // The camera tagged "MainCamera", else the first enabled one.
  static Camera* main();

 private:
  Mat4 customProjection_;
  bool hasCustomProjection_ = false;
  Vec2 pixelOverride_{};
};

}  // namespace platform
