#pragma once
// The audio engine that plays nothing: used without an audio device, in tests and with
// --silent. It keeps the state the game can ask about (music playing, paused, volumes) and
// records what was asked of it, so that tests can check which sounds the game played.

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

class SilentAudioEngine : public AudioEngine {
 public:
  bool isSilent() const override { return true; }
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
  bool isBackgroundMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }
  void setBackgroundMusicVolume(float v) override;
  float getBackgroundMusicVolume() const override { return musicVolume_; }

  // ---- what tests read ----------------------------------------------------------------------
  /// Paths of the effects played, oldest first (the last 256).
  const std::vector<std::string>& playedEffects() const { return played_; }
  void clearPlayedEffects() { played_.clear(); }
  /// The music last started ("" after stop).
  const std::string& currentMusic() const { return music_; }
  bool isMusicPaused() const { return musicPaused_; }
  bool isPreloaded(const std::string& path) const { return preloaded_.count(path) != 0; }

 private:
  std::vector<std::string> played_;
  std::set<std::string> preloaded_;
  std::string music_;
  bool musicPlaying_ = false;
  bool musicPaused_ = false;
  float effectsVolume_ = 1.f;
  float musicVolume_ = 1.f;
  unsigned nextId_ = 0;
};

}  // namespace engine
