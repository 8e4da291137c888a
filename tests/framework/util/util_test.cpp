#include <gtest/gtest.h>

#include "framework/util/math_ex.h"
#include "framework/util/mono_ex.h"
#include "framework/util/scene_ex.h"
#include "framework/util/stop_watch.h"
#include "framework/util/task_ex.h"
#include "framework/util/time_text.h"
#include "framework/util/vibration.h"
#include "platform/device/device.h"
#include "platform/random/random.h"
#include "platform/scene/world.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

namespace {

using namespace tessaro;
using testing_support::EngineTest;

TEST(MonoEx, ParsingIsStrictAndLocaleFree) {
  struct IntCase { const char* text; int expected; };
  // Outer spaces and one plus sign are accepted. Trailing letters, a fraction, an empty text and a
  // number too large for an int all give the default 5; the large one is not cut to the int limit.
  for (const IntCase& c : {IntCase{"12", 12}, IntCase{" -7 ", -7}, IntCase{"+3", 3}, IntCase{"12a", 5},
                           IntCase{"", 5}, IntCase{"1.5", 5}, IntCase{"99999999999", 5}})
    EXPECT_EQ(MonoEx::ToInt(c.text, 5), c.expected) << c.text;
  EXPECT_FLOAT_EQ(MonoEx::ToFloat("1.25", 0), 1.25f);
  // A decimal comma is rejected instead of being read as 1 or 1.25, whatever the locale.
  EXPECT_FLOAT_EQ(MonoEx::ToFloat("1,25", -1), -1);
  EXPECT_TRUE(MonoEx::ToBoolean("TRUE"));
  EXPECT_FALSE(MonoEx::ToBoolean("yes"));
  EXPECT_EQ(MonoEx::GetWithoutBOM("\xEF\xBB\xBFhi"), "hi");
  // Double quotes become single ones.
  EXPECT_EQ(MonoEx::CleanFromCode("say \"hi\""), "say 'hi'");
  // These four bytes are two characters in UTF-8, so a minimum of 2 passes and 3 fails: the length
  // counts characters, not bytes.
  EXPECT_TRUE(MonoEx::HasContent("\xD8\xB3\xD9\x84", 2));
  EXPECT_FALSE(MonoEx::HasContent("\xD8\xB3\xD9\x84", 3));
}

// A number text has at most one sign, in front.
struct SignCase {
  // Becomes part of the test name, which may not contain signs or spaces, so the text itself could
  // not serve.
  const char* name;
  const char* text;
  int asInt;      // ToInt with default 99
  float asFloat;  // ToFloat with default 99
};

// Most rows expect the same outcome from both parsers. The last one differs: "+0.5" is a valid
// float but no int, so ToInt falls back to 99.
const SignCase kSignCases[] = {
    {"plus", "+7", 7, 7.0f},
    {"minus", "-7", -7, -7.0f},
    {"plus_minus", "+-7", 99, 99.0f},
    {"minus_plus", "-+7", 99, 99.0f},
    {"minus_minus", "--7", 99, 99.0f},
    {"plus_plus", "++7", 99, 99.0f},
    {"plus_alone", "+", 99, 99.0f},
    {"minus_alone", "-", 99, 99.0f},
    {"plus_then_space", "+ 7", 99, 99.0f},
    {"spaces_around_sign", " +7 ", 7, 7.0f},
    {"plus_minus_fraction", "+-0.5", 99, 99.0f},
    {"plus_fraction", "+0.5", 99, 0.5f},
};

// The quotes make leading and trailing spaces visible in a failure message.
void PrintTo(const SignCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class MonoExSigns : public ::testing::TestWithParam<SignCase> {};

TEST_P(MonoExSigns, ParseWithOneSignAtMost) {
  const SignCase& c = GetParam();
  EXPECT_EQ(MonoEx::ToInt(c.text, 99), c.asInt) << '"' << c.text << '"';
  EXPECT_FLOAT_EQ(MonoEx::ToFloat(c.text, 99.0f), c.asFloat) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Texts, MonoExSigns, ::testing::ValuesIn(kSignCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MonoEx, FloatToIntRoundsHalvesToEven) {
  struct Case { float in; int out; };
  // 0.5 goes to 0 and 2.5 to 2, while 1.5 goes up to 2. Values beyond the int range stop at its
  // limit and NaN becomes 0, so no input here reaches an undefined conversion.
  for (const Case& c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-2.5f, -2}, Case{2.6f, 3},
                        Case{1e20f, 2147483647}, Case{NAN, 0}})
    EXPECT_EQ(MonoEx::ToInt(c.in), c.out) << c.in;
}

TEST(MonoEx, RandomOneAndSafeInvoke) {
  platform::log::Capture capture;
  auto scripted = std::make_unique<platform::ScriptedRandom>();
  scripted->PushInt(7);
  platform::SetRandom(std::move(scripted));
  // The scripted 7 is out of range for three items and lands on index 1, the remainder of 7
  // divided by 3. The empty list gives the default.
  EXPECT_EQ(MonoEx::RandomOne(std::vector<int>{10, 20, 30}, -1), 20);
  EXPECT_EQ(MonoEx::RandomOne(std::vector<int>{}, -1), -1);
  platform::SeedRandom(1);

  int calls = 0;
  // The first handler adds 1, the second throws, the null one is skipped and the last adds 5. A
  // total of 6 shows that neither the exception nor the null stopped the rest.
  std::vector<std::function<void(int)>> handlers{[&](int) { ++calls; }, [](int) { throw std::runtime_error("x"); },
                                                 nullptr, [&](int v) { calls += v; }};
  MonoEx::SafeInvoke(handlers, 5);
  EXPECT_EQ(calls, 6);
  // The exception is not lost: its text reaches the log, which the capture has been collecting
  // since the start of the test.
  EXPECT_TRUE(capture.Contains("x"));
}

TEST(TimeToString, FormatsMinutesOrHoursAndCarriesRoundedSeconds) {
  struct Case { double t; int decimals; const char* text; };
  // Rounding comes before the split into units: 59.96 with one decimal is 60.0 and becomes
  // "01:00.0", and 3599.6 rounds to 3600 and switches to the form with hours. Asking for 7
  // decimals prints none.
  for (const Case& c : {Case{75.5, 1, "01:15.5"}, Case{3725, 0, "01:02:05"}, Case{599.4, 0, "09:59"},
                        Case{3600, 2, "01:00:00.00"}, Case{59.6, 0, "01:00"}, Case{59.96, 1, "01:00.0"},
                        Case{0, 3, "00:00.000"}, Case{3599.6, 0, "01:00:00"}, Case{12.3456, 7, "00:12"}})
    EXPECT_EQ(Utils::TimeToString(c.t, c.decimals), c.text) << c.t << " " << c.decimals;
}

TEST(MathEx, AnyRandomizeAndRectEdges) {
  EXPECT_FALSE(MathEx::Any(platform::Vec3{0, 0, 0}));
  // The test for a non-zero component is exact, without a tolerance.
  EXPECT_TRUE(MathEx::Any(platform::Vec3{0, 1e-30f, 0}));
  // A fixed seed gives the same 200 points on each run.
  platform::SeedRandom(3);
  for (int i = 0; i < 200; ++i) {
    auto p = MathEx::RandomOnRectEdge(4, 2);
    // The rectangle is centred on the origin, so a width of 4 and a height of 2 put its edges at x
    // = ±2 and y = ±1.
    const bool onHorizontal = std::fabs(std::fabs(p.y) - 1) < 1e-6 && std::fabs(p.x) <= 2;
    const bool onVertical = std::fabs(std::fabs(p.x) - 2) < 1e-6 && std::fabs(p.y) <= 1;
    EXPECT_TRUE(onHorizontal || onVertical) << p.x << "," << p.y;
    auto r = MathEx::Randomize(platform::Vec2{3, 0});
    // Each component is scaled within its own magnitude, so a zero stays zero.
    EXPECT_LE(std::fabs(r.x), 3);
    EXPECT_EQ(r.y, 0);
  }
}

class SceneExTest : public EngineTest {
 protected:
  platform::Object* Parent(int children) {
    auto* p = world().CreateObject("p");
    for (int i = 0; i < children; ++i) world().CreateObject("c" + std::to_string(i), &p->transform());
    return p;
  }
  // Leaves a space after each name, the last one included, which is why the expected strings end
  // in a space.
  static std::string Names(platform::Object* p) {
    std::string out;
    for (auto* c : p->transform().children()) out += c->object().name() + " ";
    return out;
  }
};

TEST_F(SceneExTest, RemoveChildrenTakesTheAskedRangeAndNeverMore) {
  struct Case { int start, count; const char* left; };
  // A count of -1 removes everything from the start index on. From 8 with a count of 5 only c8 and
  // c9 go, and a start past the end or below zero removes nothing.
  for (const Case& c : {Case{0, -1, ""}, Case{2, 3, "c0 c1 c5 c6 c7 c8 c9 "}, Case{8, 5, "c0 c1 c2 c3 c4 c5 c6 c7 "},
                        Case{3, 0, "c0 c1 c2 c3 c4 c5 c6 c7 c8 c9 "}, Case{12, 2, "c0 c1 c2 c3 c4 c5 c6 c7 c8 c9 "},
                        Case{-1, 2, "c0 c1 c2 c3 c4 c5 c6 c7 c8 c9 "}}) {
    // A new parent for each row, as the call changes the list. The names are read without running
    // a frame, so removed children must leave the parent at once.
    auto* p = Parent(10);
    TransformEx::RemoveChildren(p->transform(), c.start, c.count);
    EXPECT_EQ(Names(p), c.left) << c.start << "," << c.count;
  }
  auto* p = Parent(4);
  // The argument is the index of the child to keep.
  TransformEx::RemoveChildrenBut(p->transform(), 0);
  EXPECT_EQ(Names(p), "c0 ");
  auto* q = Parent(3);
  TransformEx::SetActiveChild(q->transform(), 1);
  EXPECT_FALSE(q->transform().GetChild(0)->object().activeSelf());
  EXPECT_TRUE(q->transform().GetChild(1)->object().activeSelf());
}

// Copying a transform's values takes the local pose, and between two UI
// rectangles also their layout: anchors, size and anchored position.
TEST_F(SceneExTest, CopyingValuesTakesTheRectangleLayoutToo) {
  platform::Object* canvas = platform::ui::CreateCanvas(world());
  platform::Object* source = platform::ui::CreateUiObject(world(), &canvas->transform(), "Source", {40, 40});
  platform::ui::RectTransform& from = *platform::ui::RectOf(*source);
  from.SetAnchors({0.2f, 0.1f}, {0.8f, 0.9f});
  from.SetSizeDelta({-20, 30});
  from.SetAnchoredPosition3D({5, 6, 7});
  source->transform().SetLocalScale({2, 2, 1});
  source->transform().SetLocalRotation(platform::Quat::Euler({0, 0, 30}));
  // Created with another size, so matching values below can only come from the copy.
  platform::Object* target = platform::ui::CreateUiObject(world(), &canvas->transform(), "Target", {90, 10});

  TransformEx::CopyValuesFrom(target->transform(), source->transform());
  const platform::ui::RectTransform& to = *platform::ui::RectOf(*target);
  EXPECT_EQ(to.anchorMin(), platform::Vec2(0.2f, 0.1f));
  EXPECT_EQ(to.anchorMax(), platform::Vec2(0.8f, 0.9f));
  EXPECT_EQ(to.sizeDelta(), platform::Vec2(-20, 30));
  EXPECT_EQ(to.anchoredPosition3D(), platform::Vec3(5, 6, 7));
  EXPECT_EQ(target->transform().localScale(), platform::Vec3(2, 2, 1));

  // A plain transform takes the pose alone.
  platform::Object* plain = world().CreateObject("Plain");
  // Source has a rectangle and this object has none, so the layout part has nothing to go to.
  TransformEx::CopyValuesFrom(plain->transform(), source->transform());
  EXPECT_EQ(plain->transform().localScale(), platform::Vec3(2, 2, 1));

  // A clone that copies the transform lays out like its source.
  auto* copy = SceneObjectEx::Clone<platform::ui::RectTransform>(from, true, true);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().parent(), &canvas->transform());
  EXPECT_EQ(copy->sizeDelta(), platform::Vec2(-20, 30));
  EXPECT_EQ(copy->anchoredPosition3D(), platform::Vec3(5, 6, 7));
}

