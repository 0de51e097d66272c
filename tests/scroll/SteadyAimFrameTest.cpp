// A frame of the aim line and of the scroll's measure allocates nothing once the line is up,
// even over a field with a big gem (whose ring the free-position test and the measure walk).
// This file counts every operator new of the suite's program; only the loops below look.
#include <gtest/gtest.h>

#include "Classes/atlasMapLayer.h"
#include "Classes/shiftLayer.h"
#include "Classes/shootLineContainer.h"
#include "ScrollFixture.h"
#include "support/CountedNew.h"

namespace {

class SteadyAimFrameTest : public scrolltest::ScrollTest {};

TEST_F(SteadyAimFrameTest, TheAimLineAndTheScrollAllocateNothingInASteadyFrame) {
  startField({{"r", 0, 0},         {"y", 0, 1},         {"b", 0, 9},         {"gem", 0, 4, 1, 1},
              {"gem", 0, 5, 1, 1}, {"gem", 1, 3, 1, 1}, {"gem", 1, 4, 0, 1}, {"gem", 1, 5, 1, 1},
              {"gem", 2, 4, 1, 1}, {"gem", 2, 5, 1, 1}});
  ASSERT_TRUE(waitForLauncher());
  ASSERT_TRUE(waitIdle());
  ASSERT_TRUE(waitForRest());
  // Aim at the gem so that the line walks the field up to it.
  press(field()->getPosByRowAndCol(2, 4));
  ASSERT_TRUE(line()->getDrawing());
  ticks(3);

  long before = testsupport::engineThreadAllocations();
  for (int frame = 0; frame < 60; ++frame) scroll()->update(1.f / 60.f);
  EXPECT_EQ(testsupport::engineThreadAllocations() - before, 0) << "scroll";
  before = testsupport::engineThreadAllocations();
  for (int frame = 0; frame < 60; ++frame) line()->upLine();
  EXPECT_EQ(testsupport::engineThreadAllocations() - before, 0) << "aim line";
}

}  // namespace
