/*
 * Gives each test an offscreen GL display and a tagged camera at z = -5; Shot then runs one frame
 * and captures it, and Fraction measures how much of a pixel area matches.
 */
#include "render_fixture.h"

#include "platform/render/gl_driver_pins.h"

#include "platform/scene/object.h"

namespace testing_support {

void PinGlDrivers() { platform::PinGlDrivers(); }

void OffscreenRenderTest::SetUp() {
  display_ = platform::OpenDisplay(engine(), {.window = false, .offscreen = true});
  // A failed assertion returns from SetUp, so camera_ stays null.
  ASSERT_NE(display_, nullptr) << "no offscreen GL context";
  PinGlDrivers();
  platform::Object* cam = world().CreateObject("Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 0, -5});
  camera_ = cam->AddComponent<platform::Camera>();
  camera_->backgroundColor = {0.1f, 0.2f, 0.6f, 1};
}

platform::TexturePtr OffscreenRenderTest::Shot() {
  Frames(1);
  return display_->renderer().CaptureFrame();
}

float OffscreenRenderTest::Fraction(const platform::Texture& t, int x0, int y0, int x1, int y1,
                                    bool (*match)(platform::Color)) {
  int hits = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++all)
      if (match(t.Pixel(x, y))) ++hits;
  // An empty area gives 0 instead of dividing by zero.
  return all ? float(hits) / float(all) : 0.f;
}

}  // namespace testing_support
