#include <string>
#include <vector>

#include "DataSingletons.h"
#include "DataTestSupport.h"
#include "GameBubbleData.h"
#include "GlobalData.h"
#include "HCSVFile.h"
#include "SoundControl.h"
#include "UiConfig.h"
#include "UpData.h"
#include "UserData.h"
#include "planeData.h"
#include "planeMapData.h"
#include "underDataLayer.h"

namespace {

class DataSingletonsTest : public DataTest {};

TEST_F(DataSingletonsTest, DestroysEverySingletonWithTheShapeCacheAfterTheLevelHolder) {
  GlobalData::sharedGlobalData();  // reaches UiConfig, planeMapData, UserData, SoundControl
  planeData::getInstance();
  UpData::SharedUpDate();
  underDataLayer::SharedDownDate();
  GameBubbleData::SharedBubbleDate();
  HCSVFile::sharedCSVFile();
  ASSERT_TRUE(SoundControl::hasInstance());

  std::vector<bool> aliveAtShapeCache;
  destroyDataSingletons([&] {
    aliveAtShapeCache = {planeData::hasInstance(),   UpData::hasInstance(),
                         SoundControl::hasInstance(), UserData::hasInstance(),
                         GlobalData::hasInstance(),   underDataLayer::hasInstance(),
                         GameBubbleData::hasInstance(), HCSVFile::hasInstance(),
                         planeMapData::hasInstance(), UiConfig::hasInstance()};
  });
  EXPECT_EQ(aliveAtShapeCache,
            (std::vector<bool>{false, true, true, true, true, true, true, true, true, true}));
  EXPECT_FALSE(planeData::hasInstance() || UpData::hasInstance() || SoundControl::hasInstance() ||
               UserData::hasInstance() || GlobalData::hasInstance() ||
               underDataLayer::hasInstance() || GameBubbleData::hasInstance() ||
               HCSVFile::hasInstance() || planeMapData::hasInstance() ||
               UiConfig::hasInstance());
}

TEST_F(DataSingletonsTest, AccessorsMakeFreshObjectsAfterwards) {
  UserData::sharedUserData()->currentLevel = 9;
  destroyDataSingletons(nullptr);
  EXPECT_EQ(UserData::sharedUserData()->currentLevel, 1);
}

}  // namespace