TEST_F(SceneExTest, WorldScaleIsTheProductOfTheChain) {
  auto* a = world().CreateObject("a");
  auto* b = world().CreateObject("b", &a->transform());
  a->transform().SetLocalScale({2, 3, 4});
  b->transform().SetLocalScale({0.5f, 2, 1});
  auto s = TransformEx::GetWorldScale(b->transform());
  // Scales multiply per axis: 2 × 0.5 = 1, 3 × 2 = 6 and 4 × 1 = 4.
  EXPECT_FLOAT_EQ(s.x, 1);
  EXPECT_FLOAT_EQ(s.y, 6);
  EXPECT_FLOAT_EQ(s.z, 4);
}

// The flag is held by reference across the suspension, so the caller's variable must outlive the
// task.
platform::Task<> DelayThenSet(float seconds, bool& done) {
  co_await TaskEx::DelayInSeconds(seconds);
  done = true;
}

TEST_F(SceneExTest, DelayInSecondsRunsOnRealTimeEvenAtTimeScaleZero) {
  bool zero = false, one = false;
  auto a = DelayThenSet(0, zero);
  // A zero delay finishes inside the call, before any frame has run.
  EXPECT_TRUE(zero);
  engine().time().SetTimeScale(0);
  auto b = DelayThenSet(1, one);
  // A frame is a sixtieth of a second: 50 frames are 0.83 s, and the 15 that follow make it 1.08
  // s.
  Frames(50);
  EXPECT_FALSE(one);
  Frames(15);
  EXPECT_TRUE(one);
  auto watch = Utils::StopWatch::Create(2);
  EXPECT_LT(watch.RealtimeTimer(), 0) << "a delay puts the mark ahead";
}

