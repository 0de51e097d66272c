// The limiter of the mixed output, on signals made in the test, and the device engine's whole
// chain on SDL's disk driver, whose output file holds what the player would hear.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixLimiter.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "support/TestSupport.h"

using engine::MixLimiter;

namespace {

constexpr int kRate = 44100;

// Stereo frames of a sine of `amplitude` (the same on both channels).
std::vector<float> sine(float amplitude, float hz, float seconds) {
  std::vector<float> out;
  const int frames = int(seconds * kRate);
  for (int i = 0; i < frames; ++i) {
    const float v = amplitude * std::sin(2.f * 3.14159265f * hz * float(i) / kRate);
    out.push_back(v);
    out.push_back(v);
  }
  return out;
}

float peakOf(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float peak = 0.f;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::fabs(s[i]));
  return peak;
}

TEST(MixLimiter, LeavesAMixUnderTheCeilingAsItIs) {
  std::vector<float> mix = sine(0.8f, 440.f, 0.2f);
  const std::vector<float> before = mix;
  MixLimiter limiter(kRate, 2);
  limiter.process(mix.data(), mix.size() / 2);
  EXPECT_EQ(mix, before);
  EXPECT_EQ(limiter.gain(), 1.f);
}

// Eight loud effects at once sum to far beyond full scale: no sample passes the ceiling, and
// once the burst is over the mix comes back to its own level instead of staying turned down.
TEST(MixLimiter, HoldsABurstUnderTheCeilingAndRecoversAfterIt) {
  std::vector<float> mix = sine(8 * 0.7f, 330.f, 0.3f);
  const size_t burstEnd = mix.size();
  const std::vector<float> after = sine(0.5f, 440.f, 1.f);
  mix.insert(mix.end(), after.begin(), after.end());
  MixLimiter limiter(kRate, 2);
  // In device-sized blocks: the gain carries over from block to block.
  for (size_t at = 0; at < mix.size(); at += 2048)
    limiter.process(mix.data() + at, std::min<size_t>(1024, (mix.size() - at) / 2));
  EXPECT_LE(peakOf(mix), MixLimiter::kCeiling);
  EXPECT_GT(peakOf(mix, 0, burstEnd), 0.8f * MixLimiter::kCeiling) << "turned down too far";
  // 0.6 s after the burst the quiet tone plays at (nearly) its own level.
  const size_t late = burstEnd + 2 * size_t(0.6 * kRate);
  EXPECT_NEAR(peakOf(mix, late), 0.5f, 0.02f);
}

// The device engine end to end: sixteen full-scale effects started together on the disk
// driver, which writes the mixed output to a file.
class MixedOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dir_.file("out.raw").c_str(), 1);
    saved_ = engine::FileUtils::instance().getSearchPaths();
    engine::FileUtils::instance().setSearchPaths({dir_.path()});
    engine::setLogSink([](const std::string&) {});
  }
  void TearDown() override {
    engine::AudioEngine::shutdown();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    engine::FileUtils::instance().setSearchPaths(saved_);
    engine::setLogSink(nullptr);
  }
  testsupport::TempDir dir_;
  std::vector<std::string> saved_;
};

// A mono 16-bit WAV of a full-scale square wave, the loudest an effect file can be.
std::string loudWav(int hz, float seconds) {
  const int samples = int(seconds * kRate);
  std::vector<int16_t> pcm(size_t(samples), 0);
  for (int i = 0; i < samples; ++i) pcm[size_t(i)] = (i * 2 * hz / kRate) % 2 ? -32767 : 32767;
  auto le32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto le16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = uint32_t(samples * 2);
  std::string wav = "RIFF" + le32(36 + bytes) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                    le32(kRate) + le32(kRate * 2) + le16(2) + le16(16) + "data" + le32(bytes);
  wav.append(reinterpret_cast<const char*>(pcm.data()), bytes);
  return wav;
}

TEST_F(MixedOutputTest, SixteenEffectsAtOnceNeverReachFullScale) {
  for (int i = 0; i < 16; ++i)
    testsupport::writeFile(dir_.file("fx" + std::to_string(i) + ".wav"), loudWav(200 + 37 * i, 0.25f));
  ASSERT_TRUE(engine::AudioEngine::initDevice(false)) << "the disk driver should open";
  engine::AudioEngine& audio = engine::AudioEngine::instance();
  for (int i = 0; i < 16; ++i) audio.preloadEffect("fx" + std::to_string(i) + ".wav");
  for (int i = 0; i < 16; ++i) ASSERT_NE(audio.playEffect("fx" + std::to_string(i) + ".wav"), 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
  engine::AudioEngine::shutdown();  // closes the file

  std::ifstream in(dir_.file("out.raw"), std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // What reached the device, as fractions of full scale, in whatever format the mixer chose.
  std::vector<float> out;
  if (format == AUDIO_S16SYS) {
    std::vector<int16_t> pcm(raw.size() / 2);
    std::copy(raw.data(), raw.data() + pcm.size() * 2, reinterpret_cast<char*>(pcm.data()));
    for (int16_t v : pcm) out.push_back(float(v) / 32768.f);
  } else {
    ASSERT_EQ(format, AUDIO_F32SYS);
    out.resize(raw.size() / sizeof(float));
    std::copy(raw.data(), raw.data() + out.size() * sizeof(float), reinterpret_cast<char*>(out.data()));
  }
  ASSERT_GT(out.size(), size_t(rate) / 10) << "the driver wrote too little to judge";
  const float peak = peakOf(out);
  EXPECT_LE(peak, MixLimiter::kCeiling + 1e-6f);
  EXPECT_GT(peak, 0.5f) << "the effects should be heard";
}

}  // namespace
