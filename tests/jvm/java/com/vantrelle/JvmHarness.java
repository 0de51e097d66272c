package com.vantrelle;

import java.util.ArrayList;
import java.util.List;

/**
 * Drives libbubblejar in this Java VM as the activity would: loads it, runs the game headless on
 * an engine thread of its own, plays the welcome screen, the map, level 1 with its guide, the
 * pause dialog, a match to its continue offer and a video continue, then its result dialog;
 * rewards arrive from other Java threads on the map and while matches run. Every call the
 * library made into the activity is checked here, on the Java side.
 *
 * Usage: JvmHarness CONTENT_DIR WORK_DIR java|native. With "native" the game runs on a native
 * thread of the library's own (as on Android) instead of this program's engine thread, so the
 * library attaches it to the VM. Exit status 0 when every check holds.
 */
public final class JvmHarness {
  // Node tags the game gives its screens and buttons.
  static final int WELCOME_PLAY = 19991;
  static final int MAP = 40;
  static final int MAP_LEVEL_1 = 6001;
  static final int MATCH = 41;
  static final int GUIDE = 888999;
  static final int PAUSE_BUTTON = 2061;
  static final int PAUSE_RESUME = 2023;
  static final int CONTINUE_OFFER = 81111;
  static final int OFFER_VIDEO = 3001;
  static final int RESULT = 7777;
  static final int RESULT_MENU = 20001;
  static final int RESULT_REPLAY = 20002;
  static final int RESULT_NEXT = 20003;
  static final int RATE_CLOSE = 56;
  static final int WELCOME_RATE = 19993;
  static final int WELCOME_SHARE = 19995;
  static final int WELCOME_ICON = 199981;
  // The first level whose loss offers a continue; the profile has it open.
  static final int CONTINUE_LEVEL = 4;

  static final String GUIDE_OK = "guid_skip_pic";
  static final int STORM_REWARDS = 1000;

  private final String contentDir;
  private final String workDir;
  private final boolean nativeEngine;
  private final List<String> failures = new ArrayList<>();
  private Thread scenarioThread;

  private JvmHarness(String contentDir, String workDir, boolean nativeEngine) {
    this.contentDir = contentDir;
    this.workDir = workDir;
    this.nativeEngine = nativeEngine;
  }

  public static void main(String[] args) throws Exception {
    if (args.length != 3 || !(args[2].equals("java") || args[2].equals("native"))) {
      System.err.println("usage: JvmHarness CONTENT_DIR WORK_DIR java|native");
      System.exit(2);
    }
    System.loadLibrary("bubblejar");
    JvmHarness harness = new JvmHarness(args[0], args[1], args[2].equals("native"));
    Throwable[] thrown = new Throwable[1];
    Thread engine = new Thread(() -> {
      try {
        harness.play();
      } catch (Throwable t) {
        thrown[0] = t;
      }
    }, "scenario");
    harness.scenarioThread = engine;
    engine.start();
    engine.join();
    if (thrown[0] != null) {
      thrown[0].printStackTrace();
      harness.failures.add("the scenario stopped: " + thrown[0]);
    }
    for (String f : harness.failures) System.out.println("FAILED: " + f);
    System.out.println(harness.failures.isEmpty() ? "JVM bridge: every check held"
                                                  : "JVM bridge: " + harness.failures.size()
                                                        + " check(s) failed");
    System.exit(harness.failures.isEmpty() ? 0 : 1);
  }

  // ---- the scenario ---------------------------------------------------------------------------

