/*
 * Checks the audio engine that makes no sound: effect ids and the record of played effects,
 * missing files, music state and volume limits. The fixture selects that engine, then points the
 * file search at a temporary folder with two sound files, and each test drives the shared engine
 * instance through audio(). Search paths, the list of content misses and the log sink are shared
 * by the whole process, so the fixture puts them back or clears them afterwards.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "support/TestSupport.h"

using engine::AudioEngine;

namespace {

class SilentAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioEngine::initDevice(true);
    saved_ = engine::FileUtils::instance().getSearchPaths();
    engine::FileUtils::instance().setSearchPaths({dir_.path()});
    // Plain text is enough here: the tests need the files to be found, not decoded.
    testsupport::writeFile(dir_.file("sound/btn.mp3"), "not really audio");
    testsupport::writeFile(dir_.file("sound/bg.mp3"), "not really audio");
    engine::clearContentMisses();
    engine::setLogSink([](const std::string&) {});
  }
  void TearDown() override {
    AudioEngine::shutdown();
    engine::FileUtils::instance().setSearchPaths(saved_);
    engine::clearContentMisses();
    engine::setLogSink(nullptr);
  }
  engine::SilentAudioEngine& audio() {
    // The cast is unchecked and holds only because SetUp asked initDevice for silence.
    return static_cast<engine::SilentAudioEngine&>(AudioEngine::instance());
  }
  testsupport::TempDir dir_;
  std::vector<std::string> saved_;
};

TEST_F(SilentAudioTest, AskedForSilenceIsSilent) {
  // False is the expected answer to a request for silence; the mixer engine's tests expect true
  // when a device opens.
  EXPECT_FALSE(AudioEngine::initDevice(true));
  EXPECT_TRUE(AudioEngine::instance().isSilent());
}

TEST_F(SilentAudioTest, EffectsGetDistinctIdsAndAreRecorded) {
  unsigned a = audio().playEffect("sound/btn.mp3");
  unsigned b = audio().playEffect("sound/btn.mp3", true);
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  // Playing the same file twice leaves two entries, so the record is not a set of names.
  EXPECT_EQ(audio().playedEffects(), (std::vector<std::string>{"sound/btn.mp3", "sound/btn.mp3"}));
}

TEST_F(SilentAudioTest, MissingSoundPlaysNothingAndIsReported) {
  EXPECT_EQ(audio().playEffect("sound/none.mp3"), 0u);
  audio().playBackgroundMusic("sound/none.mp3");
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
  // The effect and the music each add a miss, although both name the same file.
  ASSERT_EQ(engine::contentMisses().size(), 2u);
  EXPECT_EQ(engine::contentMisses()[0].kind, "sound");
}

TEST_F(SilentAudioTest, MusicStateFollowsPauseResumeAndStop) {
  audio().playBackgroundMusic("sound/bg.mp3", true);
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());
  audio().pauseBackgroundMusic();
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
  audio().resumeBackgroundMusic();
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());
  audio().stopBackgroundMusic();
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
  audio().resumeBackgroundMusic();  // nothing to resume
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_F(SilentAudioTest, VolumesAreClampedToZeroToOne) {
  // Values outside the range move to its nearest end: 1.7 reads back as 1 and -0.2 as 0, while 0.5
  // stays as it is.
  audio().setEffectsVolume(1.7f);
  audio().setBackgroundMusicVolume(-0.2f);
  EXPECT_EQ(audio().getEffectsVolume(), 1.f);
  EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.f);
  audio().setBackgroundMusicVolume(0.5f);
  EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.5f);
}

}  // namespace
