// The SDL_mixer engine, on SDL's dummy audio driver (a device that plays into nothing).
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "support/TestSupport.h"

using engine::AudioEngine;

namespace {

// A mono 16-bit WAV of a short tone.
std::string toneWav(float seconds) {
  const int rate = 22050;
  // Half a second gives 11025 samples, or 22050 bytes of data; the two-second music gives 44100
  // samples.
  int samples = int(seconds * rate);
  std::vector<int16_t> pcm(samples);
  // A step of 0.1 radians per sample is a tone of about 351 Hz, and a peak of 8000 stays well
  // inside the 16-bit range.
  for (int i = 0; i < samples; ++i) pcm[i] = int16_t(8000 * std::sin(i * 0.1));
  auto le32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto le16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  uint32_t bytes = uint32_t(samples * 2);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, so half a second of tone gives 36 + 22050 = 22086.
  std::string wav = "RIFF" + le32(36 + bytes) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                    le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(bytes);
  wav.append(reinterpret_cast<const char*>(pcm.data()), bytes);
  return wav;
}

class MixerAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads the driver name when the audio opens, so this must come before initDevice.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    saved_ = engine::FileUtils::instance().getSearchPaths();
    engine::FileUtils::instance().setSearchPaths({dir_.path()});
    testsupport::writeFile(dir_.file("sound/a.wav"), toneWav(0.5f));
    testsupport::writeFile(dir_.file("sound/b.wav"), toneWav(0.5f));
    testsupport::writeFile(dir_.file("sound/bg.wav"), toneWav(2.f));
    // This file is found but cannot be decoded, which is a different failure from a missing one.
    testsupport::writeFile(dir_.file("sound/noise.wav"), "RIFF but not really");
    engine::clearContentMisses();
    engine::setLogSink([](const std::string&) {});
    ASSERT_TRUE(AudioEngine::initDevice(false)) << "the dummy driver should open";
  }
  void TearDown() override {
    // Shut down while the temporary folder still exists and before the driver choice is withdrawn.
    AudioEngine::shutdown();
    unsetenv("SDL_AUDIODRIVER");
    engine::FileUtils::instance().setSearchPaths(saved_);
    engine::clearContentMisses();
    engine::setLogSink(nullptr);
  }
  AudioEngine& audio() { return AudioEngine::instance(); }

  testsupport::TempDir dir_;
  std::vector<std::string> saved_;
};

// Shows that initDevice(false) in SetUp did not fall back to the silent engine, on which the Mix_
// checks below would mean nothing.
TEST_F(MixerAudioTest, IsTheDeviceEngine) { EXPECT_FALSE(audio().isSilent()); }

// Channels are reused: the id of an effect that was stopped must not stop the effect that took
// its channel afterwards.
TEST_F(MixerAudioTest, StaleEffectIdNeverStopsANewerEffect) {
  // Looping keeps both effects from ending by themselves, so a change in the number of playing
  // channels can only come from stopEffect.
  unsigned first = audio().playEffect("sound/a.wav", true);
  ASSERT_NE(first, 0u);
  audio().stopEffect(first);
  unsigned second = audio().playEffect("sound/b.wav", true);
  ASSERT_NE(second, 0u);
  EXPECT_NE(first, second);
  audio().stopEffect(first);
  // With -1, Mix_Playing counts the playing channels: the second effect must still be there after
  // the old id is stopped again.
  EXPECT_EQ(Mix_Playing(-1), 1);
  audio().stopEffect(second);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerAudioTest, UnloadingAPlayingEffectStopsItFirst) {
  // The loop ensures that the sound is still in use when it is unloaded.
  ASSERT_NE(audio().playEffect("sound/a.wav", true), 0u);
  audio().unloadEffect("sound/a.wav");
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_NE(audio().playEffect("sound/a.wav"), 0u);  // loads again
}

TEST_F(MixerAudioTest, MissingOrUndecodableSoundsPlayNothing) {
  EXPECT_EQ(audio().playEffect("sound/none.wav"), 0u);
  EXPECT_EQ(audio().playEffect("sound/noise.wav"), 0u);
  audio().playBackgroundMusic("sound/none.wav");
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
  // Stops the test on an empty list, since the next line reads its first entry.
  ASSERT_FALSE(engine::contentMisses().empty());
  EXPECT_EQ(engine::contentMisses()[0].kind, "sound");
}

TEST_F(MixerAudioTest, MusicPausesResumesAndStops) {
  audio().playBackgroundMusic("sound/bg.wav", true);
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());
  audio().pauseBackgroundMusic();
  // SDL_mixer itself still counts paused music as playing, so the engine's answer has to take the
  // pause into account.
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
  audio().resumeBackgroundMusic();
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());
  audio().rewindBackgroundMusic();
  audio().stopBackgroundMusic();
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

// The setting is the player's; the mixer hears it with every source's headroom applied.
TEST_F(MixerAudioTest, VolumesAreClampedAndReachTheMixer) {
  const float headroom = engine::MixerAudioEngine::kSourceHeadroom;
  audio().setBackgroundMusicVolume(2.f);
  EXPECT_EQ(audio().getBackgroundMusicVolume(), 1.f);
  // A volume of -1 only asks for the current value. The request of 2 is first limited to 1, then
  // scaled by the headroom; adding 0.5 before the cut to int rounds to the nearest step.
  EXPECT_EQ(Mix_VolumeMusic(-1), int(MIX_MAX_VOLUME * headroom + 0.5f));
  audio().setEffectsVolume(0.5f);
  EXPECT_EQ(audio().getEffectsVolume(), 0.5f);
  // Channel 0 is asked although no effect has been played, so the setting must reach the channels
  // at once and not wait for the next playEffect.
  EXPECT_EQ(Mix_Volume(0, -1), int(MIX_MAX_VOLUME * 0.5f * headroom + 0.5f));
}

}  // namespace
