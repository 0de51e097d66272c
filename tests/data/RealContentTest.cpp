// The game's own text content, read by the same loaders: any log line here is a content fault
// (a missing text member, a number of the wrong type, a cell off the grid...).

#include <string>

#include "Classes/GameBubbleData.h"
#include "Classes/SoundControl.h"
#include "Classes/UiConfig.h"
#include "Classes/UpData.h"
#include "Classes/planeData.h"
#include "Classes/planeMapData.h"
#include "Classes/underDataLayer.h"
#include "DataTestSupport.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace {

// Runs the loaders on the real content instead of the fixture files. The search path is set after
// the base set-up and holds a single folder, so a file missing there cannot be found elsewhere.
class RealContentTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // The build's content folder: the committed text content with the generated sounds.
    engine::FileUtils::instance().setSearchPaths({testsupport::contentDir()});
  }
  // Joins the lines so that a failed check prints the faults themselves and not merely that the
  // list was not empty.
  std::string allLogLines() const {
    std::string all;
    for (const std::string& line : logLines) all += line + "\n";
    return all;
  }
};

TEST_F(RealContentTest, CataloguesConfigurationAndSoundTableLoadCleanly) {
  GameBubbleData::SharedBubbleDate()->initData();
  UpData::SharedUpDate()->initData();
  underDataLayer::SharedDownDate()->initData();
  EXPECT_FALSE(GameBubbleData::SharedBubbleDate()->GetBubbleDate().empty());
  // No load call is made for the map data: asking for the instance has to be enough to fill its
  // list.
  EXPECT_FALSE(planeMapData::ShareLevelMapData()->GetUserLevelData().empty());
  ASSERT_TRUE(UiConfig::getInstance()->InitUiConfig("UI/ui_cfg.json"));
  ASSERT_TRUE(SoundControl::sharedSoundControl() != nullptr);
  EXPECT_FALSE(SoundControl::sharedSoundControl()->getSoundTable().empty());
  EXPECT_TRUE(logLines.empty()) << allLogLines();
}

TEST_F(RealContentTest, EveryCatalogueArmatureFileRegisters) {
  GameBubbleData::SharedBubbleDate()->initData();
  underDataLayer::SharedDownDate()->initData();
  UpData::SharedUpDate()->initData();
  const size_t files = GameBubbleData::armatureFilesToRegister().size();
  // Without this, an empty list would pass the next check as 0 == 0.
  ASSERT_GT(files, 0u);
  EXPECT_EQ(GameBubbleData::registerArmatureFiles(), static_cast<int>(files));
  EXPECT_TRUE(engine::ArmatureRegistry::instance().hasArmature(
      GameBubbleData::SharedBubbleDate()->GetBubbleDate().front().artName));
  EXPECT_TRUE(engine::contentMisses().empty());
  EXPECT_TRUE(logLines.empty()) << allLogLines();
}

TEST_F(RealContentTest, EveryLevelFileLoadsCleanly) {
  // The count stops at the first missing number, so level files after a gap are not visited here.
  const int levels = UiConfig::getInstance()->getMaxConfigLevel("Level/Level_%d.json");
  ASSERT_GT(levels, 0);
  for (int n = 1; n <= levels; ++n) {
    // EXPECT lets the loop go on after a bad level, and the printed number says which one failed.
    EXPECT_TRUE(planeData::getInstance()->InitLveleData(n)) << n;
    EXPECT_FALSE(planeData::getInstance()->bubble.empty()) << n;
  }
  EXPECT_TRUE(logLines.empty()) << allLogLines();
}

}  // namespace
