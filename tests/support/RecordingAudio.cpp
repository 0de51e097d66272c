/*
 * Appends the game's audio requests to public lists and counters for tests to read, and passes
 * only the two music calls on to the silent base engine.
 */
#include "support/RecordingAudio.h"

#include "engine/services/Clock.h"

namespace testsupport {

unsigned RecordingAudio::playEffect(const std::string& path, bool) {
  effects.push_back({path, engine::currentTimeMillis()});
  // The id is the list's new length, so the first effect gets 1 and numbering starts over after
  // clear().
  return static_cast<unsigned>(effects.size());
}

void RecordingAudio::stopAllEffects() { ++stopAllCalls; }

void RecordingAudio::preloadEffect(const std::string& path) { preloads.push_back(path); }

void RecordingAudio::playBackgroundMusic(const std::string& path, bool loop) {
  music.push_back({path, loop});
  SilentAudioEngine::playBackgroundMusic(path, loop);
}

void RecordingAudio::stopBackgroundMusic() {
  ++musicStops;
  SilentAudioEngine::stopBackgroundMusic();
}

int RecordingAudio::count(const std::string& path) const {
  int n = 0;
  for (const Effect& e : effects) n += e.path == path ? 1 : 0;
  return n;
}

void RecordingAudio::clear() {
  effects.clear();
  music.clear();
  preloads.clear();
  stopAllCalls = 0;
  musicStops = 0;
}

}  // namespace testsupport
