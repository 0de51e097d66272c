#include "OpJni.h"

#include "GameBubbleLayer.h"
#include "GlobalData.h"
#include "getFreeCoinLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/NativeInterface.h"
#include "engine/services/Log.h"

const char* const OpJni::kActivityClass = "com/vantrelle/MainActivity";
bool OpJni::_isVideoReady = false;
int32_t OpJni::_coinsReward = 0;

namespace {

// Looks the activity's method up and calls it only when it exists; the result, or nothing.
engine::NativeValue callActivity(const char* name, const char* signature,
                                 const engine::NativeArgs& args = {}) {
  engine::NativeInterface& jni = engine::nativeInterface();
  engine::StaticMethod method = jni.findStaticMethod(OpJni::kActivityClass, name, signature);
  if (!method) return std::monostate{};
  return jni.callStatic(method, args);
}

// Tags by which the reward finds the match: its layer in the running scene, the HUD inside it.
constexpr int kMatchLayerTag = 41;
constexpr int kHudTag = 39;
// The coin reward screen goes above every other screen.
constexpr int kCoinRewardZOrder = 10000;

// A "()Z" query: false when the activity lacks the method.
bool askActivity(const char* name) {
  const engine::NativeValue answer = callActivity(name, "()Z");
  const bool* yes = std::get_if<bool>(&answer);
  return yes != nullptr && *yes;
}

}  // namespace

void OpJni::callOnBackPressed() { callActivity("callOnBackPressed", "()V"); }

void OpJni::callToMarket() { callActivity("callToMarket", "()V"); }

void OpJni::callShare() { callActivity("callShare", "()V"); }

void OpJni::hiddenBanner() { callActivity("hiddenBanner", "()V"); }

bool OpJni::callIsVideoReady() {
  _isVideoReady = false;
  _isVideoReady = askActivity("callIsVideoReady");
  return _isVideoReady;
}

void OpJni::callVideoPlay() { callActivity("playVideo", "()V"); }

bool OpJni::GiftAdAvailable() { return askActivity("GiftAdAvailable"); }

void OpJni::giftAd() { callActivity("giftAd", "()V"); }

bool OpJni::isNativeAdsAvailable() { return askActivity("checkNativeAd"); }

void OpJni::gameResultAd(float position, bool show) {
  callActivity("gameResultAd", "(FI)V", {position, int32_t{show ? 1 : 0}});
}

void OpJni::hiddenNativeAd() { callActivity("hiddenNativeAd", "()V"); }

void OpJni::showNativeAdByUp() { callActivity("showNativeAdByUp", "()V"); }

bool OpJni::hasDevAdSwitch() { return askActivity("hasDevAdSwitch"); }

void OpJni::iconClick() { callActivity("clickIcon", "()V"); }

void OpJni::umengStartLevel(int level) {
  callActivity("umengStartLevel", "(I)V", {int32_t{level}});
}

void OpJni::umengFinishLevel(int level) {
  callActivity("umengFinishLevel", "(I)V", {int32_t{level}});
}

void OpJni::umengFialLevel(int level) {
  callActivity("umengFialLevel", "(I)V", {int32_t{level}});
}

void OpJni::onEvent(const std::string& event, const std::string& label, int value) {
  engine::log("onEvent %s %s=%d", event.c_str(), label.c_str(), value);
}

void OpJni::hiddenIcon() {}

void OpJni::toaWakenCoin() {}

namespace {

// Grants the video continue the match's HUD is waiting for.
void grantVideoContinue(engine::Node* hud) {
  if (hud == nullptr) {
    engine::log("coinsReward: the match layer has no HUD; continue not granted");
    return;
  }
  auto* layer = dynamic_cast<GameBubbleLayer*>(hud);
  if (layer == nullptr) {
    engine::log("coinsReward: child 39 of the match layer is not the HUD; continue not granted");
    return;
  }
  layer->ResurrectionlateGame();
}

// Shows the coin reward screen, which shows OpJni::_coinsReward.
void openCoinRewardScreen(engine::Scene* scene) {
  if (scene == nullptr) {
    engine::log("coinsReward: no running scene; reward of %d not shown", OpJni::_coinsReward);
    return;
  }
  scene->addChild(getFreeCoinLayer::create(), kCoinRewardZOrder);
}

}  // namespace

void OpJni::coinsReward(int amount) {
  GlobalData* global = GlobalData::sharedGlobalData();
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  engine::Node* match = scene ? scene->getChildByTag(kMatchLayerTag) : nullptr;
  if (global->getfreeFuhuo()) {
    global->setfreeFuhuo(false);
    if (match != nullptr) {
      grantVideoContinue(match->getChildByTag(kHudTag));
      return;
    }
    // The match that asked for a continue is gone: this video was watched for coins, and the
    // stale request must not swallow its reward.
    engine::log("coinsReward: continue requested by a match that has ended; paying coins");
  }
  _coinsReward = amount;
  // Credited here, once, as the reward arrives: the screen that shows it may never get to its
  // own timers (the scene replaced, the game closed), and a second reward must not read this
  // one's amount.
  getFreeCoinLayer::credit(amount);
  openCoinRewardScreen(scene);
}

extern "C" JNIEXPORT void JNICALL Java_com_vantrelle_MainActivity_coinsReward(JNIEnv* /*env*/,
                                                                               jobject /*caller*/,
                                                                               jint amount) {
  // The activity calls from its own thread; the scene graph belongs to the engine thread.
  const int reward = static_cast<int>(amount);
  engine::Director::instance().runOnEngineThread([reward] { OpJni::coinsReward(reward); });
}
