package com.vantrelle;

import java.util.ArrayList;
import java.util.List;

/**
 * The activity as the game's library sees it, for a Java VM on the desktop: every static method
 * the library looks up, under its exact name and signature, recording each call with its
 * arguments and the thread it came on. The yes/no questions answer what the test sets.
 */
public final class MainActivity {
  /** One call of the library into the activity. */
  public static final class Call {
    public final String text;
    public final Thread thread;
    /** The call came on the game's engine thread, as the library asked it there. */
    public final boolean onEngineThread;

    Call(String text, Thread thread, boolean onEngineThread) {
      this.text = text;
      this.thread = thread;
      this.onEngineThread = onEngineThread;
    }
  }

  public static volatile boolean videoReady = true;
  public static volatile boolean giftAdAvailable = true;
  public static volatile boolean nativeAdAvailable = true;
  public static volatile boolean devAdSwitch = true;
  /** The name of a method that throws instead of answering ("" for none). */
  public static volatile String throwingMethod = "";

  private static final List<Call> calls = new ArrayList<>();

  private MainActivity() {}

  /** The activity's way back in: a rewarded video was watched to the end. */
  public static native void coinsReward(int amount);

  public static synchronized List<Call> calls() {
    return new ArrayList<>(calls);
  }

  private static void record(String text) {
    synchronized (MainActivity.class) {
      calls.add(new Call(text, Thread.currentThread(), HeadlessHost.isEngineThread()));
    }
    if (text.startsWith(throwingMethod + "(") && !throwingMethod.isEmpty()) {
      throw new IllegalStateException(throwingMethod + " failed, as the test asked");
    }
  }

  public static void callOnBackPressed() { record("callOnBackPressed()"); }
  public static void callToMarket() { record("callToMarket()"); }
  public static void callShare() { record("callShare()"); }
  public static void hiddenBanner() { record("hiddenBanner()"); }

  public static boolean callIsVideoReady() {
    record("callIsVideoReady()");
    return videoReady;
  }

  public static void playVideo() { record("playVideo()"); }

  public static boolean GiftAdAvailable() {
    record("GiftAdAvailable()");
    return giftAdAvailable;
  }

  public static void giftAd() { record("giftAd()"); }

  public static boolean checkNativeAd() {
    record("checkNativeAd()");
    return nativeAdAvailable;
  }

  public static void gameResultAd(float position, int show) {
    record("gameResultAd(" + position + "," + show + ")");
  }

  public static void hiddenNativeAd() { record("hiddenNativeAd()"); }
  public static void showNativeAdByUp() { record("showNativeAdByUp()"); }

  public static boolean hasDevAdSwitch() {
    record("hasDevAdSwitch()");
    return devAdSwitch;
  }

  public static void clickIcon() { record("clickIcon()"); }
  public static void umengStartLevel(int level) { record("umengStartLevel(" + level + ")"); }
  public static void umengFinishLevel(int level) { record("umengFinishLevel(" + level + ")"); }
  public static void umengFialLevel(int level) { record("umengFialLevel(" + level + ")"); }
}