// Records calls through pointers to the test's own variables, because ownership of the vibrator
// passes to the device layer. Both pointers must be set before it is used.
struct CountingVibrator : platform::device::Vibrator {
  bool has = true, amplitude = false;
  std::vector<std::pair<long, int>>* pulses;
  int* cancels;
  bool present() const override { return has; }
  bool hasAmplitudeControl() const override { return amplitude; }
  void Vibrate(long ms, int amp) override { pulses->push_back({ms, amp}); }
  void Cancel() override { ++*cancels; }
};

TEST_F(SceneExTest, VibrationHonoursThePreferenceTheDeviceAndAmplitudeSupport) {
  std::vector<std::pair<long, int>> pulses;
  int cancels = 0;
  auto make = [&](bool has, bool amplitude) {
    auto v = std::make_unique<CountingVibrator>();
    v->has = has;
    v->amplitude = amplitude;
    v->pulses = &pulses;
    v->cancels = &cancels;
    platform::device::SetVibrator(std::move(v));
  };
  make(false, false);
  Vibration::Vibrate(100);
  EXPECT_TRUE(pulses.empty());
  make(true, false);
  Vibration::Vibrate(100, 128, false);
  ASSERT_EQ(pulses.size(), 1u);
  EXPECT_EQ(pulses[0], (std::pair<long, int>{100, -1})) << "no amplitude control: a plain pulse";
  make(true, true);
  Vibration::Vibrate(50, 999, true);
  // 999 is cut to the maximum of 255. The last argument of the call asks for a cancel first; the
  // earlier pulse passed false, so the count is 1.
  EXPECT_EQ(pulses.back(), (std::pair<long, int>{50, 255}));
  EXPECT_EQ(cancels, 1);
  platform::prefs::SetInt("Vibration.Enabled", 0);
  Vibration::Vibrate(25);
  // Still two pulses: the preference blocks the call although the device could vibrate.
  EXPECT_EQ(pulses.size(), 2u);
  // The installed vibrator points at locals of this test, so it is removed before they go out of
  // scope.
  platform::device::SetVibrator(nullptr);
}

}  // namespace
