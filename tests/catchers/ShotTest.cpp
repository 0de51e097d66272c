// Real shots fired through touches: a match that cuts the last root drops what hung from it
// into the jars and earns a pet; a shot that makes only a pair takes a pet away.

#include "CatchersFixture.h"
#include "GameBubble.h"
#include "GameBubbleLayer.h"
#include "ScroeMaoqiu.h"
#include "atlasMapLayer.h"
#include "bottomLayer.h"
#include "engine/anim/Armature.h"

namespace catcherstest {
namespace {

class ShotTest : public CatchersTest {};

TEST_F(ShotTest, CuttingTheLastRootDropsTheClusterIntoTheJars) {
  // Three red roots; a yellow cluster hangs from the right one only. Every shot is red (the
  // only candidate that hangs), and straight up it meets the middle root.
  writeLevel(921, {bubbleAt("r", 0, 4), bubbleAt("r", 0, 5), bubbleAt("r", 0, 6),
                   bubbleAt("y", 1, 6), bubbleAt("y", 2, 7), bubbleAt("y", 3, 7)});
  startLevel(921);
  std::vector<GameBubble*> cluster = {field()->bubbleGrid[1][6], field()->bubbleGrid[2][7],
                                      field()->bubbleGrid[3][7]};
  for (GameBubble* b : cluster) {
    ASSERT_NE(b, nullptr);
    b->retain();
  }
  clearSounds();
  const int before = score();

  shootStraightUp();
  ASSERT_TRUE(tickUntil(
      [&] {
        for (GameBubble* b : cluster)
          if (inWorld(b)) return false;
        return true;
      },
      600))
      << "every bubble of the cluster ends in a jar";
  for (GameBubble* b : cluster) {
    EXPECT_TRUE(b->getIsfall());
    EXPECT_EQ(b->getParent(), nullptr);
    b->release();
  }
  EXPECT_EQ(soundCount("b_drop_green"), 3);
  int sprayed = 0;
  for (int jar = 0; jar < bottomLayer::kJarCount; ++jar)
    sprayed += catchers()->getTube(jar)->getAnimation()->getCurrentMovementId() ==
               bottomLayer::kTubeMovement;
  EXPECT_GE(sprayed, 1);
  EXPECT_GE(score() - before, 3 * 200) << "each catch scores at least a far jar's 200";
  EXPECT_EQ(catchers()->petCount(), 1) << "the match earned a pet";
}

TEST_F(ShotTest, AShotThatMakesOnlyAPairTakesAPetAway) {
  writeLevel(922, {bubbleAt("r", 0, 5)});
  startLevel(922);
  catchers()->tianjiaMaoQiu();
  ASSERT_EQ(catchers()->petCount(), 1);
  clearSounds();

  shootStraightUp();
  ASSERT_TRUE(tickUntil([&] { return catchers()->petCount() == 0; }, 240));
  EXPECT_EQ(field()->bubbleGrid[0][5]->getIsRemoving(), false) << "the pair stays";
}

}  // namespace
}  // namespace catcherstest
