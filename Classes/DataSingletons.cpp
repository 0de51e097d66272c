/*
 * Releases the game's shared data objects in one fixed sequence, giving the caller one hook right
 * after the first.
 */
#include "DataSingletons.h"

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

void destroyDataSingletons(const std::function<void()>& emptyShapeCache) {
  planeData::destroyInstance();
  // Calling an empty std::function throws, so a caller with no cache to empty may pass none.
  if (emptyShapeCache) emptyShapeCache();
  UpData::destroyInstance();
  SoundControl::destroyInstance();
  UserData::destroyInstance();
  GlobalData::destroyInstance();
  underDataLayer::destroyInstance();
  GameBubbleData::destroyInstance();
  HCSVFile::destroyInstance();
  planeMapData::destroyInstance();
  UiConfig::destroyInstance();
}