  private void play() throws Exception {
    MainActivity.giftAdAvailable = false;  // straight from the map to the match
    boolean started = nativeEngine
        ? HeadlessHost.startOnNativeThread(contentDir, workDir, 720, 1280, 3)
        : HeadlessHost.start(contentDir, workDir, 720, 1280, 3);
    require(started, "the host starts");
    check(HeadlessHost.isEngineThread() != nativeEngine,
          nativeEngine ? "the game runs on a thread of its own" : "this thread runs the game");
    try {
      welcomeAndMap();
      levelOneWithItsGuide();
      int level = CONTINUE_LEVEL;
      int mark = mark();
      tap(RESULT_MENU);
      require(waitFor(MAP, 900), "the result's menu button leads to the map");
      step(30);
      scrollMapTo(level);
      expectCallSince(mark, "hiddenNativeAd()", "the closing result dialog hides its advert");
      rewardOnTheMap();
      lostMatchWithAVideoContinue(level);
      rewardStormDuringAMatch();
    } finally {
      HeadlessHost.stop();
    }
    check(!HeadlessHost.isEngineThread(), "after stop no game runs");
    checkEveryCallOnTheEngineThread();
  }

  private void welcomeAndMap() {
    require(waitFor(WELCOME_PLAY, 600), "the welcome screen shows its play button");
    expectCall("hasDevAdSwitch()", "the welcome screen asks for the promotion icon");
    step(60);
    int mark = mark();
    tap(WELCOME_RATE);
    expectCallSince(mark, "callToMarket()", "the welcome screen's rate button opens the store");
    mark = mark();
    tap(WELCOME_SHARE);
    expectCallSince(mark, "callShare()", "the welcome screen's share button shares");
    mark = mark();
    tap(WELCOME_ICON);
    expectCallSince(mark, "clickIcon()", "the welcome screen's promotion icon is reported");
    mark = mark();
    HeadlessHost.backKey();
    step(10);
    expectCallSince(mark, "callOnBackPressed()", "the back key on the welcome screen leaves");
    tap(WELCOME_PLAY);
    require(waitFor(MAP, 600), "the play button opens the map");
    step(30);
    welcomeAgainWithAThrowingActivity();
    scrollMapTo(1);
  }

  // A Java exception in the activity's answer stays on the native side: the question reads no
  // (no promotion icon) and nothing is left pending for the VM.
  private void welcomeAgainWithAThrowingActivity() {
    MainActivity.throwingMethod = "hasDevAdSwitch";
    int mark = mark();
    HeadlessHost.backKey();
    require(waitFor(WELCOME_PLAY, 600), "the back key on the map leads to the welcome screen");
    step(60);
    MainActivity.throwingMethod = "";
    expectCallSince(mark, "hasDevAdSwitch()", "the new welcome screen asks for the icon");
    check(!visible(WELCOME_ICON), "a question that threw reads no: the promotion icon is hidden");
    tap(WELCOME_PLAY);
    require(waitFor(MAP, 600), "the play button opens the map again");
    step(30);
  }

  // The map opens at the highest open level, with the lower levels above it: a finger drags the
  // list until a level's row is well inside the screen.
  private void scrollMapTo(int level) {
    for (int drag = 0; drag < 10; ++drag) {
      float[] at = HeadlessHost.visibleNodeCentre(MAP_LEVEL_1 - 1 + level);
      if (at != null && at[1] > 250f && at[1] < 1000f) return;
      // Down the screen (y falls) brings the rows above into view.
      boolean above = at == null ? HeadlessHost.visibleNodeCentre(MAP_LEVEL_1 + level) != null
                                 : at[1] >= 1000f;
      float dy = above ? -30f : 30f;
      float y = 640f;
      touch(HeadlessHost.TOUCH_BEGAN, 360f, y);
      step(1);
      for (int move = 0; move < 8; ++move) {
        y += dy;
        touch(HeadlessHost.TOUCH_MOVED, 360f, y);
        step(1);
      }
      touch(HeadlessHost.TOUCH_ENDED, 360f, y);
      step(60);
    }
    require(false, "the map scrolls to level " + level);
  }

  private void rewardOnTheMap() throws InterruptedException {
    step(30);
    int coins = HeadlessHost.storedCoins();
    rewardFromAnotherThread(70);
    step(40);
    check(HeadlessHost.storedCoins() == coins + 70,
          "a reward on the map adds 70 coins (had " + coins + ", now "
              + HeadlessHost.storedCoins() + ")");
    step(300);  // the reward screen goes
  }

