/*
 * Checks how a spline turns its control points into sampled sections and answers distance queries
 * from them. The tests place points through the builder, call Create or let a query or frame do
 * it, then compare the samples with a Bezier curve worked out by hand or with the control points
 * themselves. Local queries measure distance from the first point, while world queries subtract
 * the start distance first and then apply the root's transform. Degenerate input, such as too few,
 * coincident, non-finite or very distant points, has its own tests.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>

#include "framework/geometry/bezier.h"
#include "framework/geometry/spline.h"
#include "framework/geometry/spline_point.h"
#include "geometry_test_util.h"
#include "platform/scene/object.h"
#include "support/engine_fixture.h"

namespace {

using geometry_test::Finite;
using geometry_test::Near;
using platform::Vec3;
using tessaro::Bezier;
using tessaro::spline::Section;
using tessaro::spline::Spline;
using tessaro::spline::SplinePoint;

class SplineTest : public testing_support::EngineTest {
 protected:
  // Must stay ahead of the two references below, which are bound to objects that the builder
  // creates.
  geometry_test::SplineBuilder b_{world()};
  Spline& spline_ = *b_.spline;
  platform::Transform& root_ = b_.root->transform();

  // Taking child 0 until none is left works only because Destroy removes the child from the root
  // at once; a removal put off to the end of the frame would loop for ever.
  void ClearPoints() {
    while (root_.childCount() > 0) world().Destroy(&root_.GetChild(0)->object());
  }
};

TEST(SplineAutoTest, SampleCountsAndHandleFactorsFollowSpanAndTurn) {
  struct Case {
    float span, turn;
    int samples;
    float power;
  };
  // The rows pair three turns with four spans. The handle factor depends on the turn alone, 0.25 +
  // turn / 2, while the sample count grows with both span and turn.
  const Case cases[] = {
      {1, 0, 8, .25f},   {5, 0, 10, .25f},  {10, 0, 12, .25f},  {20, 0, 15, .25f},
      {1, .5f, 12, .5f}, {5, .5f, 14, .5f}, {10, .5f, 16, .5f}, {20, .5f, 21, .5f},
      {1, 1, 15, .75f},  {5, 1, 18, .75f},  {10, 1, 21, .75f},  {20, 1, 26, .75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "span " << c.span << " turn " << c.turn);
    Spline::AutoSetting s = Spline::Auto(c.span, c.turn);
    EXPECT_EQ(s.samples, c.samples);
    EXPECT_FLOAT_EQ(s.power, c.power);
  }
}

TEST(SplineAutoTest, HugeAndNonFiniteSpansStayWithinTheSampleLimit) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
  EXPECT_EQ(Spline::Auto(1e30f, 0).samples, Section::kMaxSamples);
  EXPECT_EQ(Spline::Auto(std::numeric_limits<float>::max(), 1).samples, Section::kMaxSamples);
  EXPECT_EQ(Spline::Auto(inf, 0).samples, Section::kMaxSamples);
  // NaN fails ordinary comparisons, so it needs an answer of its own instead of reaching the
  // conversion to int. Zero is no obstacle to building: a section between coincident points still
  // gets at least two samples.
  EXPECT_EQ(Spline::Auto(nan, 0).samples, 0);
  EXPECT_EQ(Spline::Auto(0, 0).samples, 0);
}

TEST_F(SplineTest, AutoSectionOfAStraightRunSamplesTheCurveWithQuarterHandles) {
  b_.Point({0, 0, 0});
  b_.Point({0, 0, 10});
  spline_.Create();
  ASSERT_EQ(spline_.sections.size(), 1u);
  const Section& s = spline_.sections[0];
  // Span 10 with no turn gives 12 samples in the table above.
  ASSERT_EQ(s.points.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    // The factor 0.25 times the span of 10 puts the handles 2.5 from each end, at z = 2.5 and z =
    // 7.5. Twelve samples leave eleven steps, hence the division by 11.
    Vec3 expected = Bezier::GetPoint(float(i) / 11.f, {0, 0, 0}, {0, 0, 2.5f}, {0, 0, 7.5f}, {0, 0, 10});
    EXPECT_TRUE(Near(s.points[i].position, expected, 1e-5f)) << i;
    EXPECT_TRUE(Near(s.points[i].forward, {0, 0, 1}, 1e-5f)) << i;
  }
  EXPECT_EQ(s.points.front().distance, 0);
  EXPECT_NEAR(spline_.Length(), 10, 1e-4f);
}

TEST_F(SplineTest, AutoSectionCountFollowsTheTurnBetweenItsEnds) {
  b_.Point({0, 0, 0});
  b_.Point({10, 0, 10}, {0, 90, 0});   // a right angle
  b_.Point({10, 0, 0}, {0, 270, 0});   // a reversal
  spline_.Create();
  ASSERT_EQ(spline_.sections.size(), 2u);
  // The span is the straight distance, the root of 10² + 10², about 14.14, and 90 degrees counts
  // as a turn of 0.5.
  EXPECT_EQ(int(spline_.sections[0].points.size()), Spline::Auto(std::sqrt(200.f), .5f).samples);
  // From (10, 0, 10) to (10, 0, 0) the span is 10, and facing 90 then 270 degrees is a full
  // reversal, a turn of 1. The table gives 21 samples for that.
  EXPECT_EQ(int(spline_.sections[1].points.size()), Spline::Auto(10, 1).samples);
}

TEST_F(SplineTest, AFixedPowerIsAnAbsoluteHandleLength) {
  spline_.autoMode = false;
  SplinePoint* a = b_.Point({0, 0, 0}, {0, 90, 0});  // facing +x
  b_.Point({0, 0, 40});
  // With autoPower off, this end's handle is 3 units long whatever the span. The other end keeps a
  // handle in proportion to it.
  a->autoPower = false;
  a->power = 3;
  spline_.Create();
  const Section& s = spline_.sections[0];
  ASSERT_EQ(s.points.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    // The first handle is 3 along +x, at (3, 0, 0). The second reaches back half the span, 40 *
    // 0.5 = 20, from z = 40 to z = 20.
    Vec3 expected = Bezier::GetPoint(float(i) / 9.f, {0, 0, 0}, {3, 0, 0}, {0, 0, 20}, {0, 0, 40});
    EXPECT_TRUE(Near(s.points[i].position, expected, 1e-4f)) << i;
  }
}

TEST_F(SplineTest, ManualPartsAreSamplesPerSectionAndEverySectionKeepsBothEnds) {
  spline_.autoMode = false;
  b_.Point({0, 0, 0});
  b_.Point({0, 0, 5});
  b_.Point({5, 0, 5}, {0, 90, 0});
  struct Case {
    int parts;
    std::size_t points;
  };
  // Counts below two are raised to two, because a section needs both its ends, and INT_MAX is cut
  // to the limit. The extreme values also show that no arithmetic on parts overflows before the
  // clamp.
  for (Case c : {Case{10, 10}, Case{3, 3}, Case{1, 2}, Case{0, 2}, Case{-4, 2}, Case{INT_MIN, 2},
                 Case{INT_MAX, std::size_t(Section::kMaxSamples)}}) {
    SCOPED_TRACE(c.parts);
    spline_.parts = c.parts;
    spline_.Create();
    ASSERT_EQ(spline_.sections.size(), 2u);
    for (const Section& s : spline_.sections) EXPECT_EQ(s.points.size(), c.points);
    // Both spans are 5 long, and a chain of chords through the same ends cannot be shorter than
    // the straight lines, so 10 is the least possible length.
    EXPECT_GE(spline_.Length(), 10.f - 1e-3f);  // never a section of no length
    EXPECT_TRUE(Near(spline_.GetLocalPoint(spline_.Length()).position, {5, 0, 5}));
  }
}

TEST_F(SplineTest, QueriesClampToTheFirstAndLastControlPoints) {
  root_.SetLocalPosition({3, 1, -2});
  root_.SetLocalEulerAngles({0, 90, 0});
  b_.Point({0, 0, 0}, {0, 30, 0});
  b_.Point({4, 0, 8});
  SplinePoint* last = b_.Point({-3, 2, 12}, {10, -45, 0});
  // World distances now begin at 7: GetPoint(7) is the first control point and 7 + Length() is the
  // last.
  spline_.SetStartDistance(7);
  spline_.Create();
  Vec3 firstPos = root_.GetChild(0)->position(), firstFwd = root_.GetChild(0)->forward();
  for (float d : {7.f, 2.f, -1e30f, -std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(d);
    auto p = spline_.GetPoint(d);
    EXPECT_TRUE(Near(p.position, firstPos));
    EXPECT_TRUE(Near(p.forward, firstFwd));
    // The answer carries the distance that was asked for, not the clamped one.
    EXPECT_EQ(p.distance, d);
  }
  const float end = 7 + spline_.Length();
  for (float d : {end, end + 5, 1e30f, std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(d);
    auto p = spline_.GetPoint(d);
    EXPECT_TRUE(Near(p.position, last->transform().position()));
    EXPECT_TRUE(Near(p.forward, last->transform().forward()));
    EXPECT_TRUE(Near(p.upward, last->transform().up()));
  }
}

TEST_F(SplineTest, NeighbouringSectionsShareTheirControlPoint) {
  b_.Point({0, 0, 0});
  b_.Point({2, 1, 6}, {0, 40, 0});
  b_.Point({8, 1, 7}, {-20, 120, 15});
  b_.Point({9, -2, 1}, {0, 200, 0});
  spline_.Create();
  ASSERT_EQ(spline_.sections.size(), 3u);
  float sum = 0;
  for (std::size_t i = 0; i < spline_.sections.size(); ++i) {
    const Section& s = spline_.sections[i];
    // Sections lie end to end, so each starts at the summed length of those before it.
    EXPECT_FLOAT_EQ(s.startDistance, sum);
    sum += s.Length();
    if (i + 1 == spline_.sections.size()) break;
    const Section& next = spline_.sections[i + 1];
    // Exact equality is intended here: the two sections must hold the same control point, or the
    // curve would have a gap.
    EXPECT_EQ(s.points.back().position, next.points.front().position);
    EXPECT_EQ(s.points.back().forward, next.points.front().forward);
    // A section takes distances measured along the whole spline, not from its own start, so the
    // same number can be given to either neighbour.
    auto fromThis = s.GetLocalPoint(s.endDistance), fromNext = next.GetLocalPoint(next.startDistance);
    EXPECT_TRUE(Near(fromThis.position, fromNext.position, 1e-5f));
    EXPECT_TRUE(Near(spline_.GetLocalPoint(s.endDistance).position, fromThis.position, 1e-5f));
    EXPECT_TRUE(Near(fromThis.position, root_.GetChild(int(i) + 1)->localPosition(), 1e-5f));
  }
  EXPECT_FLOAT_EQ(spline_.Length(), sum);
}

TEST_F(SplineTest, WorldQueryOnAScaledRotatedRootTransformsTheLocalPoint) {
  root_.SetLocalPosition({10, -3, 4});
  root_.SetLocalEulerAngles({15, 120, -30});
  // Uneven scale separates the two kinds of transform: positions must be stretched by it,
  // directions must not.
  root_.SetLocalScale({2, 0.5f, 3});
  b_.Point({0, 0, 0});
  b_.Point({1, 2, 5}, {0, 60, 0});
  b_.Point({6, 0, 4}, {0, 150, 20});
  spline_.SetStartDistance(-4);
  spline_.Create();
  for (float d : {-4.f, -1.f, 0.f, 2.5f, 6.f, spline_.Length() - 4}) {
    SCOPED_TRACE(d);
    // With a start distance of -4, world distance d is local distance d + 4, so -4 maps to 0 and
    // Length() - 4 to the full length.
    auto local = spline_.GetLocalPoint(d + 4);
    auto world = spline_.GetPoint(d);
    EXPECT_EQ(world.distance, d);
    EXPECT_TRUE(Near(world.position, root_.TransformPoint(local.position)));
    EXPECT_EQ(spline_.GetPosition(d), world.position);
    // Directions turn with the root but are not stretched by its scale.
    EXPECT_TRUE(Near(world.forward, root_.rotation() * local.forward));
    EXPECT_TRUE(Near(world.upward, root_.rotation() * local.upward));
    EXPECT_NEAR(world.forward.Length(), 1, 1e-4f);
  }
  EXPECT_TRUE(Near(spline_.GetPoint(-4).position, root_.GetChild(0)->position()));
  EXPECT_TRUE(Near(spline_.GetPoint(spline_.Length() - 4).position, root_.GetChild(2)->position()));
}

// Every query lies on the chord between the two samples that bracket its
// distance, at the fraction of the chord the distance asks for.
TEST_F(SplineTest, EveryQueryLandsBetweenTheSamplesThatBracketItsDistance) {
  // The fixed seed repeats the same sequence of numbers, so a failing round can be run again.
  std::mt19937 rng(20261222);
  std::uniform_real_distribution<float> coord(-20, 20), angle(-180, 180);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    ClearPoints();
    // Gives two to seven points, and so one to six sections.
    int count = 2 + int(rng() % 6);
    for (int i = 0; i < count; ++i) b_.Point({coord(rng), coord(rng), coord(rng)}, {angle(rng), angle(rng), 0});
    spline_.autoMode = round % 2 == 0;
    spline_.parts = 2 + int(rng() % 12);
    spline_.Create();
    ASSERT_EQ(int(spline_.sections.size()), count - 1);

    std::vector<Section::Point> samples;
    // A shared control point enters the joined list twice with the same distance, which is why the
    // order check below allows equal neighbours.
    for (const Section& s : spline_.sections) samples.insert(samples.end(), s.points.begin(), s.points.end());
    for (std::size_t i = 1; i < samples.size(); ++i) ASSERT_LE(samples[i - 1].distance, samples[i].distance);

    // Reaches 5 units past both ends so that clamping is tested along with the interior.
    std::uniform_real_distribution<float> along(-5, spline_.Length() + 5);
    for (int q = 0; q < 200; ++q) {
      float d = along(rng);
      auto p = spline_.GetLocalPoint(d);
      ASSERT_TRUE(Finite(p));
      ASSERT_EQ(spline_.GetLocalPosition(d), p.position);
      // A plain linear search serves as the reference: it stops at the first sample at or past d,
      // or at the last one when d lies beyond the end.
      std::size_t j = 1;
      while (j + 1 < samples.size() && samples[j].distance < d) ++j;
      const Section::Point &a = samples[j - 1], &b = samples[j];
      float chord = platform::Distance(a.position, b.position);
      // Before the start this is 0 and past the end it is the whole chord, which matches the
      // clamping of the query.
      float wanted = platform::Clamp(d - a.distance, 0, chord);
      // Rounding error builds up along the curve, so the tolerance grows with its length.
      float tol = 1e-4f * (1 + spline_.Length());
      // Two distances that add up to the chord place the point on the segment itself. With a chord
      // of 2 and 0.5 wanted, it must be 0.5 from a and 1.5 from b.
      EXPECT_NEAR(platform::Distance(a.position, p.position), wanted, tol) << "d " << d;
      EXPECT_NEAR(platform::Distance(p.position, b.position), chord - wanted, tol) << "d " << d;
      EXPECT_NEAR(p.forward.Length(), 1, 1e-3f);
      float turn = platform::Angle(a.forward, b.forward);
      // In the same way, two angles that add up to the full turn show that the direction swings
      // straight from one sample's to the other's.
      EXPECT_NEAR(platform::Angle(a.forward, p.forward) + platform::Angle(p.forward, b.forward), turn, 0.2f);
    }
  }
}

TEST_F(SplineTest, FewerThanTwoPointsAnswerWithTheRootAndRetryTheBuild) {
  root_.SetLocalPosition({1, 2, 3});
  auto p = spline_.GetPoint(4);
  EXPECT_EQ(p.distance, 4);
  EXPECT_EQ(p.position, Vec3(1, 2, 3));
  // With no curve there is no direction to report, so both vectors are zero and callers must not
  // normalise them or build a rotation from them unchecked.
  EXPECT_EQ(p.forward, Vec3());
  EXPECT_EQ(p.upward, Vec3());
  EXPECT_EQ(spline_.GetPosition(4), Vec3(1, 2, 3));
  // The local query returns an empty point with distance 0, unlike the world query, which repeats
  // the 4 it was given.
  EXPECT_EQ(spline_.GetLocalPoint(4).distance, 0);

  b_.Point({5, 5, 5});
  // A single point is not a curve, so its own position is ignored and the root's is still
  // returned.
  EXPECT_TRUE(Near(spline_.GetPoint(0).position, {1, 2, 3}));
  EXPECT_EQ(spline_.Length(), 0);
  // The query builds afresh, so a point added later is found.
  b_.Point({5, 5, 9});
  // Two points now make a section. The first one's local (5, 5, 5) plus the root's (1, 2, 3) gives
  // (6, 7, 8).
  EXPECT_TRUE(Near(spline_.GetPoint(0).position, {6, 7, 8}));
  EXPECT_NEAR(spline_.Length(), 4, 1e-4f);
}

TEST_F(SplineTest, CoincidentPointsGiveTheirPositionAndNoNaN) {
  for (bool automatic : {true, false}) {
    SCOPED_TRACE(automatic);
    ClearPoints();
    spline_.autoMode = automatic;
    // Three points in one place make two sections of no length ahead of a real one, so an
    // interpolation that divided by the section's length would yield NaN.
    b_.Point({2, 0, 2}, {0, 90, 0});
    b_.Point({2, 0, 2}, {0, 180, 0});
    b_.Point({2, 0, 2}, {0, 180, 0});
    b_.Point({2, 0, 6}, {0, 0, 0});
    spline_.Create();
    ASSERT_EQ(spline_.sections.size(), 3u);
    for (const Section& s : spline_.sections) {
      ASSERT_GE(s.points.size(), 2u);
      // A step of no length keeps the direction travelled so far.
      for (const auto& point : s.points) EXPECT_NEAR(point.forward.Length(), 1, 1e-4f);
    }
    // The list covers a query before the start, on the stacked points, just past them, beyond the
    // end, and a distance that is itself NaN.
    for (float d : {-1.f, 0.f, 1e-7f, 2.f, 4.f, 9.f, std::nanf("")}) {
      auto p = spline_.GetPoint(d);
      EXPECT_TRUE(Finite(p.position) && Finite(p.forward) && Finite(p.upward)) << d;
    }
    EXPECT_TRUE(Near(spline_.GetPoint(0).position, {2, 0, 2}));
    // Before the start the first control point's own facing is used: 90 degrees about y is +x.
    EXPECT_TRUE(Near(spline_.GetPoint(-1).forward, {1, 0, 0}));
    EXPECT_TRUE(Near(spline_.GetPoint(9).position, {2, 0, 6}));
  }
}

TEST_F(SplineTest, ANonFinitePointIsLeftOutAndLogged) {
  b_.Point({0, 0, 0});
  b_.Point({std::nanf(""), 0, 0});
  b_.Point({0, 0, 5});
  spline_.Create();
  // The builder names its objects "Point", which is the name quoted in the message.
  EXPECT_TRUE(log_.Contains("[Spline] control point \"Point\" has a non-finite position"));
  // The bad point is dropped before sections are made, so its neighbours are joined directly, 5
  // units apart.
  ASSERT_EQ(spline_.sections.size(), 1u);
  EXPECT_NEAR(spline_.Length(), 5, 1e-4f);
  EXPECT_TRUE(Finite(spline_.GetPoint(2)));
}

TEST_F(SplineTest, HugeSpansAreSampledWithinTheLimit) {
  // Ten billion units would ask for more samples than an int holds.
  b_.Point({0, 0, -5e9f});
  b_.Point({0, 0, 5e9f});
  spline_.Create();
  ASSERT_EQ(spline_.sections.size(), 1u);
  EXPECT_EQ(int(spline_.sections[0].points.size()), Section::kMaxSamples);
  EXPECT_TRUE(Near(spline_.GetPoint(1e30f).position, {0, 0, 5e9f}));
}

TEST_F(SplineTest, CollectsActivePointsDepthFirstIntoTheSplineSpace) {
  root_.SetLocalScale({2, 2, 2});
  SplinePoint* a = b_.Point({0, 0, 0});
  // Its local position is relative to a, so reading localPosition would be right only by chance;
  // points have to be brought into the spline's space.
  b_.Point({0, 0, 4}, {0, 90, 0}, &a->transform());  // nested: its parent is not the spline
  SplinePoint* hidden = b_.Point({50, 50, 50});
  // An inactive point must not bend the curve; its far-off position would show up clearly.
  hidden->object().SetActive(false);
  b_.Point({0, 0, 10});
  spline_.Create();
  ASSERT_EQ(spline_.sections.size(), 2u);
  // In the world this point is at z = 8 because of the root's scale. Back in spline space it is 4
  // again.
  EXPECT_TRUE(Near(spline_.sections[0].points.back().position, {0, 0, 4}));
  EXPECT_TRUE(Near(spline_.sections[0].points.back().forward, {1, 0, 0}));
  EXPECT_TRUE(Near(spline_.sections[1].points.back().position, {0, 0, 10}));
}

TEST_F(SplineTest, BuildsOnStartAndIgnoresMovesUntilRebuilt) {
  b_.Point({0, 0, 0});
  SplinePoint* end = b_.Point({0, 0, 6});
  Frames(1);
  ASSERT_EQ(spline_.sections.size(), 1u);
  end->transform().SetLocalPosition({0, 0, 9});
  // A distance past the end returns the last sample, so this shows which end position the sections
  // were built from.
  EXPECT_TRUE(Near(spline_.GetPoint(100).position, {0, 0, 6}));
  spline_.Create();
  EXPECT_TRUE(Near(spline_.GetPoint(100).position, {0, 0, 9}));
}

TEST(SectionTest, TextForms) {
  Section::End start, end;
  end.position = {0, 0, 12.5f};
  Section s(0, start, end, 11, 0.25f);
  // The columns are start distance, end distance and a count one higher than the argument passed
  // in: 11 prints as 12, and 2 as 03 below.
  EXPECT_EQ(s.ToString(), "00.00    12.50    12");
  Section later(3.25f, start, end, 2, 0.25f);
  // The end column is start plus length, 3.25 + 12.5 = 15.75.
  EXPECT_EQ(later.ToString(), "03.25    15.75    03");
  EXPECT_EQ((Section::Point{1.5f, {1, 2, 3.25f}, {}, {}}).ToString(), "1.5|(1.00, 2.00, 3.25)");
}

TEST(SectionTest, AnEmptySectionAnswersAllZero) {
  Section::End start, end;
  Section s(0, start, end, 1, 0.5f);
  // Emptied by hand so that the query has no first or last sample to clamp to and must return a
  // default point instead.
  s.points.clear();
  auto p = s.GetLocalPoint(3);
  EXPECT_EQ(p.distance, 0);
  EXPECT_EQ(p.position, Vec3());
}

}  // namespace
