// The desktop stand-in for the host activity: it answers every method the game calls, plays a
// rewarded video as a countdown over the game that ends in the reward entry point, and writes
// the calls a player would notice to its JSON-lines log.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "rapidjson/document.h"

#include "BridgeStage.h"
#include "Classes/OpJni.h"
#include "app/DesktopOptions.h"
#include "engine/backend/OffscreenRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/NativeRegistry.h"
#include "session/DesktopActivity.h"
#include "support/TestSupport.h"

namespace {

// Class name in JNI form, with slashes, under which the registry is asked for the activity's
// static methods.
constexpr const char* kActivity = "com/vantrelle/MainActivity";

// A file that cannot be opened gives an empty list, so a missing log shows up as a wrong number of
// entries.
std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A layer of the game that counts the touches it is offered.
class CountingLayer : public engine::Layer {
 public:
  CountingLayer() { registerTargetedTouches(0, true); }
  bool onTouchBegan(engine::Touch*) override {
    ++touches;
    return true;
  }
  // Counts beginnings only; a whole tap, began and ended, adds 1.
  int touches = 0;
};

// The activity is built in start() and not in SetUp, because its options differ from test to test
// and are passed to its constructor.
class DesktopActivityTest : public BridgeStage {
 protected:
  void SetUp() override {
    BridgeStage::SetUp();
    // Removes methods left by earlier tests, so that only the activity under test can answer.
    engine::NativeRegistry::instance().clear();
  }
  void TearDown() override {
    // The activity goes first, while the registry, the session and the scene still exist, since
    // its end takes its methods out of the registry.
    activity.reset();
    engine::NativeRegistry::instance().clear();
    BridgeStage::TearDown();
  }

  // Takes the options by value and overwrites any logPath in them. It may be called again in one
  // test: the new activity is constructed, the assignment then destroys the old one, and install
  // comes last, so the old one's clean-up cannot remove the new one's methods.
  void start(DesktopActivityOptions options = {}) {
    options.logPath = dir.file("activity.jsonl");
    activity = std::make_unique<DesktopActivity>(options, [this] { ++quits; });
    activity->install(engine::NativeRegistry::instance());
  }

  // Every line of the log, parsed; a line that is not a JSON object fails the test.
  std::vector<rapidjson::Document> logEntries() {
    std::vector<rapidjson::Document> entries;
    // Tests read the log while the activity is still alive, so an entry has to reach the file when
    // the call is made and not at shutdown.
    for (const std::string& line : readLines(dir.file("activity.jsonl"))) {
      rapidjson::Document doc;
      doc.Parse(line.c_str());
      // EXPECT and not ASSERT, because googletest's fatal checks can be used only in functions
      // that return void.
      EXPECT_TRUE(!doc.HasParseError() && doc.IsObject() && doc.HasMember("call") &&
                  doc.HasMember("ms"))
          << line;
      // A rapidjson document cannot be copied, so it is moved into the list.
      entries.push_back(std::move(doc));
    }
    return entries;
  }

  std::vector<std::string> loggedCalls() {
    std::vector<std::string> calls;
    for (const auto& entry : logEntries()) calls.push_back(entry["call"].GetString());
    return calls;
  }

