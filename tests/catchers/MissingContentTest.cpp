// Jars and pets whose armatures are missing from the content still play by the rules: catches
// score, pets come and go, and the misses are reported.

#include "CatchersFixture.h"
#include "Classes/GameBubbleData.h"
#include "Classes/ScroeMaoqiu.h"
#include "Classes/bottomLayer.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/services/Log.h"

namespace catcherstest {
namespace {

class MissingContentTest : public CatchersTest {
 protected:
  void SetUp() override {
    CatchersTest::SetUp();
    // Only the bubbles' own armatures: no tube, no pets.
    engine::ArmatureRegistry::instance().removeAll();
    GameBubbleData::registerArmatureFiles();
    engine::ArmatureRegistry::instance().addArmatureFile("lightball/lightball.ExportJson");
    writeLevel(931, {bubbleAt("r", 0, 0)});
    startLevel(931);
  }
  void TearDown() override {
    EXPECT_NE(contentMisses().find("armature tube"), std::string::npos);
    engine::clearContentMisses();
    CatchersTest::TearDown();
  }
};

TEST_F(MissingContentTest, AJarWithoutItsTubeStillScoresBelowItsCentre) {
  EXPECT_EQ(catchers()->getTube(2), nullptr);
  const int before = score();
  catchers()->playTubeBall(50001);
  EXPECT_EQ(score() - before, 1000);
  EXPECT_EQ(soundCount("b_drop_green"), 1);
}

TEST_F(MissingContentTest, APetWithoutItsArmatureComesAndGoes) {
  bottomLayer* pets = catchers();
  pets->tianjiaMaoQiu();
  ASSERT_EQ(pets->petCount(), 1);
  ScroeMaoqiu* pet = nullptr;
  for (int slot = 0; slot < bottomLayer::kPetSlots && !pet; ++slot) pet = pets->getMaoQiu(slot);
  EXPECT_EQ(pet->getArmature(), nullptr);
  EXPECT_NE(pet->getBody(), nullptr) << "it still stands in the way of falling bubbles";
  pet->LevelUp();
  EXPECT_EQ(pet->getlevel(), 2);
  pet->retain();
  pets->shanchuMaoQiu();
  EXPECT_EQ(pets->petCount(), 0);
  ticks(2);
  EXPECT_EQ(pet->getParent(), nullptr) << "with no goodbye to play it leaves at once";
  pet->release();
  EXPECT_NE(contentMisses().find("armature maoqiu_lan"), std::string::npos);
}

}  // namespace
}  // namespace catcherstest