  // Level 1 from the map: its guide read, the pause dialog, the match played to its result.
  private void levelOneWithItsGuide() {
    int mark = mark();
    tap(MAP_LEVEL_1);
    require(waitFor(GUIDE, 900), "level 1 starts with its guide");
    expectCallSince(mark, "showNativeAdByUp()", "the loading screen shows its native advert");
    expectCallSince(mark, "umengStartLevel(1)", "the match reports level 1 started");
    closeGuide();
    pauseAndResume();
    mark = mark();
    require(shootUntilOver(60) == RESULT, "level 1 ends in its result dialog");
    step(120);
    expectResultAdvert(mark);
    boolean won = visible(RESULT_NEXT);
    expectCallSince(mark, (won ? "umengFinishLevel(1)" : "umengFialLevel(1)"),
                    "the result of level 1 is reported");
  }

  // A level lost with a continue offer, a video watched for it, and the match played on. A lost
  // match draws between the continue offer and the rating prompt, and the naive aim may win
  // now and then: a prompt is declined and the level played again from the map, so that a
  // change of content elsewhere cannot take the offer away.
  private void lostMatchWithAVideoContinue(int level) throws InterruptedException {
    for (int match = 0; match < 4; ++match) {
      tap(MAP_LEVEL_1 - 1 + level);
      int mark = mark();
      require(waitFor(PAUSE_BUTTON, 900), "level " + level + " starts");
      expectCallSince(mark, "umengStartLevel(" + level + ")", "the match reports its level");
      step(120);
      closeGuide();
      mark = mark();
      int outcome = shootUntilOver(60);
      if (outcome == CONTINUE_OFFER) {
        step(60);
        if (visible(OFFER_VIDEO)) {
          expectCallSince(mark, "callIsVideoReady()", "the continue offer asks for a video");
          continueByVideo(level);
          return;
        }
        require(visible(RATE_CLOSE), "a lost match offers a continue or asks for a rating");
        tap(RATE_CLOSE);
        require(waitFor(RESULT, 300), "a declined rating prompt leads to the result");
      }
      require(visible(RESULT), "level " + level + " ends in its result dialog");
      step(120);
      tap(RESULT_MENU);
      require(waitFor(MAP, 900), "the result's menu button leads to the map");
      step(30);
      scrollMapTo(level);
    }
    require(false, "level " + level + " lost offers a continue within 4 matches");
  }

  private void continueByVideo(int level) throws InterruptedException {
    int coins = HeadlessHost.storedCoins();
    int mark = mark();
    tap(OFFER_VIDEO);
    step(10);
    require(calledSince(mark, "playVideo()"), "the offer's video button starts a video");
    rewardFromAnotherThread(50);
    step(90);
    check(!visible(CONTINUE_OFFER), "the watched video closes the offer");
    check(HeadlessHost.storedCoins() == coins,
          "a video continue pays no coins (had " + coins + ", now "
              + HeadlessHost.storedCoins() + ")");
    check(!visible(RESULT), "the continued match goes on");

    mark = mark();
    int outcome = shootUntilOver(30);
    require(outcome != CONTINUE_OFFER, "one continue offer per match");
    require(outcome == RESULT, "the continued match ends in its result dialog");
    step(120);
    expectCallSince(mark, "umengFialLevel(" + level + ")", "a lost level is reported");
    expectResultAdvert(mark);
  }

