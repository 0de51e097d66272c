// The pause and result dialogs on a real match.

#include "Classes/GameBubbleLayer.h"
#include "Classes/GamePauseLayer.h"
#include "Classes/GlobalData.h"
#include "Classes/ResultGameLayer.h"
#include "Classes/SoundControl.h"
#include "DialogFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"

namespace dialogtest {
namespace {

// The tests drive the pause dialog by touches and read the outcome from posted messages, platform
// calls and sound counts kept by the fixture.
class PauseTest : public DialogTest {
 protected:
  // Opens the dialog as a player would, with the back key during a match. The result is null when
  // the HUD holds no dialog of this type. The entry animation has not run yet on return, so a test
  // that wants its taps to count first ticks a second.
  GamePauseLayer* openPause() {
    startMatch();
    hud()->keyBackClicked();
    return dynamic_cast<GamePauseLayer*>(hud()->pauseDialog);
  }
  // Looks the widget up afresh through the HUD's current dialog, so it is for use while the dialog
  // is open: resuming sets pauseDialog to null.
  engine::Widget* w(const char* name) { return widgetIn(hud()->pauseDialog, name); }
  // Drags the slider's thumb to `percent` of its width and lets go.
  void dragSlider(engine::Slider* s, float percent) {
    // `percent` is a fraction from 0 to 1, while getPercent() reports whole percents: on a slider
    // 200 points wide, 0.3f gives x = 60. The point is turned into world space because it is in
    // the slider's own coordinates.
    const engine::Size size = s->getContentSize();
    const engine::Vec2 p = s->convertToWorldSpace(engine::Vec2(size.width * percent, size.height / 2));
    tap(p);
  }
};

TEST_F(PauseTest, ButtonsAreDeadDuringTheEntryAndAfterTheFirstPress) {
  GamePauseLayer* pause = openPause();
  ASSERT_NE(pause, nullptr);
  // No time has passed since the dialog opened, so this press falls into the entry animation and
  // must neither post nor close anything.
  tapWidget(w("btn_resume"));
  EXPECT_EQ(posted("pause_continue_msg"), 0);
  EXPECT_EQ(hud()->pauseDialog, pause);

  tickSeconds(1.f);  // the entry animation is over
  tapWidget(w("btn_resume"));
  tapWidget(w("btn_menu"));  // busy: ignored while the exit plays
  EXPECT_EQ(posted("pause_menu_msg"), 0);
  // Resume is checked only after the exit has had its second to play: by then the message is out
  // once and the HUD has let go of the dialog.
  tickSeconds(1.f);
  EXPECT_EQ(posted("pause_continue_msg"), 1);
  EXPECT_EQ(hud()->pauseDialog, nullptr);
  // Going on with the match must not be reported as a failed level, unlike the replay below.
  EXPECT_EQ(calls("umengFialLevel"), 0);
}

TEST_F(PauseTest, ReplayReportsTheLevelAsFailedAndPostsAtOnce) {
  openPause();
  tickSeconds(1.f);
  tapWidget(w("btn_restart"));
  // There is no tick between the tap and this check, so the message has to be posted within the
  // tap itself and not after an exit animation.
  EXPECT_EQ(posted("pause_replay_msg"), 1);
  EXPECT_EQ(calls("umengFialLevel"), 1);
  EXPECT_GE(calls("hiddenNativeAd"), 1);
}

TEST_F(PauseTest, SlidersSnapAtHalfAndSwitchTheSwappedSwitches) {
  openPause();
  tickSeconds(1.f);
  SoundControl* sound = SoundControl::sharedSoundControl();
  auto* music = dynamic_cast<engine::Slider*>(w("Slider_music"));
  auto* effects = dynamic_cast<engine::Slider*>(w("Slider_sound"));
  ASSERT_TRUE(music && effects);
  EXPECT_EQ(music->getPercent(), 80);

  dragSlider(music, 0.3f);
  EXPECT_EQ(music->getPercent(), 20);
  EXPECT_FALSE(sound->GetIsSoundOn());  // the "sound" switch gates the music
  EXPECT_TRUE(sound->GetIsMusicOn());

  // Earlier touches may have clicked already, so the test compares with a count taken just before
  // the drag.
  const int clicks = soundCount("btn");
  dragSlider(music, 0.51f);
  EXPECT_EQ(music->getPercent(), 80);
  EXPECT_TRUE(sound->GetIsSoundOn());
  EXPECT_EQ(soundCount("btn"), clicks + 1);

  dragSlider(effects, 0.2f);
  EXPECT_EQ(effects->getPercent(), 20);
  EXPECT_FALSE(sound->GetIsMusicOn());  // the "music" switch gates the effects
  const int silent = soundCount("btn");
  dragSlider(music, 0.2f);  // a switch with the effects off clicks silently
  EXPECT_EQ(soundCount("btn"), silent);
}

TEST_F(PauseTest, WithoutANativeAdvertThePanelIsCentred) {
  openPause();
  EXPECT_FALSE(lastAdShown);
  EXPECT_EQ(lastAdPosition, 0.f);
}

class ResultTest : public DialogTest {
 protected:
  // The outcome goes into the shared GlobalData before gotoWinlayer() opens the dialog, since what
  // the dialog shows and reports depends on it. Returns null when no result dialog is found under
  // its tag.
  ResultGameLayer* openResult(bool won, int score, int stars) {
    startMatch();
    GlobalData* g = GlobalData::sharedGlobalData();
    g->setGameWin(won);
    g->setCurrentGainScoreandStar(score, stars);
    hud()->gotoWinlayer();
    return dynamic_cast<ResultGameLayer*>(dialog(ResultGameLayer::kTag));
  }
  // Counts the direct children whose name begins with the burst prefix; rfind with position 0 can
  // match only at the start, so a number after the prefix does not matter.
  int bursts(ResultGameLayer* r) {
    int n = 0;
    for (engine::Node* c : r->getChildren())
      n += c->getName().rfind(ResultGameLayer::kStarBurstName, 0) == 0 ? 1 : 0;
    return n;
  }
};

TEST_F(ResultTest, TwoStarsShowTwoStarsAndTwoBurstsOnTime) {
  ResultGameLayer* r = openResult(true, 1234, 2);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(widgetIn(r, "win_1star")->isVisible());
  EXPECT_TRUE(widgetIn(r, "win_2star")->isVisible());
  EXPECT_FALSE(widgetIn(r, "win_3star")->isVisible());
  EXPECT_EQ(calls("umengFinishLevel"), 1);
  EXPECT_EQ(GlobalData::sharedGlobalData()->getGameResut(), 1);

  // Each burst is pinned between two samples: the first starts after 0.15 s and by 0.25 s, the
  // second after 0.65 s and by 0.75 s. The sample at 2.0 s shows that no third one follows for two
  // stars.
  const struct {
    float at;
    int bursts;
  } timeline[] = {{0.15f, 0}, {0.25f, 1}, {0.65f, 1}, {0.75f, 2}, {2.0f, 2}};
  float now = 0.f;
  for (const auto& step : timeline) {
    // The table holds times since the dialog opened, so only the difference is ticked, for example
    // 0.65 - 0.25 = 0.4 s for the third row.
    tickSeconds(step.at - now);
    now = step.at;
    EXPECT_EQ(bursts(r), step.bursts) << "at " << step.at << " s";
  }
  EXPECT_EQ(soundCount("star1"), 1);
  EXPECT_EQ(soundCount("star2"), 1);
  EXPECT_EQ(soundCount("star3"), 0);
}

TEST_F(ResultTest, MusicIsSilentUntilTheFirstTouchAndNextPostsAfterTheExit) {
  ResultGameLayer* r = openResult(true, 500, 1);
  SoundControl* sound = SoundControl::sharedSoundControl();
  // Silenced, while the player's switch stays on.
  EXPECT_TRUE(sound->isBackgroundMusicHeld());
  // Waiting alone must not bring the music back; the hold lasts until a touch.
  tickSeconds(2.f);
  EXPECT_TRUE(sound->isBackgroundMusicHeld());
  EXPECT_TRUE(sound->GetIsSoundOn());
  EXPECT_EQ(soundCount("win"), 1);
  // This first touch does two things: it releases the music and starts the exit, which makes the
  // next tap on the menu button count for nothing.
  tapWidget(widgetIn(r, "btn_next"));
  EXPECT_FALSE(sound->isBackgroundMusicHeld());
  EXPECT_TRUE(sound->GetIsSoundOn());
  tapWidget(widgetIn(r, "btn_menu"));  // busy
  tickSeconds(1.f);
  EXPECT_EQ(posted("result_next_msg"), 1);
  EXPECT_EQ(posted("result_menu_msg"), 0);
}

TEST_F(ResultTest, LossShowsTheLosePanelAndReplayPosts) {
  ResultGameLayer* r = openResult(false, 80, 0);
  ASSERT_NE(r, nullptr);
  // The losing dialog has no star widgets at all, so the lookup gives null rather than a hidden
  // widget.
  EXPECT_EQ(widgetIn(r, "win_1star"), nullptr);
  EXPECT_EQ(calls("umengFialLevel"), 1);
  tickSeconds(1.f);
  EXPECT_EQ(soundCount("lose"), 1);
  tapWidget(widgetIn(r, "btn_restart"));
  tickSeconds(1.f);
  EXPECT_EQ(posted("result_replay_msg"), 1);
}

TEST_F(ResultTest, WithANativeAdvertThePlatformGetsTheButtonHeight) {
  // Set before the dialog opens, because the advert's place is read right after opening, without a
  // tick.
  nativeAd = true;
  openResult(true, 10, 1);
  EXPECT_TRUE(lastAdShown);
  // Win panel at 640, its button panel 250 below, the button half its height lower.
  EXPECT_GT(lastAdPosition, 0.2f);
  // The bound is the height of the button panel as a fraction of the design height, 390 / 1280 or
  // about 0.305; the button's lower edge must lie below it.
  EXPECT_LT(lastAdPosition, (640.f - 250.f) / 1280.f);
}

}  // namespace
}  // namespace dialogtest
