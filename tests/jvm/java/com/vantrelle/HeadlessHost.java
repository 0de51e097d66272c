package com.vantrelle;

/**
 * The game's library run headless by a Java host: the native methods libbubblejar exports for a
 * host that drives the frames itself. After start, step, stop and the probes belong to the thread
 * that called it (the engine thread); after startOnNativeThread they may come from any one thread
 * at a time. Touches and the back key may come from any thread.
 */
public final class HeadlessHost {
  public static final int TOUCH_BEGAN = 0;
  public static final int TOUCH_MOVED = 1;
  public static final int TOUCH_ENDED = 2;
  public static final int TOUCH_CANCELLED = 3;

  private HeadlessHost() {}

  /** Brings the game up on the calling thread; false when it cannot start. */
  public static native boolean start(String contentDir, String writableDir, int width,
                                     int height, long seed);
  /**
   * Brings the game up on a native thread of the library's own, as SDL runs it on Android; every
   * later call is handed to that thread and waited for. False when it cannot start.
   */
  public static native boolean startOnNativeThread(String contentDir, String writableDir,
                                                   int width, int height, long seed);
  /** Runs frames of 1/60 s. */
  public static native void step(int frames);
  /** A touch of one finger at design coordinates (origin bottom-left). */
  public static native void touch(int phase, float x, float y);
  public static native void backKey();
  public static native void enterBackground();
  public static native void enterForeground();
  public static native void stop();
  /** Whether the calling thread is the engine thread. */
  public static native boolean isEngineThread();
  /** {x, y} of the first visible node with the tag, or null. */
  public static native float[] visibleNodeCentre(int tag);
  /** {x, y} of the first visible node with the name (a layout's widget name), or null. */
  public static native float[] visibleNamedNodeCentre(String name);
  /** The coins the settings store holds. */
  public static native int storedCoins();
}
