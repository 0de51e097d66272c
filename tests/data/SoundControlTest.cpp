/*
 * Plays sounds through SoundControl into a recording audio engine and checks which file a name
 * leads to, when a play is held back or queued, and what the two switches do. IsMusicOn governs
 * the effects and IsSoundOn governs the background music, in the control as in the saved user
 * data. Time moves when a test changes nowMs or calls frame(), so nothing waits for real. Tests
 * that need a special table or stored switch prepare it before their first sound() call, which is
 * when the control picks it up.
 */
#include <string>
#include <utility>
#include <vector>

#include "Classes/SoundControl.h"
#include "Classes/UserData.h"
#include "DataTestSupport.h"
#include "engine/services/Clock.h"
#include "engine/services/Log.h"
#include "support/RecordingAudio.h"

namespace {

class SoundControlTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    useFixtureContent();
  }
  // Tests reach the control through here because each call attaches the recorder; a control
  // without it would not write into audio.
  SoundControl* sound() {
    SoundControl* s = SoundControl::sharedSoundControl();
    s->setAudioEngine(&audio);
    return s;
  }
  /// One frame of 1/60 s: the clock moves on and the match scene runs the pump.
  void frame() {
    frames += 1;
    // Computed from the frame total so that rounding does not build up: frames 1, 2 and 3 land at
    // 16, 33 and 50 ms, while adding 16 each time would reach 48. It overwrites nowMs, so a time
    // step made by hand is lost at the next frame.
    nowMs = startMs + frames * 1000 / 60;
    sound()->upPlayEffect();
  }
  int effectCount(const std::string& path) const {
    int n = 0;
    for (const auto& e : audio.effects) n += e.path == path;
    return n;
  }

  testsupport::RecordingAudio audio;
  // Read once while the fixture is constructed, before SetUp runs; frame() counts from this
  // moment.
  int64_t startMs = nowMs;
  int64_t frames = 0;
};

TEST_F(SoundControlTest, LoadsTheTableAndPreloadsEverythingButTheMusic) {
  SoundControl* s = sound();
  ASSERT_EQ(s->getSoundTable().size(), 6u);
  EXPECT_EQ(s->getSoundTable()[1].timepiece, 500);
  EXPECT_EQ(s->getSoundTable()[0].lastPlay, 1);
  EXPECT_FALSE(s->getSoundTable()[5].open);  // "open": 1 is not the literal true
  EXPECT_EQ(s->getMusicName(), "bgm");
  ASSERT_TRUE(s->InitSoundParam());
  // Five of the six entries appear, without the music. The closed "wallhit" and "switch" are among
  // them, so an entry that is not open is still preloaded.
  EXPECT_EQ(audio.preloads, (std::vector<std::string>{"sound/btn.mp3", "sound/shoot.mp3",
                                                       "sound/eliminate.mp3", "sound/wallhit.mp3",
                                                       "sound/switch.mp3"}));
}

TEST_F(SoundControlTest, AMalformedTableChangesNothing) {
  SoundControl* s = sound();
  // The text breaks off inside the list. The reload has to fail without emptying the table, which
  // keeps its 6 entries.
  writeContent("sound/sound.json", "{\"soundUrl\": [");
  clearLog();
  EXPECT_FALSE(s->InitSoundParam());
  EXPECT_EQ(s->getSoundTable().size(), 6u);
  EXPECT_EQ(countLogged("sound/sound.json"), 1);
}

TEST_F(SoundControlTest, NamesResolveToOpenEntriesOrToTheSecondEntry) {
  SoundControl* s = sound();
  EXPECT_EQ(s->useNameFindPath("shoot", 0)->path, "sound/shoot.mp3");
  EXPECT_EQ(s->useNameFindPath("wallhit", 0)->path, "sound/btn.mp3");  // closed
  EXPECT_EQ(s->useNameFindPath("switch", 0)->path, "sound/btn.mp3");   // "open": 1
  EXPECT_EQ(s->useNameFindPath("nope", 0)->path, "sound/btn.mp3");
  // The look-up also writes its second argument into the entry it returns, as the time of the last
  // play.
  EXPECT_EQ(s->useNameFindPath("shoot", 4321)->lastPlay, 4321);
}

TEST_F(SoundControlTest, ANameWithoutAnOpenEntryPlaysTheSecondEntryAndIsReported) {
  sound()->playEffect("wallhit");
  ASSERT_EQ(audio.effects.size(), 1u);
  EXPECT_EQ(audio.effects[0].path, "sound/btn.mp3");
  ASSERT_EQ(engine::contentMisses().size(), 1u);
  // The miss is recorded under the name that was asked for, not under "btn", which was played in
  // its place.
  EXPECT_EQ(engine::contentMisses()[0].kind, "sound");
  EXPECT_EQ(engine::contentMisses()[0].name, "wallhit");
}

TEST_F(SoundControlTest, WithFewerThanTwoEntriesAnUnknownNamePlaysNothing) {
  // With one entry there is no second one to fall back on, so the look-up gives null and both play
  // calls must cope with it. The single effect recorded below comes from "btn", which has its own
  // entry.
  writeContent("sound/sound.json",
               R"({"soundUrl": [{"open": true, "name": "btn", "path": "sound/btn.mp3"}]})");
  SoundControl* s = sound();
  EXPECT_EQ(s->useNameFindPath("shoot", 0), nullptr);
  s->playEffect("shoot");
  s->playBackgroundMusic("bgm", true);
  s->playEffect("btn");
  EXPECT_EQ(audio.effects.size(), 1u);
  EXPECT_TRUE(audio.music.empty());
}

