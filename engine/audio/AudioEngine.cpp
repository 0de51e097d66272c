/*
 * Owns the program's one audio engine and puts a silent one in its place whenever no device engine
 * is there, so instance() has something to return.
 */
#include "engine/audio/AudioEngine.h"

#include <memory>

#include "engine/audio/MixerAudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"

namespace engine {
namespace {
std::unique_ptr<AudioEngine>& current() {
  static std::unique_ptr<AudioEngine> engine;
  return engine;
}
}  // namespace

AudioEngine& AudioEngine::instance() {
  if (!current()) current() = std::make_unique<SilentAudioEngine>();
  return *current();
}

bool AudioEngine::initDevice(bool silent) {
  // The old engine goes first, since its destructor shuts down the mixer and audio subsystem that
  // the new one is about to open.
  current().reset();
  if (!silent) current().reset(MixerAudioEngine::open());
  if (!current()) current() = std::make_unique<SilentAudioEngine>();
  return !current()->isSilent();
}

void AudioEngine::shutdown() { current() = std::make_unique<SilentAudioEngine>(); }

}  // namespace engine
