// The game's own content against the names the entity asks for: every catalogue bubble shows,
// hangs and pops, launcher kinds play their launcher movements, and the black hole, cloud, star
// tile and booster specials play theirs. Any content look-up that finds nothing fails the test.
#include <set>
#include <string>

#include "Classes/GameBubbleData.h"
#include "Classes/GameBubbleDown.h"
#include "Classes/UpData.h"
#include "Classes/planeData.h"
#include "Classes/underDataLayer.h"
#include "EntityFixture.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/base/Ref.h"

namespace {

// Replaces the two hooks that SetUp() calls, so the same world and playfield run on the game's own
// content. The check for missed look-ups in TearDown() then applies to everything these tests
// play.
class RealContentBubbleTest : public EntityTest {
 protected:
  std::vector<std::string> searchPaths() const override { return {testsupport::contentDir()}; }
  void registerArmatures() override {
    // The list comes from the bubble catalogue, which SetUp() loads before it calls this hook.
    for (const std::string& path : GameBubbleData::armatureFilesToRegister())
      ASSERT_TRUE(engine::ArmatureRegistry::instance().addArmatureFile(path)) << path;
    for (const char* booster : {"fireball", "zhadan", "caiqiu"}) {
      // Folder and file share the booster's name, as in "Skill/fireball/fireball.ExportJson".
      const std::string path = std::string("Skill/") + booster + "/" + booster + ".ExportJson";
      ASSERT_TRUE(engine::ArmatureRegistry::instance().addArmatureFile(path)) << path;
    }
  }
  /// Runs the bubble's animated removal to its end.
  void popToTheEnd(GameBubble* b) {
    // Holds the bubble past its detachment; both the wait and the failure message still read from
    // it.
    engine::RefPtr<GameBubble> watch(b);
    b->removeBubble();
    EXPECT_GE(framesUntil([&] { return b->getParent() == nullptr; }), 0) << b->bubbleData.key;
  }
};

TEST_F(RealContentBubbleTest, EveryCatalogueBubbleHangsShowsAndPops) {
  const auto rows = GameBubbleData::SharedBubbleDate()->GetBubbleDate();
  ASSERT_FALSE(rows.empty());
  for (const BUBBLE_DATA& row : rows) {
    // Rows with body kind "1" are tried in each of their variants: with armatureVariants = 3, C
    // runs through 1, 2 and 3. Other rows run once with C = 1.
    const int colours = row.bodyKind == "1" ? row.armatureVariants : 1;
    for (int c = 1; c <= colours; ++c) {
      SCOPED_TRACE(row.key + " colour " + std::to_string(c));
      LEVELDATA entry;
      entry.key = row.key;
      entry.x = 2;
      entry.y = 4;
      entry.C = c;
      GameBubble* b = fieldBubble(entry);
      ASSERT_NE(b->display, nullptr);
      ASSERT_NE(b->GetBody(), nullptr);
      // Frees the cell before the pop, because the next bubble goes into the same one.
      field->bubbleGrid[2][4] = nullptr;
      popToTheEnd(b);
    }
  }
}

TEST_F(RealContentBubbleTest, LauncherKindsOfEveryLevelPlayTheirLauncherMovements) {
  std::set<std::string> keys;
  // Loads levels from 1 upwards until one fails to load. The set keeps a kind that several levels
  // offer from being played more than once.
  for (int level = 1; planeData::getInstance()->InitLveleData(level); ++level)
    for (const ObjChance& c : planeData::getInstance()->ObjChance) keys.insert(c.Key);
  ASSERT_FALSE(keys.empty());
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    GameBubble* b = launcherBubble(key, 2);
    b->playArmature("Add");
    // Gives the movement 40 frames, two thirds of a second, before the next one replaces it.
    frames(40);
    b->playRound();
    b->playArmature("Static");
    b->playMoving();
    frames(5);
    b->removeBubble2();
  }
}

TEST_F(RealContentBubbleTest, BlackHoleCloudStarTileAndBoostersPlayTheirMovements) {
  GameBubble* hole = fieldBubble("hole", RowCol{0, 0});
  while (hole->reduceLife()) frames(40);
  // The loop above ends when reduceLife() returns false, and one life is still left at that point.
  EXPECT_EQ(hole->getLefe(), 1);

  LEVELDATA clouded;
  // Keys are taken from the loaded tables, not written out, so the test follows the content; each
  // table needs at least one row.
  clouded.key = GameBubbleData::SharedBubbleDate()->GetBubbleDate().back().key;
  clouded.x = 0;
  clouded.y = 2;
  clouded.C = 1;
  clouded.F = UpData::SharedUpDate()->GetUpDate().front().key;
  GameBubble* b = fieldBubble(clouded);
  ASSERT_NE(b->cloud, nullptr);
  b->removeYunduo();

  DOWNDATA star;
  star.key = underDataLayer::SharedDownDate()->GetDownDate().front().key;
  GameBubbleDown* tile = GameBubbleDown::create(star, field);
  ASSERT_NE(tile->display, nullptr);
  field->addChild(tile);
  tile->playHit();
  frames(40);

  // The three changes share one signature, so they can be listed as member pointers and applied in
  // turn to a new launcher bubble.
  for (auto change : {&GameBubble::changeToHuoQiu, &GameBubble::changeToZhaDan,
                      &GameBubble::changeToCaiQiu}) {
    GameBubble* shot = launcherBubble("r", 1);
    (shot->*change)();
    engine::RefPtr<GameBubble> watch(shot);
    // The flag set by the change decides which removal matches the bubble.
    if (shot->getIsHuoQiu()) shot->removeHuoQiu();
    if (shot->getIsZhaDan()) shot->removeZhaDan();
    if (shot->getIsCaiQiu()) shot->removeCaiQiu();
    // A result of -1 means that the bubble was still in the tree after 600 frames.
    EXPECT_GE(framesUntil([&] { return shot->getParent() == nullptr; }), 0);
  }
}

}  // namespace
