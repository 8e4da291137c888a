/*
 * Checks curve, gradient and min-max evaluation, their JSON forms, and a float remainder against
 * std::fmod. Most cases build a small value, evaluate it at chosen times and compare with a
 * hand-worked number. The JSON cases read text into a record, write it out and read it back, and a
 * RecordIssues object in scope gathers complaints about bad content. Where signed zero matters,
 * results are compared as raw bits through a shared helper. The last test has curves found
 * identical first and changed afterwards, since that order is what could leave a stale answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "platform/math/curve.h"
#include "platform/math/gradient.h"
#include "platform/math/min_max.h"
#include "platform/math/remainder.h"
#include "platform/records/record.h"

using namespace platform;

TEST(AnimationCurve, EaseInOutIsSmoothStep) {
  AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
  // At t = 0.25 the expected value is 0.1875 - 0.03125 = 0.15625.
  for (float t : {0.f, 0.1f, 0.25f, 0.5f, 0.8f, 1.f}) EXPECT_NEAR(c.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-5f) << t;
}

TEST(AnimationCurve, HermiteUsesTangentsScaledBySpan) {
  // Over 0..2 an out-tangent of 1 per unit time is 2 in normalised terms.
  AnimationCurve c({{0, 0, 0, 1}, {2, 1, 0, 0}});
  // Time 1 is halfway along the span 0..2. The tangent term gives 0.125 * 2 = 0.25 and the end
  // value's term gives 0.5, so the curve should read 0.75.
  float s = 0.5f;
  float expected = (s * s * s - 2 * s * s + s) * 2 + (-2 * s * s * s + 3 * s * s) * 1;
  EXPECT_NEAR(c.Evaluate(1), expected, 1e-5f);
  // An infinite tangent makes the segment a step: the left key's value holds right up to the next
  // key's time, where the new value takes over.
  AnimationCurve stepped({{0, 2, 0, INFINITY}, {1, 5, 0, 0}});
  EXPECT_FLOAT_EQ(stepped.Evaluate(0.99f), 2);
  EXPECT_FLOAT_EQ(stepped.Evaluate(1), 5);
}

TEST(AnimationCurve, WrapModesOutsideTheKeys) {
  struct Case { WrapMode pre, post; float t, expected; };
  const Case cases[] = {
      {WrapMode::Clamp, WrapMode::Clamp, -1, 0},         {WrapMode::Clamp, WrapMode::Clamp, 3, 1},
      {WrapMode::ClampForever, WrapMode::ClampForever, 7, 1},
      {WrapMode::Loop, WrapMode::Loop, 1.25f, 0.25f},    {WrapMode::Loop, WrapMode::Loop, -0.25f, 0.75f},
      {WrapMode::PingPong, WrapMode::PingPong, 1.25f, 0.75f}, {WrapMode::PingPong, WrapMode::PingPong, 2.25f, 0.25f},
      {WrapMode::PingPong, WrapMode::PingPong, -0.25f, 0.25f},
  };
  for (const Case& k : cases) {
    // This line maps each time in 0..1 to itself, so the expected value is simply the wrapped
    // time. PingPong at 1.25 runs back from the end to 0.75, while Loop starts again at 0.25.
    AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
    c.preWrapMode = k.pre;
    c.postWrapMode = k.post;
    EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-5f) << "t=" << k.t;
  }
}

TEST(AnimationCurve, DegenerateCurvesAreSafe) {
  // A curve with no keys evaluates to 0.
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
  AnimationCurve one({{3, 7, 0, 0}});
  // A single key spans no time, so looping has no period to wrap by; the key's value must come
  // back for a time as far off as 100.
  one.postWrapMode = WrapMode::Loop;
  EXPECT_EQ(one.Evaluate(100), 7);
  AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
  EXPECT_EQ(c.Evaluate(NAN), 0);
  // AddKey returns the index of the new key, here 1 because 0.5 sorts between the keys at 0 and 1.
  EXPECT_EQ(c.AddKey(0.5f, 2), 1);
  EXPECT_EQ(c.AddKey(0.5f, 3), -1);  // a key at that time exists
}

// Record with one member of each kind. The curve's default is not empty, so the bad-content case
// can tell a kept default from a cleared curve.
struct WithCurve {
  AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 1, 1);
  Gradient gradient;
  MinMaxCurve size;
  MinMaxGradient tint;
  BRISK_RECORD(WithCurve, curve, gradient, size, tint)
};

TEST(AnimationCurve, JsonFormsRoundTripAndReportBadContent) {
  WithCurve w;
  // Keys may be a short array or an object, mixed in one list. A bare number stands for a constant
  // size and a hex string for a single colour.
  ASSERT_TRUE(FromJsonText(R"({"curve": {"keys": [[0, 1], {"time": 2, "value": 3}], "postWrapMode": "PingPong"},
                               "size": 2.5, "tint": "#FF0000"})", w));
  EXPECT_EQ(w.curve.length(), 2);
  EXPECT_EQ(w.curve.postWrapMode, WrapMode::PingPong);
  // Over keys at 0 and 2, PingPong folds time 3 back to 1.
  EXPECT_NEAR(w.curve.Evaluate(3), w.curve.Evaluate(1), 1e-5f);
  EXPECT_EQ(w.size.Evaluate(0.3f), 2.5f);
  EXPECT_EQ(w.tint.Evaluate(0), Color(1, 0, 0, 1));

  WithCurve back;
  ASSERT_TRUE(FromJsonText(ToJsonText(w), back));
  EXPECT_EQ(back.curve, w.curve);
  EXPECT_EQ(back.size, w.size);
  EXPECT_EQ(back.tint, w.tint);

  // The collector is never passed to FromJsonText, so it must exist before the call whose issues
  // it is to gather.
  RecordIssues issues;
  WithCurve bad;
  // Reading still succeeds with bad members. The key without a value and the unknown mode give one
  // issue each, the curve's first.
  ASSERT_TRUE(FromJsonText(R"({"curve": {"keys": [[0]]}, "size": {"mode": "Sideways"}})", bad));
  EXPECT_EQ(bad.curve, AnimationCurve::EaseInOut(0, 0, 1, 1));  // keeps its default
  ASSERT_EQ(issues.issues().size(), 2u);
  EXPECT_NE(issues.issues()[0].find("curve"), std::string::npos);
}

TEST(Gradient, BlendsAndStepsBetweenKeys) {
  // Colour keys and alpha keys are separate lists. Here red turns to blue while alpha falls from 1
  // to 0, so r, b and a are all 0.5 at the midpoint.
  Gradient g({{Color(1, 0, 0), 0}, {Color(0, 0, 1), 1}}, {{1, 0}, {0, 1}});
  Color mid = g.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.b, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.a, 0.5f, 1e-5f);
  EXPECT_EQ(g.Evaluate(-3), Color(1, 0, 0, 1));
  g.mode = GradientMode::Fixed;
  // Fixed mode takes the key that ends the interval, not the one that starts it: at 0.5 that is
  // the key at 1, blue with alpha 0.
  EXPECT_EQ(g.Evaluate(0.5f), Color(0, 0, 1, 0));
  EXPECT_EQ(Gradient({}, {}).Evaluate(0.3f), Color::White());
}

TEST(MinMaxCurve, ModesPickTheirValue) {
  EXPECT_EQ(MinMaxCurve(4).Evaluate(0.5f, 0.1f), 4);
  // The second argument blends between the two constants: 2 + (4 - 2) * 0.5 = 3.
  EXPECT_EQ(MinMaxCurve(2, 4).Evaluate(0, 0.5f), 3);
  // The first number multiplies the curve: 2 * 0.25 = 0.5.
  EXPECT_NEAR(MinMaxCurve(2, AnimationCurve::Linear(0, 0, 1, 1)).Evaluate(0.25f), 0.5f, 1e-5f);
  MinMaxGradient two(Color::Black(), Color::White());
  EXPECT_NEAR(two.Evaluate(0, 0.5f).r, 0.5f, 1e-5f);
}

struct RangesHolder {
  MinMaxCurve range, curves;
  MinMaxGradient gradients;
  BRISK_RECORD(RangesHolder, range, curves, gradients)
};

TEST(MinMaxCurve, EveryFormReadsFromContentAndTwoCurvesBlend) {
  RangesHolder h;
  // One collector spans the whole test, so the later count of exactly one issue also shows that
  // the round trip raised none.
  RecordIssues issues;
  ASSERT_TRUE(FromJsonText(R"({"range": [40, 90],
      "curves": {"mode": "TwoCurves", "curveMin": {"keys": [[0, 0], [1, 0]]}, "curveMax": {"keys": [[0, 0], [1, 2]]},
                 "curveMultiplier": 3},
      "gradients": {"mode": "TwoGradients",
                    "gradientMin": {"colorKeys": [{"color": "#000000", "time": 0}]},
                    "gradientMax": {"colorKeys": [{"color": "#FFFFFF", "time": 0}]}}})", h));
  EXPECT_TRUE(issues.empty());
  // Two numbers form a range: 40 + (90 - 40) * 0.5 = 65.
  EXPECT_EQ(h.range.Evaluate(0.7f, 0.5f), 65);
  EXPECT_NEAR(h.curves.Evaluate(1, 0.5f), 3, 1e-5f);  // halfway between 0 and 2, times 3
  EXPECT_NEAR(h.gradients.Evaluate(0.3f, 0.25f).r, 0.25f, 1e-5f);
  RangesHolder back;
  ASSERT_TRUE(FromJsonText(ToJsonText(h), back));
  EXPECT_EQ(back.range, h.range);
  EXPECT_EQ(back.curves, h.curves);
  EXPECT_EQ(back.gradients, h.gradients);
  ASSERT_TRUE(FromJsonText(R"({"range": [1, 2, 3]})", back));
  ASSERT_EQ(issues.issues().size(), 1u);
  EXPECT_NE(issues.issues()[0].find("range"), std::string::npos);
  EXPECT_EQ(back.range, h.range) << "keeps what it had";
}

namespace {
// Gives the raw bits of a float, so that 0 and -0 compare as different, which == would not do.
// Copying the bytes avoids the undefined behaviour of reading a float through an integer pointer.
std::uint32_t Bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
}  // namespace

TEST(FloatRemainder, MatchesLibmToTheBit) {
  // Random bit patterns cover every exponent, both signs, subnormals, infinities
  // and NaNs; the hand-picked pairs sit where a quotient is an integer or is
  // about to become one, and around the largest quotient worked out in double.
  std::mt19937 random(7);
  std::vector<std::pair<float, float>> pairs = {
      {0.f, 1.f},      {-0.f, 1.f},        {3.f, 1.f},          {-3.f, 1.f},      {2.9999998f, 1.f},
      {1.f, 0.f},      {1.f, -2.f},        {5.f, INFINITY},     {INFINITY, 2.f},  {NAN, 2.f},
      {1e30f, 3.f},    {268435456.f, 1.f}, {268435440.f, 1.f},  {0x1p27f, 0.5f},  {7.0000005f, 0.7f},
      {30.016666f, 1}, {-0.1f, 1.4f},      {1e-40f, 3e-41f},    {2.1f, 0.7f},     {-4.2f, 1.4f}};
  // Each round adds two pairs, one of raw bit patterns and one of everyday sizes, whose divisors
  // run from 0.001 to 4. The fixed seed gives the same pairs on every run.
  for (int i = 0; i < 200000; ++i) {
    std::uint32_t a = random(), b = random();
    float x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    pairs.emplace_back(x, y);
    // Quotients of animation's sizes: a second's worth of keys, minutes of play.
    pairs.emplace_back(std::ldexp(float(a % 100000) / 1000.f, int(b % 7) - 3), float(b % 4000 + 1) / 1000.f);
  }
  for (auto [x, y] : pairs) {
    float want = std::fmod(x, y), got = Remainder(x, y);
    // NaNs can differ in sign and payload, so only being NaN is compared; other results must match
    // bit for bit.
    if (std::isnan(want)) EXPECT_TRUE(std::isnan(got)) << x << " % " << y;
    else ASSERT_EQ(Bits(got), Bits(want)) << x << " % " << y << " gave " << got << ", libm " << want;
  }
}

TEST(AnimationCurve, AClampedCurveHoldsItsLastKeyToTheBitAfterTheEnd) {
  for (WrapMode post : {WrapMode::Clamp, WrapMode::ClampForever}) {
    for (const AnimationCurve& base :
         {AnimationCurve({{0, 0, 0, 0}, {1, -0.f, 0, 0}}), AnimationCurve({{0, 1, 0, 2}, {0.5f, 3, 1, 1}, {2, 0.3f, 4, 0}}),
          AnimationCurve({{0, 1, 0, INFINITY}, {1, 7, 0, 0}})}) {
      AnimationCurve c = base;
      c.postWrapMode = post;
      const float end = c.keys().back().time;
      // The first time is the smallest float above the end, where a rounding slip would show.
      // Comparing bits also keeps the -0 that ends the first curve from turning into 0.
      for (float t : {std::nextafter(end, INFINITY), end + 1, 1e30f})
        EXPECT_EQ(Bits(c.Evaluate(t)), Bits(c.Evaluate(end))) << t;
    }
  }
}

// Curves once found identical are later known so without their keys being
// read; every way of changing keys (or wrap modes) must still tell them apart.
TEST(AnimationCurve, CurvesFoundIdenticalPartWhenEitherChanges) {
  // The three curves below are each built from this list on their own, so they start out equal
  // without being copies of one another.
  const std::vector<platform::Keyframe> keys{{0, 0, 0, 1}, {1, 1, 1, 0}, {2, 0, 0, 0}};
  struct Case {
    const char* name;
    void (*change)(platform::AnimationCurve&);
  };
  const Case cases[] = {
      {"keys set", [](platform::AnimationCurve& c) { c.SetKeys({{0, 0, 0, 1}, {1, 1, 1, 0}, {2, 0.5f, 0, 0}}); }},
      {"key added", [](platform::AnimationCurve& c) { c.AddKey(3, 0); }},
      {"key removed", [](platform::AnimationCurve& c) { c.RemoveKey(1); }},
      {"moved from", [](platform::AnimationCurve& c) { platform::AnimationCurve taken = std::move(c); }},
      {"copied over",
       [](platform::AnimationCurve& c) {
         // Assigned from a named object to exercise copy assignment; the next case assigns a
         // temporary to exercise move assignment.
         static const platform::AnimationCurve other = platform::AnimationCurve::Linear(0, 0, 2, 0);
         c = other;
       }},
      {"moved into", [](platform::AnimationCurve& c) { c = platform::AnimationCurve::Constant(0, 2, 0); }},
      {"read from content",
       [](platform::AnimationCurve& c) { c = platform::Json::parse("[[0, 0, 0, 1], [1, 1, 1, 0]]").get<platform::AnimationCurve>(); }},
      {"wrap mode", [](platform::AnimationCurve& c) { c.postWrapMode = platform::WrapMode::Loop; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    platform::AnimationCurve a(keys), b(keys), c(keys);
    // These calls must come before any change: they are what lets the curves be known as
    // identical, the state each change then has to undo.
    ASSERT_TRUE(a.Identical(b));
    ASSERT_TRUE(b.Identical(c));
    platform::AnimationCurve copy = a;  // copies stay alike without a look at the keys
    EXPECT_TRUE(copy.Identical(c));
    // The loop pointer only selects which side changes: x in the first round and y in the second.
    // Fresh curves are used, so a, b and c stay untouched.
    for (platform::AnimationCurve* changed : {&a, &b}) {
      platform::AnimationCurve x(keys), y(keys);
      ASSERT_TRUE(x.Identical(y));
      k.change(changed == &a ? x : y);
      EXPECT_FALSE(x.Identical(y));
      EXPECT_FALSE(y.Identical(x));
      EXPECT_FALSE(x == y);
    }
    // Only c may part from the group; a, b and the copy must still be found alike, so a change to
    // one curve must not spread to the others.
    k.change(c);
    EXPECT_FALSE(b.Identical(c));
    EXPECT_FALSE(copy.Identical(c));
    EXPECT_TRUE(a.Identical(copy));
    EXPECT_TRUE(a.Identical(b));
  }
}
