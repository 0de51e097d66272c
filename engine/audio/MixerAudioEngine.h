#pragma once
// The audio engine on SDL_mixer: effects as chunks on mixer channels, music as one stream, mixed
// in floating point and limited (MixLimiter) so that many effects at once never clip.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixLimiter.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class MixerAudioEngine : public AudioEngine {
 public:
  /// Every source (effect or music) plays at this share of its volume setting, so that an
  /// effect over the music, or two at once, still fit; the limiter takes care of the rarer
  /// pile-up beyond that.
  static constexpr float kSourceHeadroom = 0.7f;

  /// Opens the audio device; returns nullptr (and logs) when there is none.
  static MixerAudioEngine* open();
  ~MixerAudioEngine() override;

  bool isSilent() const override { return false; }
  unsigned playEffect(const std::string& path, bool loop = false) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void preloadEffect(const std::string& path) override;
  void unloadEffect(const std::string& path) override;
  void setEffectsVolume(float v) override;
  float getEffectsVolume() const override { return effectsVolume_; }

  void preloadBackgroundMusic(const std::string& path) override;
  void playBackgroundMusic(const std::string& path, bool loop = true) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void rewindBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override;
  void setBackgroundMusicVolume(float v) override;
  float getBackgroundMusicVolume() const override { return musicVolume_; }

 private:
  MixerAudioEngine() = default;
  Mix_Chunk* chunkFor(const std::string& path);
  Mix_Music* musicFor(const std::string& path);

  std::map<std::string, Mix_Chunk*> chunks_;
  std::string musicPath_;
  Mix_Music* music_ = nullptr;
  // Id of the effect playing on each channel, so that a stale id never stops a newer effect.
  std::vector<unsigned> channelIds_;
  unsigned nextId_ = 0;
  // The mixer's post-mix hook holds it; it lives until the hook is taken away.
  std::unique_ptr<MixLimiter> limiter_;
  float effectsVolume_ = 1.f;
  float musicVolume_ = 1.f;
};

}  // namespace engine
