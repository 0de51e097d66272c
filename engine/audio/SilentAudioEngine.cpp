/*
 * Answers audio calls from plain member state instead of a device. Preloading or playing first
 * checks that the file exists; a missing one is reported and changes nothing, so a wrong path
 * shows up even without sound. Effects go into a bounded history, while music is one path with a
 * playing and a paused flag.
 */
#include "engine/audio/SilentAudioEngine.h"

#include <algorithm>

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace engine {
namespace {
// A sound that cannot be found is reported the same way whichever engine runs.
bool soundExists(const std::string& path) {
  if (FileUtils::instance().isFileExist(path)) return true;
  reportContentMiss("sound", path);
  return false;
}
float clampVolume(float v) { return std::min(1.f, std::max(0.f, v)); }
constexpr size_t kPlayedKept = 256;
}  // namespace

unsigned SilentAudioEngine::playEffect(const std::string& path, bool /*loop*/) {
  if (!soundExists(path)) return 0;
  // Makes room first: at 256 entries the oldest is dropped, so the list never grows past that.
  if (played_.size() >= kPlayedKept) played_.erase(played_.begin());
  played_.push_back(path);
  // Counting up before returning makes the first id 1 and keeps 0 for a missing file.
  return ++nextId_;
}

void SilentAudioEngine::stopEffect(unsigned) {}
void SilentAudioEngine::stopAllEffects() {}

void SilentAudioEngine::preloadEffect(const std::string& path) {
  if (soundExists(path)) preloaded_.insert(path);
}

void SilentAudioEngine::unloadEffect(const std::string& path) { preloaded_.erase(path); }

void SilentAudioEngine::setEffectsVolume(float v) { effectsVolume_ = clampVolume(v); }

// Called only for its report on a missing file; the result is not needed.
void SilentAudioEngine::preloadBackgroundMusic(const std::string& path) { soundExists(path); }

void SilentAudioEngine::playBackgroundMusic(const std::string& path, bool /*loop*/) {
  if (!soundExists(path)) return;
  music_ = path;
  musicPlaying_ = true;
  musicPaused_ = false;
}

void SilentAudioEngine::stopBackgroundMusic() {
  music_.clear();
  musicPlaying_ = false;
  musicPaused_ = false;
}

void SilentAudioEngine::pauseBackgroundMusic() {
  // With no music started the flag stays down.
  if (musicPlaying_) musicPaused_ = true;
}

void SilentAudioEngine::resumeBackgroundMusic() { musicPaused_ = false; }

void SilentAudioEngine::rewindBackgroundMusic() {}

void SilentAudioEngine::setBackgroundMusicVolume(float v) { musicVolume_ = clampVolume(v); }

}  // namespace engine
