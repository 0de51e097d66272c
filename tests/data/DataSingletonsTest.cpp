/*
 * Checks the teardown that destroys the data singletons together, and the state of objects made
 * after it. The first test brings all ten to life, then takes a snapshot from the callback that
 * destroyDataSingletons runs partway through.
 */
#include <string>
#include <vector>

#include "Classes/DataSingletons.h"
#include "Classes/GameBubbleData.h"
#include "Classes/GlobalData.h"
#include "Classes/HCSVFile.h"
#include "Classes/SoundControl.h"
#include "Classes/UiConfig.h"
#include "Classes/UpData.h"
#include "Classes/UserData.h"
#include "Classes/planeData.h"
#include "Classes/planeMapData.h"
#include "Classes/underDataLayer.h"
#include "DataTestSupport.h"

namespace {

class DataSingletonsTest : public DataTest {};

TEST_F(DataSingletonsTest, DestroysEverySingletonWithTheShapeCacheAfterTheLevelHolder) {
  GlobalData::sharedGlobalData();  // reaches UiConfig, planeMapData, UserData, SoundControl
  planeData::getInstance();
  UpData::SharedUpDate();
  underDataLayer::SharedDownDate();
  GameBubbleData::SharedBubbleDate();
  HCSVFile::sharedCSVFile();
  // Nothing above names SoundControl's accessor, so this confirms that creating GlobalData made
  // it.
  ASSERT_TRUE(SoundControl::hasInstance());

  std::vector<bool> aliveAtShapeCache;
  destroyDataSingletons([&] {
    aliveAtShapeCache = {planeData::hasInstance(),   UpData::hasInstance(),
                         SoundControl::hasInstance(), UserData::hasInstance(),
                         GlobalData::hasInstance(),   underDataLayer::hasInstance(),
                         GameBubbleData::hasInstance(), HCSVFile::hasInstance(),
                         planeMapData::hasInstance(), UiConfig::hasInstance()};
  });
  // Entries follow the order of the snapshot. Only planeData, the first, is already gone when the
  // callback runs; the other nine must still be alive at that point.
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
  // A null callback is accepted, and the singletons are destroyed all the same. The level 9 set
  // above lived only in the old object, so the new one starts at 1.
  destroyDataSingletons(nullptr);
  EXPECT_EQ(UserData::sharedUserData()->currentLevel, 1);
}

}  // namespace
