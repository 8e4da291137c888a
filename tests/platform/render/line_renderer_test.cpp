/*
 * Checks how a line renderer keeps its list of points and reads its fields from content. The
 * fixture puts one renderer in a fresh world for each test, and the tests resize, write and read
 * its points, then look at what is left and what was logged. Bad indices, negative counts and
 * wrongly typed content must leave usable values behind.
 */
#include "platform/render/line_renderer.h"

#include <gtest/gtest.h>

#include "platform/records/record.h"
#include "platform/scene/object.h"
#include "support/engine_fixture.h"

namespace {

using platform::LineRenderer;
using platform::Vec3;

class LineRendererTest : public testing_support::EngineTest {
 protected:
  // The world owns the component; this is a plain pointer, set while the fixture is being
  // constructed, so the world must exist by then.
  LineRenderer* line_ = world().CreateObject("Line")->AddComponent<LineRenderer>();
};

TEST_F(LineRendererTest, CountGrowsWithZerosAndCutsFromTheEnd) {
  EXPECT_EQ(line_->positionCount(), 0);
  line_->SetPositions(std::vector<Vec3>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  ASSERT_EQ(line_->positionCount(), 3);
  line_->SetPositionCount(5);
  EXPECT_EQ(line_->GetPosition(2), Vec3(3, 0, 0));
  EXPECT_EQ(line_->GetPosition(4), Vec3());
  line_->SetPositionCount(2);
  EXPECT_EQ(line_->positions(), (std::vector<Vec3>{{1, 0, 0}, {2, 0, 0}}));
  // A negative count is taken as zero and empties the line.
  line_->SetPositionCount(-3);
  EXPECT_EQ(line_->positionCount(), 0);
}

TEST_F(LineRendererTest, PositionsOutsideTheCountAreLoggedAndIgnored) {
  line_->SetPositionCount(2);
  // With two points, index 2 is the first one outside. This write, the one at -1 and the read at 7
  // log one message each, making the 3 counted below.
  line_->SetPosition(2, {1, 1, 1});
  line_->SetPosition(-1, {1, 1, 1});
  EXPECT_EQ(line_->GetPosition(7), Vec3());
  EXPECT_EQ(line_->positionCount(), 2);
  EXPECT_EQ(log_.Count("[LineRenderer] "), 3);
  line_->SetPosition(1, {1, 1, 1});
  EXPECT_EQ(line_->GetPosition(1), Vec3(1, 1, 1));
}

TEST_F(LineRendererTest, ContentWithAWrongMemberKeepsThatDefault) {
  platform::RecordIssues issues;
  line_->Load(platform::Json::parse(R"({"positions": [[0, 1, 2]], "loop": "yes", "endWidth": 0.25})"));
  EXPECT_EQ(line_->positionCount(), 1);
  EXPECT_FALSE(line_->loop);
  EXPECT_FLOAT_EQ(line_->endWidth, 0.25f);
  // The starting width is left at 1, so the middle is (1 + 0.25) / 2 = 0.625.
  EXPECT_FLOAT_EQ(line_->WidthAt(0.5f), 0.625f);
  // The collector is not passed to Load; it gathers problems reported while it is in scope, so it
  // must be declared before the call. The text given for loop is the one problem here.
  EXPECT_EQ(issues.issues().size(), 1u);
}

}  // namespace
