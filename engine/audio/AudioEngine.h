#pragma once
// Sound effects and background music. With no audio device (or in tests) a silent engine
// takes the calls, tracks the state the game can ask about, and plays nothing.

#include <string>

namespace engine {

class AudioEngine {
 public:
  static AudioEngine& instance();
  /// Chooses the device backend (SDL_mixer) or the silent one; called by the platform runner.
  /// Returns false when it fell back to silence.
  static bool initDevice(bool silent);
  /// Stops everything and closes the device; instance() is the silent engine afterwards.
  static void shutdown();
  /// True for the silent engine.
  virtual bool isSilent() const = 0;

  virtual ~AudioEngine() = default;
  /// Returns an id for stopping the effect (0 when nothing plays).
  virtual unsigned playEffect(const std::string& path, bool loop = false) = 0;
  virtual void stopEffect(unsigned id) = 0;
  virtual void stopAllEffects() = 0;
  virtual void preloadEffect(const std::string& path) = 0;
  virtual void unloadEffect(const std::string& path) = 0;
  /// 0 to 1.
  virtual void setEffectsVolume(float v) = 0;
  virtual float getEffectsVolume() const = 0;

  virtual void preloadBackgroundMusic(const std::string& path) = 0;
  virtual void playBackgroundMusic(const std::string& path, bool loop = true) = 0;
  virtual void stopBackgroundMusic() = 0;
  virtual void pauseBackgroundMusic() = 0;
  virtual void resumeBackgroundMusic() = 0;
  virtual void rewindBackgroundMusic() = 0;
  virtual bool isBackgroundMusicPlaying() const = 0;
  virtual void setBackgroundMusicVolume(float v) = 0;
  virtual float getBackgroundMusicVolume() const = 0;
};

}  // namespace engine
