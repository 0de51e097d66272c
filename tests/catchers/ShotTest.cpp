// Real shots fired through touches: a match that cuts the last root drops what hung from it
// into the jars and earns a pet; a shot that makes only a pair takes a pet away.

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "CatchersFixture.h"
#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/ScroeMaoqiu.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/bottomLayer.h"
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
  // Each frame in which bubbles of the cluster are caught scores exactly their jars' points.
  std::vector<float> lastX(cluster.size(), 0.f);
  std::vector<bool> caught(cluster.size(), false);
  int jarPoints = 0;
  for (int frame = 0; frame < 600; ++frame) {
    for (size_t i = 0; i < cluster.size(); ++i)
      if (!caught[i] && inWorld(cluster[i]))
        lastX[i] = cluster[i]->GetBody()->GetPosition().x * 32.f;
    const int scoreBefore = score();
    ticks(1);
    int expected = 0;
    for (size_t i = 0; i < cluster.size(); ++i) {
      if (caught[i] || inWorld(cluster[i])) continue;
      caught[i] = true;
      int nearest = 0;
      for (int jar = 1; jar < bottomLayer::kJarCount; ++jar)
        if (std::fabs(catchers()->jarCentre(jar, false).x - lastX[i]) <
            std::fabs(catchers()->jarCentre(nearest, false).x - lastX[i]))
          nearest = jar;
      expected += bottomLayer::kJars[nearest].score;
      EXPECT_EQ(catchers()->getTube(nearest)->getAnimation()->getCurrentMovementId(),
                bottomLayer::kTubeMovement);
    }
    if (expected > 0) {
      EXPECT_EQ(score() - scoreBefore, expected) << "frame " << frame;
      jarPoints += expected;
    }
    if (std::find(caught.begin(), caught.end(), false) == caught.end()) break;
  }
  for (size_t i = 0; i < cluster.size(); ++i) {
    EXPECT_TRUE(caught[i]) << "every bubble of the cluster ends in a jar";
    EXPECT_TRUE(cluster[i]->getIsfall());
    EXPECT_EQ(cluster[i]->getParent(), nullptr);
    cluster[i]->release();
  }
  EXPECT_EQ(soundCount("b_drop_green"), 3);
  EXPECT_GE(jarPoints, 3 * 200);
  EXPECT_GE(score() - before, jarPoints);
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
  EXPECT_EQ(soundCount("noeliminate"), 1) << "the miss sound";
  EXPECT_EQ(field()->bubbleGrid[0][5]->getIsRemoving(), false) << "the pair stays";
}

}  // namespace
}  // namespace catcherstest
