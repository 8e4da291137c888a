/*
 * Checks the cubic Bezier formula and the component that lays such a curve over a LineRenderer.
 * The formula comes in two forms, four control points or two ends with handle offsets, and the
 * tests hold these and BezierLine's own static versions to the same results. The component tests
 * run in an engine world, where the number of positions already in the line decides how many
 * points of the curve are taken. They also fix when the component lays the line out again.
 */
#include <gtest/gtest.h>

#include "framework/geometry/bezier.h"
#include "framework/geometry/bezier_line.h"
#include "geometry_test_util.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/object.h"
#include "support/engine_fixture.h"

namespace {

using geometry_test::Near;
using platform::LineRenderer;
using platform::Vec3;
using tessaro::Bezier;
using tessaro::BezierLine;

// The points differ from one another on more than one axis, so a swapped point or a mixed-up axis
// changes the results.
const Vec3 p0{0, 0, 0}, p1{1, 4, 0}, p2{5, -2, 3}, p3{8, 8, 8};

TEST(BezierTest, FourPointFormHitsEndsAndMidpoint) {
  EXPECT_EQ(Bezier::GetPoint(0.f, p0, p1, p2, p3), p0);
  EXPECT_EQ(Bezier::GetPoint(1.f, p0, p1, p2, p3), p3);
  // At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, which gives (3.25, 1.75, 2.125).
  EXPECT_TRUE(Near(Bezier::GetPoint(0.5f, p0, p1, p2, p3), (p0 + p1 * 3 + p2 * 3 + p3) / 8, 1e-6f));
  EXPECT_EQ(BezierLine::CalculateBezierPoint(0.3f, p0, p1, p2, p3), Bezier::GetPoint(0.3f, p0, p1, p2, p3));
  // t is not clamped: the cubic carries on past the ends.
  EXPECT_FALSE(Near(Bezier::GetPoint(1.5f, p0, p1, p2, p3), p3, 0.1f));
}

TEST(BezierTest, HandleFormUsesOffsetsFromEachEnd) {
  Vec3 start{1, 0, 0}, end{9, 0, 0}, startDir{0, 3, 0}, endDir{0, -2, 1};
  // Both handles are offsets from their own end, the last one included, so the inner control
  // points are (1, 3, 0) and (9, -2, 1).
  EXPECT_EQ(Bezier::GetPoint(start, startDir, end, endDir, 0.4f),
            Bezier::GetPoint(0.4f, start, start + startDir, end + endDir, end));
  EXPECT_EQ(BezierLine::GetBezierPoint(start, startDir, end, endDir, 0.4f),
            Bezier::GetPoint(start, startDir, end, endDir, 0.4f));
  // Zero handles: a straight line, not at uniform speed, through the midpoint.
  EXPECT_TRUE(Near(Bezier::GetPoint(start, {}, end, {}, 0.5f), {5, 0, 0}, 1e-6f));
  // With zero handles the share of the way is 3t² - 2t³, which is 0.15625 at a quarter. That puts
  // x at 1 + 8 x 0.15625 = 2.25, while uniform speed would give 3.
  Vec3 quarter = Bezier::GetPoint(start, {}, end, {}, 0.25f);
  EXPECT_FLOAT_EQ(quarter.y, 0);
  EXPECT_GT(quarter.x, 1.f);
  EXPECT_LT(quarter.x, 3.f);
}

class BezierLineTest : public testing_support::EngineTest {
 protected:
  // Has to be declared before line_, whose initializer uses it.
  platform::Object* object_ = world().CreateObject("Line");
  LineRenderer* line_ = object_->AddComponent<LineRenderer>();
};

TEST_F(BezierLineTest, LaysTheCurveOverEveryExistingPosition) {
  const Vec3 start{0, 0, 0}, startDir{0, 2, 0}, end{4, 0, 0}, endDir{0, 2, 0};
  struct Case {
    int count;
    std::vector<float> ts;
  };
  // Point i of n lies at t = i / (n - 1), so five points are 0.25 apart. A count of one has no
  // such step and must give the start; a count of zero must lay out nothing.
  for (const Case& c : {Case{0, {}}, Case{1, {0.f}}, Case{2, {0.f, 1.f}}, Case{5, {0.f, .25f, .5f, .75f, 1.f}}}) {
    SCOPED_TRACE(c.count);
    line_->SetPositionCount(c.count);
    BezierLine::BezierLineRenderer(line_, start, startDir, end, endDir);
    ASSERT_EQ(line_->positionCount(), c.count);
    for (int i = 0; i < c.count; ++i)
      EXPECT_TRUE(Near(line_->GetPosition(i), Bezier::GetPoint(start, startDir, end, endDir, c.ts[i]), 1e-6f));
  }
  EXPECT_EQ(line_->GetPosition(0), start);
  // Relies on the last case above, which left five positions in the line.
  EXPECT_EQ(line_->GetPosition(4), end);
  BezierLine::BezierLineRenderer(nullptr, start, startDir, end, endDir);  // no line: nothing to do
}

TEST_F(BezierLineTest, TakesItsOwnLineAndRemakesOnlyWhenAPropertyIsWritten) {
  // The sevens are markers: where they remain, nothing has been laid out.
  line_->SetPositions(std::vector<Vec3>{{7, 7, 7}, {7, 7, 7}, {7, 7, 7}});
  auto* bezier = object_->AddComponent<BezierLine>();
  // With no line assigned, the component takes the LineRenderer on its own object.
  ASSERT_EQ(bezier->liner.get(), line_);
  EXPECT_EQ(line_->GetPosition(0), Vec3(7, 7, 7));  // creating lays nothing out

  bezier->endPoint = {2, 0, 0};  // a plain field write does not remake
  EXPECT_EQ(line_->GetPosition(2), Vec3(7, 7, 7));
  // This remake also picks up the end point written above without one.
  bezier->SetStartPoint({-2, 0, 0});
  EXPECT_EQ(line_->GetPosition(0), Vec3(-2, 0, 0));
  // Halfway between -2 and 2 with zero handles.
  EXPECT_EQ(line_->GetPosition(1), Vec3(0, 0, 0));
  EXPECT_EQ(line_->GetPosition(2), Vec3(2, 0, 0));
  bezier->SetEndDirection({0, 0, 3});
  EXPECT_EQ(bezier->EndDirection(), Vec3(0, 0, 3));
  // The end handle weighs 3/8 at the midpoint, so its 3 in z gives (0, 0, 1.125).
  EXPECT_TRUE(Near(line_->GetPosition(1), Bezier::GetPoint({-2, 0, 0}, {}, {2, 0, 0}, {0, 0, 3}, 0.5f)));
  EXPECT_EQ(line_->positionCount(), 3);
}

TEST_F(BezierLineTest, AnExplicitLineIsKeptAndAMissingOneIsHarmless) {
  platform::Object* other = world().CreateObject("Other");
  auto* bezier = other->AddComponent<BezierLine>();
  EXPECT_FALSE(bezier->liner);
  // The end point is still stored with no line to draw on, and the Remake below uses it.
  bezier->SetEndPoint({1, 1, 1});  // nothing to lay out onto

  line_->SetPositionCount(2);
  // A line on another object can be assigned; as this is a plain field, Remake has to be called
  // afterwards.
  bezier->liner = line_;
  bezier->Remake();
  // With two positions t is 0 and 1, so the second one is the end point itself.
  EXPECT_EQ(line_->GetPosition(1), Vec3(1, 1, 1));
}

}  // namespace