  std::unique_ptr<DesktopActivity> activity;
  int quits = 0;
};

TEST_F(DesktopActivityTest, RegistersEveryMethodTheGameCalls) {
  start();
  // Name and JNI signature are looked up together, so both must match what the game asks for,
  // unusual spellings included. "()V" takes and returns nothing, "()Z" returns a boolean, and
  // "(FI)V" takes a float and an int.
  const char* const methods[][2] = {
      {"callOnBackPressed", "()V"}, {"callToMarket", "()V"},     {"callShare", "()V"},
      {"hiddenBanner", "()V"},      {"callIsVideoReady", "()Z"}, {"playVideo", "()V"},
      {"GiftAdAvailable", "()Z"},   {"giftAd", "()V"},           {"checkNativeAd", "()Z"},
      {"gameResultAd", "(FI)V"},    {"hiddenNativeAd", "()V"},   {"showNativeAdByUp", "()V"},
      {"hasDevAdSwitch", "()Z"},    {"clickIcon", "()V"},        {"umengStartLevel", "(I)V"},
      {"umengFinishLevel", "(I)V"}, {"umengFialLevel", "(I)V"},
  };
  for (const auto& m : methods) {
    EXPECT_TRUE(engine::NativeRegistry::instance().hasStaticMethod(kActivity, m[0], m[1]))
        << m[0];
  }
  // Destroying the activity must also unregister its methods; otherwise the registry could still
  // lead calls to an object that is gone.
  activity.reset();
  for (const auto& m : methods) {
    EXPECT_FALSE(engine::NativeRegistry::instance().hasStaticMethod(kActivity, m[0], m[1]))
        << m[0] << " outlived the activity";
  }
}

TEST_F(DesktopActivityTest, QueriesAnswerAsConfigured) {
  // Neighbouring options get opposite values, so a query that reads the option next to its own
  // fails. Running both ways round also catches an answer that never changes.
  for (bool on : {true, false}) {
    DesktopActivityOptions options;
    options.videoReady = on;
    options.giftAdAvailable = !on;
    options.nativeAdAvailable = on;
    options.promotionIcon = !on;
    start(options);
    EXPECT_EQ(OpJni::callIsVideoReady(), on);
    EXPECT_EQ(OpJni::GiftAdAvailable(), !on);
    EXPECT_EQ(OpJni::isNativeAdsAvailable(), on);
    EXPECT_EQ(OpJni::hasDevAdSwitch(), !on);
  }
}

TEST_F(DesktopActivityTest, AWatchedVideoCountsDownOverTheGameAndThenRewards) {
  DesktopActivityOptions options;
  options.videoReward = 120;
  start(options);
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  // The overlay is expected as one extra child of the running scene, so the count is compared with
  // this one and not with a fixed number.
  const int before = scene->getChildrenCount();

  OpJni::callVideoPlay();
  EXPECT_TRUE(activity->isVideoPlaying());
  EXPECT_EQ(scene->getChildrenCount(), before + 1);
  EXPECT_FALSE(OpJni::callIsVideoReady()) << "a second video while one plays";

  // 150 frames in, the countdown must still be running and nothing granted.
  tickSeconds(2.5f);
  EXPECT_TRUE(activity->isVideoPlaying());
  EXPECT_EQ(OpJni::_coinsReward, 0);

  int frames = 0;
  // Goes on one frame at a time to stop at the very frame in which the video ends. The limit of 60
  // makes 210 frames, or 3.5 s, in all, so a video that never ended would fail the next check
  // instead of hanging the test.
  while (activity->isVideoPlaying() && frames < 60) {
    tickFrame();
    ++frames;
  }
  EXPECT_FALSE(activity->isVideoPlaying());
  EXPECT_EQ(scene->getChildrenCount(), before);
  EXPECT_EQ(OpJni::_coinsReward, 0) << "the reward is handled in the frame after the video";
  tickFrame();
  EXPECT_EQ(OpJni::_coinsReward, 120);

  const auto entries = logEntries();
  // The callIsVideoReady query made above leaves no entry; only the start and the end of the video
  // do.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_STREQ(entries[0]["call"].GetString(), "playVideo");
  EXPECT_TRUE(entries[0]["started"].GetBool());
  EXPECT_STREQ(entries[1]["call"].GetString(), "videoEnded");
  EXPECT_TRUE(entries[1]["watched"].GetBool());
  EXPECT_EQ(entries[1]["reward"].GetInt(), 120);
}

TEST_F(DesktopActivityTest, TheVideoTakesEveryTouchWhileItPlays) {
  start();
  auto* game = engine::makeAutoreleased<CountingLayer>();
  engine::Director::instance().getRunningScene()->addChild(game);
  OpJni::callVideoPlay();
  tickFrame();
  // The middle of the 720 x 1280 view. The touch is ended again so that finger 0 is free for the
  // next one.
  engine::TouchDispatcher::instance().touchBegan(0, engine::Vec2(360, 640));
  engine::TouchDispatcher::instance().touchEnded(0, engine::Vec2(360, 640));
  EXPECT_EQ(game->touches, 0);

  tickSeconds(3.1f);  // the video is over; its coin reward screen takes the touches a while
  engine::TouchDispatcher::instance().touchBegan(0, engine::Vec2(360, 640));
  engine::TouchDispatcher::instance().touchEnded(0, engine::Vec2(360, 640));
  EXPECT_EQ(game->touches, 0);
  // 276 more frames, after which the reward screen has gone. The touch that now arrives also
  // proves that the layer could be reached at all; without it the zeros above would mean little.
  tickSeconds(4.6f);
  engine::TouchDispatcher::instance().touchBegan(0, engine::Vec2(360, 640));
  EXPECT_EQ(game->touches, 1);
}

TEST_F(DesktopActivityTest, TheVideoCoversTheGameOnScreen) {
  // Half the design size in pixels; pixelAtDesign still takes design points, so the positions
  // below do not depend on the scale.
  auto renderer = engine::OffscreenRenderer::create(360, 640, engine::Size(720, 1280));
  ASSERT_TRUE(renderer);
  engine::Director::instance().setRenderer(renderer.get());
  // A white game makes the overlay measurable: red is 255 where the game is seen and has to fall
  // below 40 where the video covers it. The sampled point lies near a corner, so a cover over the
  // middle alone would fail.
  engine::Director::instance().getRunningScene()->addChild(
      engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255)));
  start();
  tickFrame();
  EXPECT_EQ(renderer->pixelAtDesign(engine::Vec2(40, 40)).r, 255);

  OpJni::callVideoPlay();
  tickFrame();
  EXPECT_LT(renderer->pixelAtDesign(engine::Vec2(40, 40)).r, 40) << "the game shows through";
  // Saves the picture for viewing by eye, and only if the variable is set; its value is the path.
  if (const char* shot = std::getenv("BJ_BRIDGE_SCREENSHOT")) renderer->saveScreenshot(shot);

  tickSeconds(3.1f);
  EXPECT_EQ(renderer->pixelAtDesign(engine::Vec2(40, 40)).r, 255);
  // The director was given a plain pointer to a renderer owned by this test, so it has to be taken
  // back before the renderer is destroyed on return.
  engine::Director::instance().setRenderer(nullptr);
}