TEST_F(SoundControlTest, TheSameEffectRestartsOnlyAfter69Ms) {
  const struct {
    int64_t gap;
    int plays;
  } cases[] = {{30, 1}, {68, 1}, {69, 2}, {100, 2}};
  for (const auto& c : cases) {
    audio.effects.clear();
    // A second passes between cases, so the last play of one case cannot hold back the first play
    // of the next.
    nowMs += 1000;
    sound()->playEffect("shoot");
    nowMs += c.gap;
    sound()->playEffect("shoot");
    EXPECT_EQ(effectCount("sound/shoot.mp3"), c.plays) << c.gap << " ms";
  }
}

TEST_F(SoundControlTest, DifferentFilesDoNotHoldEachOtherBack) {
  sound()->playEffect("shoot");
  sound()->playEffect("btn");
  EXPECT_EQ(audio.effects.size(), 2u);
}

TEST_F(SoundControlTest, RemovalSoundsQueueAndPlayOnePerPumpRunAtLeast69MsApart) {
  for (int i = 0; i < 5; ++i) sound()->playEffect("eliminate");
  // Unlike other effects, "eliminate" does not play at the call, not even the first one: it waits
  // for the pump.
  EXPECT_TRUE(audio.effects.empty());
  EXPECT_EQ(sound()->queuedEffectCount(), 5u);
  for (int i = 0; i < 60; ++i) frame();
  ASSERT_EQ(effectCount("sound/eliminate.mp3"), 5);
  for (size_t i = 1; i < audio.effects.size(); ++i) {
    // The pump runs once a frame. Four frames make 66 or 67 ms, which is too early, so the next
    // sound leaves on the fifth, after 83 or 84 ms: at least 69 and below 69 + 17 = 86.
    EXPECT_GE(audio.effects[i].atMillis - audio.effects[i - 1].atMillis, 69) << i;
    EXPECT_LT(audio.effects[i].atMillis - audio.effects[i - 1].atMillis, 69 + 17) << i;
  }
  EXPECT_EQ(sound()->queuedEffectCount(), 0u);
}

TEST_F(SoundControlTest, WithEffectsOffNothingPlaysOrQueues) {
  EXPECT_TRUE(sound()->SetIsMusicOn(false));  // returns the previous value
  EXPECT_EQ(audio.stopAllCalls, 1);
  EXPECT_FALSE(UserData::sharedUserData()->GetIsMusicOn());
  sound()->playEffect("shoot");
  sound()->playEffect("eliminate");
  // A removal sound asked for while effects are off is dropped, not kept for later. The frames
  // that follow give the pump its chance to prove it.
  EXPECT_EQ(sound()->queuedEffectCount(), 0u);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_TRUE(audio.effects.empty());
}

TEST_F(SoundControlTest, TheMusicSwitchStopsAndRestartsTheMusicWithLooping) {
  SoundControl* s = sound();
  s->playBackgroundMusic("bgm", true);
  ASSERT_EQ(audio.music.size(), 1u);
  s->playBackgroundMusic("bgm", true);  // already playing: no restart
  EXPECT_EQ(audio.music.size(), 1u);
  EXPECT_TRUE(s->isBackgroundMusicPlaying());

  EXPECT_TRUE(s->SetIsSoundOn(false));
  EXPECT_EQ(audio.musicStops, 1);
  EXPECT_FALSE(s->isBackgroundMusicPlaying());
  EXPECT_FALSE(UserData::sharedUserData()->GetIsSoundOn());

  EXPECT_FALSE(s->SetIsSoundOn(true));
  ASSERT_EQ(audio.music.size(), 2u);
  // The switch is given neither a name nor a loop flag, so the control must have kept both from
  // the last playBackgroundMusic call.
  EXPECT_EQ(audio.music[1], (std::pair<std::string, bool>{"sound/bgm.mp3", true}));
  EXPECT_TRUE(s->isBackgroundMusicPlaying());
}

TEST_F(SoundControlTest, MusicOffAtLaunchPlaysNothingUntilSwitchedOn) {
  // Stored before sound() is first called, as if the player had switched the music off in an
  // earlier session.
  UserData::sharedUserData()->SetIsSoundOn(false);
  SoundControl* s = sound();
  EXPECT_FALSE(s->GetIsSoundOn());
  s->playBackgroundMusic("bgm", true);
  s->resumeBackgroundMusic();
  EXPECT_TRUE(audio.music.empty());
  // The request made while the music was off was remembered: turning the switch on starts "bgm"
  // without a new play call.
  s->SetIsSoundOn(true);
  ASSERT_EQ(audio.music.size(), 1u);
  EXPECT_EQ(audio.music[0].first, "sound/bgm.mp3");
}

TEST_F(SoundControlTest, EffectsStillPlayWhileTheMusicIsOff) {
  sound()->SetIsSoundOn(false);
  sound()->playEffect("btn");
  EXPECT_EQ(audio.effects.size(), 1u);
}

TEST_F(SoundControlTest, AnEntryWithAnEmptyPathNeverStartsMusic) {
  writeContent("sound/sound.json", R"({"soundUrl": [{"open": true, "name": "bgm", "path": ""},
                                                    {"open": true, "name": "btn", "path": "b"}]})");
  sound()->playBackgroundMusic("bgm", true);
  EXPECT_TRUE(audio.music.empty());
}

TEST_F(SoundControlTest, TheSwitchesComeFromTheStore) {
  UserData::sharedUserData()->SetIsMusicOn(false);
  EXPECT_FALSE(sound()->GetIsMusicOn());
  EXPECT_TRUE(sound()->GetIsSoundOn());
}

}  // namespace
