// The finale of a won level and the bonus throws of the shots left.
#include <gtest/gtest.h>

#include <set>

#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/ShiftLogic.h"
#include "Classes/atlasMapLayer.h"
#include "RulesFixture.h"

namespace {

using rulestest::RulesTest;

// Steps the finale one frame at a time, so throws, landings and the level's end can be compared by
// frame number.
TEST_F(RulesTest, AWonLevelThrowsTheShotsLeftAndEndsAfterTheLastHasLanded) {
  play(817);
  addCatcher();
  hud()->ball_number = 5;
  takePlayed("");
  rules()->completiong();
  EXPECT_EQ(takePlayed("sound/complete.mp3"), 1);
  EXPECT_TRUE(field()->levelDone);
  EXPECT_TRUE(rules()->isLevelComplete());
  EXPECT_EQ(field()->shotBubble, nullptr);

  std::vector<int> throwFrames;
  std::vector<GameBubble*> thrown;
  int lastLanded = -1;
  int endedAt = -1;
  int shots = hud()->getLaveBubbleNum();
  // The 900-frame cap turns a finale that never ends into a failed check on endedAt instead of a
  // hang.
  for (int frame = 0; frame < 900 && endedAt < 0; ++frame) {
    ticks(1);
    // A drop in the shots-left count marks a throw, so five shots should give five entries.
    if (hud()->getLaveBubbleNum() != shots) {
      shots = hud()->getLaveBubbleNum();
      throwFrames.push_back(frame);
    }
    for (engine::Node* child : field()->getChildren()) {
      auto* b = dynamic_cast<GameBubble*>(child);
      if (b && b->getIsfall() && std::find(thrown.begin(), thrown.end(), b) == thrown.end()) {
        // A caught bubble leaves its parent, so this reference keeps the pointer valid for the
        // checks until the release below.
        b->retain();
        thrown.push_back(b);
      }
    }
    for (GameBubble* b : thrown)
      if (!b->getParent() && b->getIsRemoving()) lastLanded = std::max(lastLanded, frame);
    if (countLogged("GameOverUpdate 22") > 0) endedAt = frame;
  }
  ASSERT_EQ(throwFrames.size(), 5u);
  EXPECT_GE(takePlayed("sound/bonus.mp3"), 1);  // repeats closer than the sound table allows merge
  EXPECT_EQ(hud()->getLaveBubbleNum(), 0);
  EXPECT_EQ(thrown.size(), 5u);
  // At 60 frames a second 0.2 s is 12 frames, so a throw at frame 20 puts the next at 31 to 33.
  for (size_t i = 1; i < throwFrames.size(); ++i)
    EXPECT_NEAR(throwFrames[i] - throwFrames[i - 1], 12, 1) << i;  // 0.2 s apart
  ASSERT_GE(endedAt, 0);
  for (GameBubble* b : thrown) {
    EXPECT_EQ(b->getParent(), nullptr);  // every one was caught
    b->release();
  }
  EXPECT_GE(endedAt, lastLanded);
  // Half a second more would show the ending being logged twice.
  ticks(30);
  EXPECT_EQ(countLogged("GameOverUpdate 22"), 1);
}

TEST_F(RulesTest, TheFinaleWaitsForAShotStillInFlight) {
  play(817);
  GameBubble* shot = fireStraightUp();
  ticks(1);
  rules()->completiong();
  EXPECT_FALSE(rules()->isLevelComplete());
  // Ending the level marks the flying shot for removal at once, but completion is only reported
  // some frames later.
  EXPECT_TRUE(shot->getIsWaitRemove() || shot->getIsRemoveBack());
  ticks(35);
  EXPECT_TRUE(rules()->isLevelComplete());
}

}  // namespace