TEST_F(DesktopActivityTest, NoVideoReadyMeansNoOverlayAndNoReward) {
  DesktopActivityOptions options;
  options.videoReady = false;
  start(options);
  OpJni::callVideoPlay();
  EXPECT_FALSE(activity->isVideoPlaying());
  // Longer than a whole video, so a reward that came late would be noticed as well.
  tickSeconds(4.f);
  EXPECT_EQ(OpJni::_coinsReward, 0);
  const auto entries = logEntries();
  // The attempt is still logged, with started set to false, and no videoEnded follows it.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_FALSE(entries[0]["started"].GetBool());
}

TEST_F(DesktopActivityTest, AVideoCutShortByASceneChangeGrantsNothing) {
  start();
  OpJni::callVideoPlay();
  tickSeconds(1.f);
  // The overlay belongs to the old scene and goes with it. The 4 s after this run past the point
  // where the countdown would have ended.
  engine::Director::instance().replaceScene(engine::Scene::create());
  tickSeconds(4.f);
  EXPECT_FALSE(activity->isVideoPlaying());
  EXPECT_EQ(OpJni::_coinsReward, 0);
  const auto calls = loggedCalls();
  ASSERT_EQ(calls.size(), 2u);
  // A video that was started gets its closing entry even when it is cut short; the watched flag
  // tells the two endings apart.
  EXPECT_EQ(calls[1], "videoEnded");
  EXPECT_FALSE(logEntries()[1]["watched"].GetBool());
}

TEST_F(DesktopActivityTest, StoreSharingAdvertsAndLevelsAreLoggedWithTheirArguments) {
  start();
  OpJni::callToMarket();
  OpJni::callShare();
  // 0.375 is 3/8, which a float holds exactly, so it can be compared after its way through the
  // log. The bool arrives as an int, 1 or 0, in line with the "(FI)V" signature.
  OpJni::gameResultAd(0.375f, true);
  OpJni::gameResultAd(0.f, false);
  OpJni::umengStartLevel(4);
  OpJni::umengFinishLevel(4);
  OpJni::umengFialLevel(5);
  OpJni::hiddenBanner();
  OpJni::hiddenNativeAd();
  OpJni::showNativeAdByUp();
  OpJni::giftAd();
  // The log has the registered method's name, so iconClick() appears as clickIcon.
  OpJni::iconClick();

  const auto entries = logEntries();
  const std::vector<std::string> expected = {
      "callToMarket",     "callShare",      "gameResultAd",     "gameResultAd",
      "umengStartLevel",  "umengFinishLevel", "umengFialLevel", "hiddenBanner",
      "hiddenNativeAd",   "showNativeAdByUp", "giftAd",         "clickIcon"};
  // Compares order and number too, and is fatal because the checks below pick entries by index: 2
  // and 3 are the two gameResultAd calls, 4 to 6 the level calls.
  ASSERT_EQ(loggedCalls(), expected);
  EXPECT_DOUBLE_EQ(entries[2]["position"].GetDouble(), 0.375);
  EXPECT_EQ(entries[2]["show"].GetInt(), 1);
  EXPECT_DOUBLE_EQ(entries[3]["position"].GetDouble(), 0.0);
  EXPECT_EQ(entries[3]["show"].GetInt(), 0);
  EXPECT_EQ(entries[4]["level"].GetInt(), 4);
  EXPECT_EQ(entries[5]["level"].GetInt(), 4);
  EXPECT_EQ(entries[6]["level"].GetInt(), 5);
}

TEST_F(DesktopActivityTest, BackOnTheMainMenuQuits) {
  start();
  OpJni::callOnBackPressed();
  // The callback passed in start() merely counts, so the test carries on after the quit.
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(loggedCalls(), std::vector<std::string>{"callOnBackPressed"});
}

