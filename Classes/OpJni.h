#pragma once
// The game's only door to the host activity "com/vantrelle/MainActivity": static operations
// that look the activity's static methods up by name and signature and call them. When the
// activity lacks a method the call is skipped and a boolean query answers false.
//
// Everything here runs on the engine thread; the activity's reward call-back is the one entry
// from elsewhere, and it hands its work to the engine thread (see OpJni.cpp).

#include <cstdint>
#include <string>

#include "engine/platform/NativeTypes.h"

class OpJni {
 public:
  /// The activity's class path, as the native interface expects it.
  static const char* const kActivityClass;

  /// Back key on the main menu; the activity decides how to leave.
  static void callOnBackPressed();
  /// Opens the game's store page.
  static void callToMarket();
  static void callShare();
  static void hiddenBanner();
  /// Whether a rewarded video can be shown now; also kept in _isVideoReady (false when the
  /// activity cannot answer).
  static bool callIsVideoReady();
  /// Starts a rewarded video; its completion comes back through the reward entry point.
  static void callVideoPlay();
  static bool GiftAdAvailable();
  static void giftAd();
  static bool isNativeAdsAvailable();
  /// Places the native advert at `position` (fraction of the visible height) when `show`;
  /// otherwise tells the activity that none is placed (pass position 0).
  static void gameResultAd(float position, bool show);
  static void hiddenNativeAd();
  static void showNativeAdByUp();
  /// Whether the promotion icon is shown.
  static bool hasDevAdSwitch();
  static void iconClick();
  static void umengStartLevel(int level);
  static void umengFinishLevel(int level);
  static void umengFialLevel(int level);

  /// Analytics event; reaches no activity method (written to the engine log only).
  static void onEvent(const std::string& event, const std::string& label, int value);
  /// Does nothing.
  static void hiddenIcon();
  /// Does nothing.
  static void toaWakenCoin();

  /// A rewarded video was watched: grants the pending video continue of a showing match, or
  /// opens the coin reward screen for `amount`. Engine thread only (the exported entry point
  /// below posts it there).
  static void coinsReward(int amount);

  /// The last answer of callIsVideoReady.
  static bool _isVideoReady;
  /// The amount of the last reward that was not a continue.
  static int32_t _coinsReward;
};

/// Called by the activity (from any thread) when a rewarded video has been watched to the
/// end; OpJni::coinsReward(amount) runs on the engine thread at the start of the next frame.
extern "C" JNIEXPORT void JNICALL Java_com_vantrelle_MainActivity_coinsReward(JNIEnv* env,
                                                                               jobject caller,
                                                                               jint amount);