  // The pause dialog, opened by its button and then by the back key, closed by "resume".
  private void pauseAndResume() {
    for (boolean byKey : new boolean[] {false, true}) {
      int mark = mark();
      if (byKey) {
        HeadlessHost.backKey();
      } else {
        tap(PAUSE_BUTTON);
      }
      String how = byKey ? "the back key" : "the pause button";
      require(waitFor(PAUSE_RESUME, 120), how + " opens the pause dialog");
      step(60);
      expectCallSince(mark, "checkNativeAd()", "the pause dialog asks for a native advert");
      List<String> adverts = callsSince(mark, "gameResultAd(");
      check(adverts.size() == 1, "the pause dialog places one native advert: " + adverts);
      for (String advert : adverts) checkPlacedAdvert(advert);
      mark = mark();
      tap(PAUSE_RESUME);
      step(60);
      check(!visible(PAUSE_RESUME), "resume closes the pause dialog");
      expectCallSince(mark, "hiddenNativeAd()", "leaving the pause dialog hides the advert");
    }
  }

  private void expectResultAdvert(int mark) {
    List<String> adverts = callsSince(mark, "gameResultAd(");
    check(adverts.size() == 1, "the result dialog places one native advert: " + adverts);
    for (String advert : adverts) checkPlacedAdvert(advert);
  }

  // "gameResultAd(p,1)" with p a fraction of the visible height.
  private void checkPlacedAdvert(String call) {
    String[] args = call.substring("gameResultAd(".length(), call.length() - 1).split(",");
    float position = Float.parseFloat(args[0]);
    check(args[1].equals("1") && position > 0f && position < 1f,
          "a placed native advert has a position inside the screen: " + call);
  }

  // The rewards from a Java thread while a match runs: each amount once in the stored coins.
  private void rewardStormDuringAMatch() throws InterruptedException {
    tap(RESULT_REPLAY);
    require(waitFor(PAUSE_BUTTON, 900), "replay starts the level again");
    step(60);
    int coins = HeadlessHost.storedCoins();
    long expected = 0;
    for (int amount = 1; amount <= STORM_REWARDS; ++amount) expected += amount;
    Thread activity = new Thread(() -> {
      for (int amount = 1; amount <= STORM_REWARDS; ++amount) {
        MainActivity.coinsReward(amount);
        if (amount % 50 == 0) Thread.yield();
      }
    }, "activity rewards");
    activity.start();
    int frames = 0;
    while (activity.isAlive() && frames < 20000) {
      step(1);
      ++frames;
    }
    activity.join();
    step(60);
    long got = (long) HeadlessHost.storedCoins() - coins;
    check(got == expected, STORM_REWARDS + " rewards from another thread while the match ran "
                               + "added " + got + " coins; expected " + expected);
    check(visible(MATCH), "the match is still on after the rewards");
  }

  // Every call came on the engine thread: this program's own, or the library's native one,
  // which the VM then knows as one Java thread.
  private void checkEveryCallOnTheEngineThread() {
    List<MainActivity.Call> calls = MainActivity.calls();
    check(!calls.isEmpty(), "the library called the activity");
    for (MainActivity.Call call : calls) {
      boolean onIt = call.onEngineThread && call.thread == calls.get(0).thread
                     && (nativeEngine ? call.thread != scenarioThread
                                      : call.thread == scenarioThread);
      if (!onIt) {
        check(false, call.text + " came on thread " + call.thread.getName());
        return;
      }
    }
  }

  // ---- playing --------------------------------------------------------------------------------

  // A tutorial guide: its text pages read by tapping where their "OK" picture is drawn, then
  // the pointing finger, which goes with the first shot.
  private void closeGuide() {
    if (!visible(GUIDE)) return;
    for (int page = 0; page < 5; ++page) {
      float[] ok = HeadlessHost.visibleNamedNodeCentre(GUIDE_OK);
      if (ok == null) break;
      tapAt(ok[0], ok[1]);
      step(60);
    }
    shoot(360f);
    require(!visible(GUIDE), "the guide closes after its pages and a shot");
  }

  // A finger down and up above the launcher: a shot towards it; then the shot's flight.
  private void shoot(float x) {
    touch(HeadlessHost.TOUCH_BEGAN, x, 760f);
    step(1);
    touch(HeadlessHost.TOUCH_ENDED, x, 760f);
    step(100);
  }

