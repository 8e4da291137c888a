/*
 * Opens an offscreen display for the API a test asks for and sets up the camera that its frames
 * are seen through. SetUp stops at the first failed assertion, so the camera exists only when the
 * display opened and its renderer uses the requested API. Tests then add objects, call Shot to run
 * one frame and capture it, and pass the result to Fraction to measure a patch of pixels.
 */
#include "render_fixture.h"

#include "platform/render/gl_driver_pins.h"
#include "platform/render/gl_renderer.h"
#include "platform/scene/object.h"

namespace testing_support {

void PinGlDrivers() { platform::PinGlDrivers(); }

std::string GlApiName(platform::GraphicsApi api) {
  switch (api) {
    case platform::GraphicsApi::Desktop: return "Desktop";
    case platform::GraphicsApi::Gles: return "Gles";
    case platform::GraphicsApi::Any: break;
  }
  return "Any";
}

void OffscreenRenderTest::SetUp() {
  const bool gles = api() == platform::GraphicsApi::Gles;
  display_ = platform::OpenDisplay(engine(), {.window = false, .offscreen = true, .api = api()});
  ASSERT_NE(display_, nullptr) << "no offscreen " << (gles ? "GLES 3.0" : "OpenGL 3.3 core") << " context";
  PinGlDrivers();
  // A display that fell back to the other API would pass this API's checks without drawing with it.
  auto* gl = dynamic_cast<platform::GlRenderer*>(&display_->renderer());
  ASSERT_NE(gl, nullptr);
  ASSERT_EQ(gl->gles(), gles) << "asked for " << GlApiName(api()) << ", drawing with the other API";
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
  // An empty rectangle counts as no match instead of dividing by zero.
  return all ? float(hits) / float(all) : 0.f;
}

}  // namespace testing_support
