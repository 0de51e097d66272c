package com.vantrelle;

/**
 * A Java program that ends while the game is still up, without calling stop, as a host's process
 * may end: the library must let the process go (no hang, no crash in its teardown) and the
 * player's store must hold what was committed before the end.
 *
 * Usage: ExitHarness CONTENT_DIR WORK_DIR java|native exit       (prints "coins N", then exits)
 *        ExitHarness CONTENT_DIR WORK_DIR java|native check N    (fails unless the store holds N)
 */
public final class ExitHarness {
  private static final int REWARD = 50;

  private ExitHarness() {}

  public static void main(String[] args) {
    if (args.length < 4 || !(args[2].equals("java") || args[2].equals("native"))
        || !(args[3].equals("exit") || (args[3].equals("check") && args.length == 5))) {
      System.err.println("usage: ExitHarness CONTENT_DIR WORK_DIR java|native exit|check N");
      System.exit(2);
    }
    System.loadLibrary("bubblejar");
    MainActivity.giftAdAvailable = false;
    boolean started = args[2].equals("native")
        ? HeadlessHost.startOnNativeThread(args[0], args[1], 720, 1280, 3)
        : HeadlessHost.start(args[0], args[1], 720, 1280, 3);
    if (!started) {
      System.out.println("FAILED: the host does not start");
      System.exit(1);
    }
    HeadlessHost.step(120);
    if (args[3].equals("check")) {
      int stored = HeadlessHost.storedCoins();
      HeadlessHost.stop();
      boolean kept = stored == Integer.parseInt(args[4]);
      System.out.println(kept ? "the store holds coins " + stored
                              : "FAILED: the store holds coins " + stored + ", not " + args[4]);
      System.exit(kept ? 0 : 1);
    }
    int before = HeadlessHost.storedCoins();
    MainActivity.coinsReward(REWARD);  // from this Java thread, as a video's reward arrives
    HeadlessHost.step(10);
    int after = HeadlessHost.storedCoins();
    if (after != before + REWARD) {
      System.out.println("FAILED: the reward is not stored (" + before + " -> " + after + ")");
      System.exit(1);
    }
    System.out.println("coins " + after);
    System.out.flush();
    System.exit(0);  // the game is still up: no stop()
  }
}
