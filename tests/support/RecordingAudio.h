#pragma once
// An audio engine that keeps every request the game makes of it, so that a test can check
// which sounds a player would hear. Unlike the silent engine's own record, it keeps effects
// whose files are missing too, each with the engine clock's time, and the music and preload
// requests.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/SilentAudioEngine.h"

namespace testsupport {

class RecordingAudio : public engine::SilentAudioEngine {
 public:
  struct Effect {
    std::string path;
    int64_t atMillis;
  };

  unsigned playEffect(const std::string& path, bool loop) override;
  void stopAllEffects() override;
  void preloadEffect(const std::string& path) override;
  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic() override;

  /// How many times the effect at `path` was played.
  int count(const std::string& path) const;
  /// Forgets every request so far.
  void clear();

  std::vector<Effect> effects;
  /// Music started: path and loop flag.
  std::vector<std::pair<std::string, bool>> music;
  std::vector<std::string> preloads;
  int stopAllCalls = 0;
  int musicStops = 0;
};

}  // namespace testsupport
