#include "AppDelegate.h"

#include "DataSingletons.h"
#include "GlobalData.h"
#include "OpJni.h"
#include "SoundControl.h"
#include "majorScene.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/physics/ShapeCache.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"

AppDelegate::~AppDelegate() {
  // The shape cache lives as long as the process; here it is emptied in its turn.
  destroyDataSingletons([] { engine::ShapeCache::instance().removeAllShapes(); });
}

bool AppDelegate::applicationDidFinishLaunching() {
  engine::Director& director = engine::Director::instance();
  director.setDisplayStats(false);
  director.setAnimationInterval(1.0 / 60.0);
  GlobalData::sharedGlobalData();  // runs the data start-up
  chooseResolution();
  seedVolumesOnFirstLaunch();
  OpJni::toaWakenCoin();
  runFirstScene();
  return true;
}

void AppDelegate::chooseResolution() {
  engine::Director& director = engine::Director::instance();
  engine::View* view = director.getView();
  if (!view) {
    engine::log("AppDelegate: no view installed; resolution left as it is");
    return;
  }
  GlobalData* g = GlobalData::sharedGlobalData();
  engine::Size frame = director.getVisibleSize();
  g->designWidth = frame.width;
  // The ratio is taken in double precision so that a screen of exactly 1.6 (800 x 1280) is
  // not pushed over the bound by float rounding; it keeps the side bars.
  double ratio = frame.width > 0.f ? static_cast<double>(frame.height) / frame.width : 0.0;
  if (ratio > kTallScreenRatio) {
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::FixedWidth);
    g->resolutionPolicy = kPolicyFixedWidth;
  } else {
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                  engine::ResolutionPolicy::FixedHeight);
    g->designWidth = kDesignWidth;
    g->centerContent = true;
    g->resolutionPolicy = kPolicyFixedHeight;
  }
}

void AppDelegate::seedVolumesOnFirstLaunch() {
  engine::SettingsStore& store = engine::SettingsStore::instance();
  if (store.getBoolForKey("FIRST_TIME_VALUE", false)) return;
  store.setFloatForKey("SOUND_VOLUME_PERCENT", 50.f);
  store.setFloatForKey("MUSIC_VOLUME_PERCENT", 50.f);
  store.setBoolForKey("FIRST_TIME_VALUE", true);
  store.flush();
}

void AppDelegate::runFirstScene() {
  // The menu scene loads the catalogues and armatures behind its loading screen.
  engine::Director::instance().runWithScene(majorScene::scene(majorScene::kModeWelcome));
}

void AppDelegate::applicationDidEnterBackground() {
  engine::Director::instance().stopAnimation();
  SoundControl::sharedSoundControl()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
  engine::Director::instance().startAnimation();
  SoundControl::sharedSoundControl()->resumeBackgroundMusic();
}