  // Shoots until a continue offer or the result dialog shows; returns which (0 for neither).
  private int shootUntilOver(int maxShots) {
    float[] aims = {100f, 620f, 360f};
    for (int shot = 0; shot < maxShots; ++shot) {
      if (visible(CONTINUE_OFFER)) return CONTINUE_OFFER;
      if (visible(RESULT)) return RESULT;
      shoot(aims[shot % aims.length]);
    }
    for (int i = 0; i < 600; ++i) {
      if (visible(CONTINUE_OFFER)) return CONTINUE_OFFER;
      if (visible(RESULT)) return RESULT;
      step(1);
    }
    return 0;
  }

  private void rewardFromAnotherThread(int amount) throws InterruptedException {
    Thread activity = new Thread(() -> MainActivity.coinsReward(amount), "activity");
    activity.start();
    activity.join();
  }

  // ---- the host -------------------------------------------------------------------------------

  private void step(int frames) { HeadlessHost.step(frames); }

  private void touch(int phase, float x, float y) { HeadlessHost.touch(phase, x, y); }

  private boolean visible(int tag) { return HeadlessHost.visibleNodeCentre(tag) != null; }

  private boolean waitFor(int tag, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (visible(tag)) return true;
      step(1);
    }
    return visible(tag);
  }

  // A finger down and up where the node is drawn, as a player taps it.
  private void tap(int tag) {
    float[] at = HeadlessHost.visibleNodeCentre(tag);
    require(at != null, "node " + tag + " is on the screen to be tapped");
    tapAt(at[0], at[1]);
    step(30);
  }

  private void tapAt(float x, float y) {
    touch(HeadlessHost.TOUCH_BEGAN, x, y);
    step(1);
    touch(HeadlessHost.TOUCH_ENDED, x, y);
    step(1);
  }

  // ---- the activity's record ------------------------------------------------------------------

  private int mark() { return MainActivity.calls().size(); }

  private List<String> callsSince(int mark, String prefix) {
    List<String> found = new ArrayList<>();
    List<MainActivity.Call> calls = MainActivity.calls();
    for (int i = mark; i < calls.size(); ++i) {
      if (calls.get(i).text.startsWith(prefix)) found.add(calls.get(i).text);
    }
    return found;
  }

  private boolean calledSince(int mark, String call) { return !callsSince(mark, call).isEmpty(); }

  private void expectCallSince(int mark, String call, String what) {
    check(calledSince(mark, call), what + " (" + call + " not called)");
  }

  private void expectCall(String call, String what) { expectCallSince(0, call, what); }

  // ---- checks ---------------------------------------------------------------------------------

  private void check(boolean holds, String what) {
    if (!holds) failures.add(what);
  }

  /** A check the rest of the scenario cannot do without. */
  private void require(boolean holds, String what) {
    if (!holds) throw new IllegalStateException(what + "; on the screen: " + screen());
  }

  // The known tags that are on the screen, to say where a scenario went astray.
  private String screen() {
    int[] tags = {WELCOME_PLAY, MAP, MAP_LEVEL_1, MATCH, GUIDE, PAUSE_BUTTON, PAUSE_RESUME,
                  CONTINUE_OFFER, OFFER_VIDEO, RESULT, RESULT_MENU, RESULT_REPLAY};
    StringBuilder seen = new StringBuilder();
    for (int level = 1; level <= 8; ++level) {
      float[] at = HeadlessHost.visibleNodeCentre(MAP_LEVEL_1 - 1 + level);
      if (at != null) seen.append("level ").append(level).append(" at y ").append(at[1]).append(", ");
    }
    for (int tag : tags) {
      if (visible(tag)) seen.append(seen.length() == 0 ? "" : ", ").append(tag);
    }
    return seen.length() == 0 ? "none of the known tags" : seen.toString();
  }
}
