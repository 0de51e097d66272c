// What loses its hold on the top row falls; kinds that cannot fall go where they hang; the end
// of the shots waits until the field has settled.
#include <gtest/gtest.h>

#include "Classes/ContactListener.h"
#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/ScroeMaoqiu.h"
#include "Classes/ShiftLogic.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/bottomLayer.h"
#include "RulesFixture.h"

namespace {

using rulestest::RulesTest;

TEST_F(RulesTest, CuttingTheLastRootsMakesTheHangingClusterFall) {
  play(804);
  GameBubble* hanging[] = {at(1, 3), at(2, 3), at(2, 2)};
  for (GameBubble* b : hanging) b->retain();
  GameBubble* shot = fireStraightUp();
  ASSERT_TRUE(waitGone(shot));
  EXPECT_EQ(waitingRemovals().size(), 3u);  // the shot and the two reds of row 0
  EXPECT_EQ(bubblesOnGrid(), 0);
  EXPECT_TRUE(field()->fieldBubbles.empty());
  for (GameBubble* b : hanging) {
    EXPECT_TRUE(b->getIsfall());
    EXPECT_FALSE(b->getIsWaitRemove());
    ASSERT_NE(b->GetBody(), nullptr);
    EXPECT_EQ(b->GetBody()->GetFixtureList()->GetFilterData().categoryBits,
              GameBubble::kCategoryFalling);
  }
  // They drop under gravity.
  const float y = hanging[0]->GetBody()->GetPosition().y;
  ticks(20);
  EXPECT_LT(hanging[0]->GetBody()->GetPosition().y, y);
  for (GameBubble* b : hanging) b->release();
}

TEST_F(RulesTest, TheFallenClusterIsCaughtByTheJarsWhichScoreIt) {
  play(804);
  GameBubble* hanging[] = {at(1, 3), at(2, 3), at(2, 2)};
  for (GameBubble* b : hanging) b->retain();
  const int before = hud()->score;
  GameBubble* shot = fireStraightUp();
  ASSERT_TRUE(waitGone(shot));
  ASSERT_GE(tickUntil(
                [&] {
                  for (GameBubble* b : hanging)
                    if (b->getParent()) return false;
                  return true;
                },
                900),
            0);
  // Each jar gives at least 200; the pops and any pet bounce come on top.
  EXPECT_GE(hud()->score - before, 3 * 200);
  for (GameBubble* b : hanging) {
    EXPECT_EQ(b->GetBody(), nullptr);
    b->release();
  }
}

TEST_F(RulesTest, AtMostOnePetBounceScoresPerFrame) {
  play(804);
  GameBubble* first = at(1, 3);
  GameBubble* second = at(2, 3);
  first->retain();
  second->retain();
  GameBubble* shot = fireStraightUp();
  ASSERT_TRUE(waitGone(shot));
  ASSERT_TRUE(first->getIsfall() && second->getIsfall());
  ASSERT_EQ(field()->getBottomLayer()->petCount(), 1);  // the match earned one
  ScroeMaoqiu* pet = nullptr;
  for (int slot = 0; slot < bottomLayer::kPetSlots && !pet; ++slot)
    pet = field()->getBottomLayer()->getMaoQiu(slot);
  b2Fixture* petFixture = pet->getBody()->GetFixtureList();
  // Two falling bubbles against pets in the same step, in either order of the fixtures.
  contacts()->petContacts.push_back(Contact{first->GetBody()->GetFixtureList(), petFixture});
  contacts()->petContacts.push_back(Contact{petFixture, second->GetBody()->GetFixtureList()});
  const int before = hud()->score;
  rules()->MaoQiuBalldispose();
  EXPECT_TRUE(contacts()->petContacts.empty());
  EXPECT_EQ(first->getNum(), 1);
  EXPECT_EQ(second->getNum(), 0);
  EXPECT_EQ(hud()->score - before, 10);  // a level-1 pet, first bounce, small combo
  first->release();
  second->release();
}

struct InPlaceCase {
  int level;
  const char* key;
};

class InPlaceTest : public RulesTest, public ::testing::WithParamInterface<InPlaceCase> {};

TEST_P(InPlaceTest, ACutOffSpecialIsRemovedWhereItHangsWhileTheOrdinaryOnesFall) {
  play(GetParam().level);
  GameBubble* special = at(2, 2);
  GameBubble* ordinary = at(2, 3);
  ASSERT_NE(special, nullptr);
  ASSERT_EQ(special->bubbleData.key, GetParam().key);
  special->retain();
  ordinary->retain();
  GameBubble* shot = fireStraightUp();
  ASSERT_TRUE(waitGone(shot));
  EXPECT_EQ(bubblesOnGrid(), 0);
  EXPECT_FALSE(special->getIsfall());
  EXPECT_TRUE(special->getIsWaitRemove() || special->getIsRemoveBack());
  EXPECT_TRUE(ordinary->getIsfall());
  special->release();
  ordinary->release();
}

INSTANTIATE_TEST_SUITE_P(Kinds, InPlaceTest,
                         ::testing::Values(InPlaceCase{805, "rock"}, InPlaceCase{806, "hole"},
                                           InPlaceCase{807, "air"}, InPlaceCase{808, "gem"}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST_F(RulesTest, TheEndOfTheShotsWaitsForFallingBubblesAndRemovalAnimations) {
  play(804);  // one shot in the budget
  addCatcher();
  GameBubble* shot = fireStraightUp();
  ASSERT_EQ(hud()->getLaveBubbleNum(), 0);
  ASSERT_TRUE(waitGone(shot));
  // Until the last falling bubble is caught and the last removal has played, no end.
  int settledAt = -1;
  int endedAt = -1;
  for (int frame = 0; frame < 900 && endedAt < 0; ++frame) {
    ticks(1);
    bool removalRuns = false;
    for (engine::Node* child : field()->fieldLayer->getChildren())
      removalRuns = removalRuns || child->getTag() == GameBubble::kRemovingTag ||
                    (dynamic_cast<GameBubble*>(child) &&
                     static_cast<GameBubble*>(child)->getIsWaitRemove());
    const bool busy = anyBubbleBusy() || removalRuns;
    if (busy) settledAt = -1;
    else if (settledAt < 0) settledAt = frame;
    if (countLogged("GameOverUpdate11") > 0) {
      endedAt = frame;
      EXPECT_FALSE(busy);
    }
  }
  ASSERT_GE(endedAt, 0);
  ASSERT_GE(settledAt, 0);
  // The watch looks every 0.5 s: it ends within one look of the field settling.
  EXPECT_LE(endedAt - settledAt, 31);
  ticks(60);
  EXPECT_EQ(countLogged("GameOverUpdate11"), 1);
}

}  // namespace

namespace {

using rulestest::RulesTest;

TEST_F(RulesTest, FallenBubblesThatComeToRestOutsideTheJarsAreTakenAway) {
  play(804);
  GameBubble* hanging[] = {at(1, 3), at(2, 3), at(2, 2)};
  for (GameBubble* b : hanging) b->retain();
  GameBubble* shot = fireStraightUp();
  ASSERT_TRUE(waitGone(shot));
  // Now a shelf well above the jars, sloping down to the left wall: the cluster lands on it and
  // rolls into the corner, where it stays, spinning, as bubbles do by a wall or on a rim.
  b2BodyDef def;
  def.position.Set(230.f / 32.f, 500.f / 32.f);
  def.angle = 0.15f;
  b2Body* shelf = field()->getWorld()->CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(240.f / 32.f, 5.f / 32.f);
  shelf->CreateFixture(&box, 0.f);

  const int before = hud()->score;
  ASSERT_GE(tickUntil(
                [&] {
                  for (GameBubble* b : hanging)
                    if (b->getParent()) return false;
                  return true;
                },
                900),
            0)
      << "a bubble resting on the shelf kept the field busy";
  for (GameBubble* b : hanging) {
    EXPECT_EQ(b->GetBody(), nullptr);
    b->release();
  }
  // Taken away unscored: only pops of the shot's own group may have added points since.
  EXPECT_LT(hud()->score - before, 200);
  EXPECT_FALSE(anyBubbleBusy());
}

}  // namespace

/// The fall list as a plain breadth-first walk from the holding bubbles of row 0 finds it: the
/// cells not reached, in scan order (every holding bubble when row 0 holds none).
std::vector<RowCol> plainFallList(atlasMapLayer* f) {
  auto holding = [](const GameBubble* b) {
    return b && !b->getIsWaitRemove() && !b->getIsRemoving();
  };
  std::vector<RowCol> reached;
  std::vector<std::vector<bool>> seen(atlasMapLayer::kRows,
                                      std::vector<bool>(atlasMapLayer::kCols, false));
  for (int col = 0; col < atlasMapLayer::kCols; ++col)
    if (holding(f->bubbleGrid[0][col])) {
      reached.push_back(RowCol{0, col});
      seen[0][col] = true;
    }
  std::vector<RowCol> fall;
  for (size_t i = 0; i < reached.size(); ++i) {
    std::vector<RowCol> around;
    atlasMapLayer::GetAround(reached[i].row, reached[i].col, around);
    for (const RowCol& n : around)
      if (!seen[n.row][n.col] && holding(f->bubbleGrid[n.row][n.col])) {
        seen[n.row][n.col] = true;
        reached.push_back(n);
      }
  }
  for (int row = 0; row < atlasMapLayer::kRows; ++row)
    for (int col = 0; col < atlasMapLayer::kCols - row % 2; ++col) {
      GameBubble* b = f->bubbleGrid[row][col];
      const bool falls = reached.empty() ? holding(b) : (b && !seen[row][col]);
      if (falls) fall.push_back(RowCol{row, col});
    }
  return fall;
}

struct RandomFieldCase {
  double filled;   // share of the cells that hold a bubble
  double waiting;  // share of those whose removal is scheduled (they hold nothing up)
  int rows;        // rows 0 .. rows-1 may be filled
  bool emptyTop;   // row 0 left empty: everything that holds falls
};

TEST_F(RulesTest, TheFallCheckFindsWhatAPlainWalkFromTheTopRowFinds) {
  play(804);
  atlasMapLayer* f = field();
  GameBubble* holds = at(1, 3);
  GameBubble* waits = at(2, 3);
  GameBubble* saved[atlasMapLayer::kRows][atlasMapLayer::kCols];
  constexpr int kCells = atlasMapLayer::kRows * atlasMapLayer::kCols;
  std::copy(&f->bubbleGrid[0][0], &f->bubbleGrid[0][0] + kCells, &saved[0][0]);
  waits->setIsWaitRemove(true);
  const RandomFieldCase cases[] = {
      {0.3, 0.0, 200, false}, {0.6, 0.1, 200, false}, {0.85, 0.05, 200, false},
      {0.97, 0.2, 200, false}, {1.0, 0.0, 200, false}, {0.7, 0.1, 12, false},
      {0.9, 0.0, 200, true},
  };
  unsigned seed = 7;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 8) & 0xFFFF) / 65536.0;
  };
  for (const RandomFieldCase& c : cases) {
    for (int round = 0; round < 4; ++round) {
      for (int row = 0; row < atlasMapLayer::kRows; ++row)
        for (int col = 0; col < atlasMapLayer::kCols; ++col) {
          GameBubble* b = nullptr;
          if (atlasMapLayer::IsValidPos(row, col) && row < c.rows && !(c.emptyTop && row == 0) &&
              next() < c.filled)
            b = next() < c.waiting ? waits : holds;
          f->bubbleGrid[row][col] = b;
        }
      const std::vector<RowCol> expected = plainFallList(f);
      const std::vector<RowCol> found = rules()->checkFallBubble();
      ASSERT_EQ(found.size(), expected.size()) << "filled " << c.filled << " round " << round;
      for (size_t i = 0; i < found.size(); ++i) {
        ASSERT_EQ(found[i].row, expected[i].row);
        ASSERT_EQ(found[i].col, expected[i].col);
      }
    }
  }
  waits->setIsWaitRemove(false);
  std::copy(&saved[0][0], &saved[0][0] + kCells, &f->bubbleGrid[0][0]);
}