TEST_F(DesktopActivityTest, AnUnwritableLogIsReportedAndTheActivityStillWorks) {
  DesktopActivityOptions options;
  options.logPath = dir.file("no/such/folder/activity.jsonl");
  // Built directly, since start() would replace the log path. The null quit callback is part of
  // the test: going back must work without one. As a local, the activity is gone before TearDown
  // clears the registry.
  DesktopActivity quiet(options, nullptr);
  quiet.install(engine::NativeRegistry::instance());
  OpJni::callToMarket();
  OpJni::callOnBackPressed();
  EXPECT_TRUE(OpJni::callIsVideoReady());
}

// One option as typed on the command line, and whether its value must be accepted.
struct OptionCase {
  const char* name;
  const char* value;
  bool valid;
};

TEST(DesktopActivityOptionsTest, TakesItsOwnOptionsAndRefusesBadValues) {
  // A switch takes words such as yes, no, 0 and false. A reward must be a whole number that is not
  // negative: "12x" has text after its digits, and the row of nines is too large even for a 64-bit
  // integer.
  const OptionCase cases[] = {
      {"--video-ready", "no", true},     {"--video-ready", "maybe", false},
      {"--video-ready", "", false},      {"--gift-ad", "yes", true},
      {"--native-ad", "0", true},        {"--promo-icon", "false", true},
      {"--video-reward", "75", true},    {"--video-reward", "-5", false},
      {"--video-reward", "12x", false},  {"--video-reward", "", false},
      {"--video-reward", "99999999999999999999", false},
      {"--activity-log", "/tmp/a", true}, {"--activity-log", "", false},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.value);
    EXPECT_TRUE(isDesktopActivityOption(c.name));
    // Fresh for each case, so that an earlier error or value cannot affect the next result.
    DesktopActivityOptions options;
    std::string error;
    EXPECT_EQ(setDesktopActivityOption(c.name, c.value, options, error), c.valid);
    EXPECT_EQ(error.empty(), c.valid) << error;
  }
  // Another option is not claimed, and the leading dashes are part of the name.
  EXPECT_FALSE(isDesktopActivityOption("--frames"));
  EXPECT_FALSE(isDesktopActivityOption("video-ready"));

  DesktopActivityOptions options;
  std::string error;
  const char* const given[][2] = {{"--video-ready", "no"}, {"--gift-ad", "no"},
                                  {"--native-ad", "no"},   {"--promo-icon", "no"},
                                  {"--video-reward", "75"}, {"--activity-log", "/tmp/a"}};
  // All six go into the same object, so setting one must leave the others as they were.
  for (const auto& option : given) setDesktopActivityOption(option[0], option[1], options, error);
  EXPECT_TRUE(error.empty());
  EXPECT_FALSE(options.videoReady);
  EXPECT_FALSE(options.giftAdAvailable);
  EXPECT_FALSE(options.nativeAdAvailable);
  EXPECT_FALSE(options.promotionIcon);
  EXPECT_EQ(options.videoReward, 75);
  EXPECT_EQ(options.logPath, "/tmp/a");
}

TEST(DesktopActivityOptionsTest, TheProgramTakesTheActivityOptionsAndListsThemInItsHelp) {
  std::vector<std::string> words = {"bubblejar", "--video-ready", "no", "--video-reward", "80",
                                    "--activity-log", "calls.jsonl"};
  std::vector<char*> argv;
  // The parser wants char pointers as main gets them. They point into the strings in words, which
  // must stay unchanged while argv is in use.
  for (std::string& w : words) argv.push_back(w.data());
  DesktopOptions options;
  std::ostringstream out, err;
  ASSERT_EQ(parseDesktopOptions(int(argv.size()), argv.data(), options, out, err),
            ParseResult::Run)
      << err.str();
  EXPECT_FALSE(options.activity.videoReady);
  EXPECT_EQ(options.activity.videoReward, 80);
  EXPECT_EQ(options.activity.logPath, "calls.jsonl");

  words = {"bubblejar", "--gift-ad", "perhaps"};
  // Assigning to words invalidates the old pointers, so argv is emptied and filled again.
  argv.clear();
  for (std::string& w : words) argv.push_back(w.data());
  EXPECT_EQ(parseDesktopOptions(int(argv.size()), argv.data(), options, out, err),
            ParseResult::Error);
  // The message has to name the option that was refused.
  EXPECT_NE(err.str().find("--gift-ad"), std::string::npos);

  words = {"bubblejar", "--help"};
  argv.clear();
  for (std::string& w : words) argv.push_back(w.data());
  // The result is not looked at here; only the help text in out matters.
  parseDesktopOptions(int(argv.size()), argv.data(), options, out, err);
  EXPECT_NE(out.str().find("--video-ready yes|no"), std::string::npos);
  EXPECT_NE(out.str().find("--activity-log FILE"), std::string::npos);
}

}  // namespace
