/*
 * Drives the geometry components the way a running scene does: built from a JSON prefab, cloned
 * from a live object, and ticked by the world's frames. The prefab test follows data from text to
 * fields, then calls Remake and runs one frame to show that the loaded values reach the drawn line
 * and the spline's sections. The clone test checks that a component's reference to a sibling is
 * redirected to the copy. The follower test moves an object along a spline and compares it with
 * the spline's own world query.
 */
#include <gtest/gtest.h>

#include "framework/geometry/bezier_line.h"
#include "framework/geometry/spline.h"
#include "framework/geometry/spline_point.h"
#include "framework/geometry/test_spline.h"
#include "geometry_test_util.h"
#include "platform/render/line_renderer.h"
#include "platform/resources/templates.h"
#include "support/engine_fixture.h"

namespace {

using geometry_test::Near;
using platform::Json;
using platform::LineRenderer;
using platform::Vec3;
using tessaro::BezierLine;
using tessaro::spline::Spline;
using tessaro::spline::SplinePoint;
using tessaro::spline::TestSpline;

class GeometryComponentsTest : public testing_support::EngineTest {};

TEST_F(GeometryComponentsTest, PrefabsNameTheComponentsAndSetTheirFields) {
  const Json prefab = Json::parse(R"({
    "name": "Path",
    "components": [ { "type": "Spline", "auto": false, "parts": 4, "power": 0.3 } ],
    "children": [
      { "name": "A", "components": [ { "type": "SplinePoint", "autoPower": false, "power": 2 } ] },
      { "name": "B", "position": [0, 0, 6], "components": [ { "type": "SplinePoint" } ] },
      { "name": "Line", "components": [
          { "type": "LineRenderer", "positions": [[0, 0, 0], [1, 1, 1], [2, 2, 2]], "loop": true,
            "useWorldSpace": false, "startWidth": 0.5, "endColor": "#FF0000" },
          { "type": "BezierLine", "startPoint": [1, 0, 0], "endPoint": [3, 0, 0] } ] },
      { "name": "Follower", "components": [ { "type": "TestSpline", "distance": 2.5 } ] }
    ]
  })");
  std::vector<std::string> problems;
  platform::Object* path = platform::Templates::Build(world(), prefab, nullptr, problems);
  ASSERT_NE(path, nullptr);
  // The streamed message is evaluated only when the check fails, so front() never runs on an empty
  // vector.
  EXPECT_TRUE(problems.empty()) << problems.front();

  auto* spline = path->GetComponent<Spline>();
  ASSERT_NE(spline, nullptr);
  EXPECT_FALSE(spline->autoMode);
  EXPECT_EQ(spline->parts, 4);
  EXPECT_FLOAT_EQ(spline->power, 0.3f);
  auto* a = path->transform().Find("A")->object().GetComponent<SplinePoint>();
  EXPECT_FALSE(a->autoPower);
  EXPECT_FLOAT_EQ(a->power, 2);

  platform::Object& lineObject = path->transform().Find("Line")->object();
  auto* line = lineObject.GetComponent<LineRenderer>();
  ASSERT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->GetPosition(2), Vec3(2, 2, 2));
  EXPECT_TRUE(line->loop);
  EXPECT_FALSE(line->useWorldSpace);
  EXPECT_FLOAT_EQ(line->startWidth, 0.5f);
  EXPECT_EQ(line->endColor, platform::Color(1, 0, 0, 1));
  auto* bezier = lineObject.GetComponent<BezierLine>();
  EXPECT_EQ(bezier->liner.get(), line);  // found once the whole prefab was built
  EXPECT_EQ(bezier->endPoint, Vec3(3, 0, 0));
  // The prefab gave the line three positions starting at the origin, so finding startPoint at
  // index 0 proves that Remake wrote to this renderer.
  bezier->Remake();
  EXPECT_EQ(line->GetPosition(0), Vec3(1, 0, 0));

  EXPECT_FLOAT_EQ(path->transform().Find("Follower")->object().GetComponent<TestSpline>()->distance, 2.5f);
  // The sections do not exist until a frame has run the spline's start. Points A and B then give
  // one section, and with auto off, parts = 4 means four samples in it.
  Frames(1);
  ASSERT_EQ(spline->sections.size(), 1u);
  EXPECT_EQ(spline->sections[0].points.size(), 4u);
}

TEST_F(GeometryComponentsTest, ACloneDrawsOnItsOwnLine) {
  platform::Object* source = world().CreateObject("Curve");
  // Two positions are reserved and left at their default, so any later change shows which line was
  // written.
  source->AddComponent<LineRenderer>()->SetPositionCount(2);
  auto* bezier = source->AddComponent<BezierLine>();
  bezier->endPoint = {5, 0, 0};

  platform::Object* copy = platform::CloneObject(*source);
  auto* copiedLine = copy->GetComponent<LineRenderer>();
  auto* copiedBezier = copy->GetComponent<BezierLine>();
  ASSERT_NE(copiedBezier, nullptr);
  EXPECT_EQ(copiedBezier->liner.get(), copiedLine);
  copiedBezier->Remake();
  EXPECT_EQ(copiedLine->GetPosition(1), Vec3(5, 0, 0));
  // The source was never remade, so its second position stays at the default. A clone still
  // holding the source's line would have put (5, 0, 0) here.
  EXPECT_EQ(source->GetComponent<LineRenderer>()->GetPosition(1), Vec3());
}

TEST_F(GeometryComponentsTest, TestSplineFollowsItsSplineEveryFrame) {
  geometry_test::SplineBuilder b{world()};
  // A turned root makes local and world results differ, so a follower that used local coordinates
  // would fail the checks below.
  b.root->transform().SetLocalEulerAngles({0, 90, 0});
  b.Point({0, 0, 0});
  b.Point({0, 0, 8}, {0, 90, 0});
  platform::Object* follower = world().CreateObject("Follower");
  // A position well off the curve shows whether the component has moved the object.
  follower->transform().SetLocalPosition({9, 9, 9});
  auto* test = follower->AddComponent<TestSpline>();
  test->distance = 3;
  Frames(1);
  EXPECT_EQ(follower->transform().position(), Vec3(9, 9, 9));  // no spline: left alone

  test->spline = b.spline;
  Frames(1);
  // GetPoint answers in world space, which is what the follower must copy for both position and
  // facing.
  auto p = b.spline->GetPoint(3);
  EXPECT_TRUE(Near(follower->transform().position(), p.position));
  EXPECT_TRUE(Near(follower->transform().forward(), p.forward));
  // Far beyond the curve's end, the follower stops at the last control point and takes its
  // direction.
  test->distance = 100;
  Frames(1);
  EXPECT_TRUE(Near(follower->transform().position(), b.root->transform().GetChild(1)->position()));
  EXPECT_TRUE(Near(follower->transform().forward(), b.root->transform().GetChild(1)->forward()));
}

}  // namespace
