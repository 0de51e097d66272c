#include "OpJni.h"

#include "engine/core/Director.h"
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

void OpJni::coinsReward(int amount) {
  _coinsReward = amount;
}

extern "C" JNIEXPORT void JNICALL Java_com_vantrelle_MainActivity_coinsReward(JNIEnv* /*env*/,
                                                                               jobject /*caller*/,
                                                                               jint amount) {
  // The activity calls from its own thread; the scene graph belongs to the engine thread.
  const int reward = static_cast<int>(amount);
  engine::Director::instance().runOnEngineThread([reward] { OpJni::coinsReward(reward); });
}
