// Which GL a display draws with: the caller's choice, else the one BRISK_GL
// names, else either (desktop GL first). BRISK_GL lets any program draw with
// the phone's GLES 3.0 to be looked at.
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "platform/render/gl_renderer.h"
#include "platform/window/display.h"
#include "render_fixture.h"
#include "support/engine_fixture.h"

namespace {

using namespace platform;

struct ApiCase {
  std::string name;
  const char* environment;  // BRISK_GL; none: unset
  GraphicsApi asked;
  bool gles;      // what the display must draw with
  bool warned;    // a warning names the value
};
void PrintTo(const ApiCase& c, std::ostream* os) { *os << c.name; }

class GraphicsApiChoice : public testing_support::EngineTest, public testing::WithParamInterface<ApiCase> {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv("BRISK_GL")) saved_ = v;
  }
  void TearDown() override {
    if (saved_) setenv("BRISK_GL", saved_->c_str(), 1);
    else unsetenv("BRISK_GL");
  }
  std::optional<std::string> saved_;
};

TEST_P(GraphicsApiChoice, DrawsWithTheApiChosen) {
  const ApiCase& c = GetParam();
  if (c.environment) setenv("BRISK_GL", c.environment, 1);
  else unsetenv("BRISK_GL");
  auto display = OpenDisplay(engine(), {.window = false, .offscreen = true, .api = c.asked});
  ASSERT_NE(display, nullptr);
  testing_support::PinGlDrivers();
  auto* gl = dynamic_cast<GlRenderer*>(&display->renderer());
  ASSERT_NE(gl, nullptr);
  EXPECT_EQ(gl->gles(), c.gles);
  EXPECT_EQ(log_.Count("BRISK_GL=\"vulkan\" is neither"), c.warned ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, GraphicsApiChoice,
    testing::Values(ApiCase{"NothingAskedDrawsWithDesktopGl", nullptr, GraphicsApi::Any, false, false},
                    ApiCase{"TheEnvironmentAsksForGles", "gles", GraphicsApi::Any, true, false},
                    ApiCase{"TheEnvironmentAsksForDesktopGl", "desktop", GraphicsApi::Any, false, false},
                    ApiCase{"AnUnknownNameIsReportedAndEitherServes", "vulkan", GraphicsApi::Any, false, true},
                    ApiCase{"TheCallersChoiceWinsOverTheEnvironment", "desktop", GraphicsApi::Gles, true, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
