/*
 * Plays effects and music through SDL_mixer. open() starts the device and hangs the limiter behind
 * the mix; after that, effects are cached as chunks by path and played on a fixed set of channels,
 * while a single piece of music is loaded at a time. channelIds_ ties each channel to the id of
 * the effect last started on it, which is how stopEffect finds its target.
 */
#include "engine/audio/MixerAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace engine {
namespace {
constexpr int kChannels = 32;
constexpr int kRate = 44100;
constexpr float kSourceHeadroom = MixerAudioEngine::kSourceHeadroom;
float clampVolume(float v) { return std::min(1.f, std::max(0.f, v)); }
// Adding 0.5 before the cast rounds to the nearest step: a product of 63.6 gives 64.
int mixerVolume(float v) {
  return static_cast<int>(clampVolume(v) * kSourceHeadroom * MIX_MAX_VOLUME + 0.5f);
}

// Runs on the audio thread after the mixer has added every channel and the music.
void limitMix(void* limiter, Uint8* stream, int bytes) {
  // Counts stereo float frames of 8 bytes, so 8192 bytes are 1024 frames. open() installs this
  // hook only after checking that the mixer runs in that format.
  static_cast<MixLimiter*>(limiter)->process(reinterpret_cast<float*>(stream),
                                             size_t(bytes) / (2 * sizeof(float)));
}

std::string resolveSound(const std::string& path) {
  std::string full = FileUtils::instance().fullPathForFilename(path);
  if (full.empty()) reportContentMiss("sound", path);
  return full;
}
}  // namespace

// The caller owns the result. Each failure after the subsystem has started undoes the steps before
// it, so a null return leaves nothing open.
MixerAudioEngine* MixerAudioEngine::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log("audio: no audio subsystem (%s); playing silently", SDL_GetError());
    return nullptr;
  }
  // Opening a device that is not there makes some drivers print pages of errors.
  if (SDL_GetNumAudioDevices(0) == 0) {
    log("audio: no audio device (%s driver); playing silently", SDL_GetCurrentAudioDriver());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  // Mixing in floating point keeps a sum beyond full scale intact (integer mixing clamps every
  // addition) until the limiter has brought it back under; SDL converts for the device.
  if (Mix_OpenAudio(kRate, AUDIO_F32SYS, 2, 1024) != 0) {
    log("audio: no audio device (%s); playing silently", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  auto* engine = new MixerAudioEngine;
  // One id per channel; 0 means no effect.
  engine->channelIds_.assign(kChannels, 0);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // Asks for the format actually in use, because limitMix would misread any other sample type or
  // channel count.
  if (Mix_QuerySpec(&rate, &format, &channels) && format == AUDIO_F32SYS && channels == 2) {
    engine->limiter_ = std::make_unique<MixLimiter>(rate, channels);
    // The mixer keeps this raw pointer, so the limiter has to outlive the hook.
    Mix_SetPostMix(limitMix, engine->limiter_.get());
  } else {
    log("audio: the mixer runs at format 0x%x with %d channel(s); its output is not limited",
        unsigned(format), channels);
  }
  return engine;
}

MixerAudioEngine::~MixerAudioEngine() {
  // The hook goes first, before limiter_ is destroyed with the other members. Playback then stops
  // before the chunks and music it uses are freed, and the device closes last.
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& entry : chunks_) Mix_FreeChunk(entry.second);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Cached under the path as given, not the resolved one. Failures are not cached, so a later call
// tries again.
Mix_Chunk* MixerAudioEngine::chunkFor(const std::string& path) {
  auto it = chunks_.find(path);
  if (it != chunks_.end()) return it->second;
  std::string full = resolveSound(path);
  if (full.empty()) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
  if (!chunk) {
    log("audio: cannot decode \"%s\" (%s)", full.c_str(), Mix_GetError());
    return nullptr;
  }
  chunks_[path] = chunk;
  return chunk;
}

unsigned MixerAudioEngine::playEffect(const std::string& path, bool loop) {
  Mix_Chunk* chunk = chunkFor(path);
  if (!chunk) return 0;
  // Channel -1 takes any free one. The last argument counts repeats: 0 plays once, -1 repeats
  // without end.
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= int(channelIds_.size())) return 0;  // every channel busy
  Mix_Volume(channel, mixerVolume(effectsVolume_));
  // Replaces the id of the effect that had the channel before, so an old id can't stop a newer
  // sound: if 8 takes over the channel of 7, stopEffect(7) finds nothing.
  channelIds_[channel] = ++nextId_;
  return nextId_;
}

void MixerAudioEngine::stopEffect(unsigned id) {
  // 0 marks channels without an effect and would match all of those.
  if (id == 0) return;
  for (size_t c = 0; c < channelIds_.size(); ++c) {
    if (channelIds_[c] == id) {
      // An effect that ended by itself still has its id here, hence the check.
      if (Mix_Playing(int(c))) Mix_HaltChannel(int(c));
      channelIds_[c] = 0;
    }
  }
}

void MixerAudioEngine::stopAllEffects() {
  Mix_HaltChannel(-1);
  std::fill(channelIds_.begin(), channelIds_.end(), 0u);
}

void MixerAudioEngine::preloadEffect(const std::string& path) { chunkFor(path); }

// The same chunk may be playing on several channels, so all of them are checked before it is
// freed. The next play loads it anew.
void MixerAudioEngine::unloadEffect(const std::string& path) {
  auto it = chunks_.find(path);
  if (it == chunks_.end()) return;
  // A chunk must not be freed while a channel plays it.
  for (int c = 0; c < int(channelIds_.size()); ++c) {
    if (Mix_Playing(c) && Mix_GetChunk(c) == it->second) Mix_HaltChannel(c);
  }
  Mix_FreeChunk(it->second);
  chunks_.erase(it);
}

void MixerAudioEngine::setEffectsVolume(float v) {
  effectsVolume_ = clampVolume(v);
  // Channel -1 applies the volume to every channel, including effects already playing.
  Mix_Volume(-1, mixerVolume(effectsVolume_));
}

// Loads the new music before letting go of the old, so a missing or undecodable file leaves the
// current music playing. On success the old music is halted and freed, even when the call is only
// a preload.
Mix_Music* MixerAudioEngine::musicFor(const std::string& path) {
  if (music_ && path == musicPath_) return music_;
  std::string full = resolveSound(path);
  if (full.empty()) return nullptr;
  Mix_Music* loaded = Mix_LoadMUS(full.c_str());
  if (!loaded) {
    log("audio: cannot decode music \"%s\" (%s)", full.c_str(), Mix_GetError());
    return nullptr;
  }
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = loaded;
  musicPath_ = path;
  return music_;
}

void MixerAudioEngine::preloadBackgroundMusic(const std::string& path) { musicFor(path); }

void MixerAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  Mix_Music* music = musicFor(path);
  if (!music) return;
  Mix_VolumeMusic(mixerVolume(musicVolume_));
  // Unlike the repeat count for effects, this one counts plays: 1 plays once, -1 loops without
  // end.
  if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
    log("audio: cannot play music \"%s\" (%s)", path.c_str(), Mix_GetError());
  }
}

void MixerAudioEngine::stopBackgroundMusic() { Mix_HaltMusic(); }
void MixerAudioEngine::pauseBackgroundMusic() { Mix_PauseMusic(); }
void MixerAudioEngine::resumeBackgroundMusic() { Mix_ResumeMusic(); }
void MixerAudioEngine::rewindBackgroundMusic() { Mix_RewindMusic(); }

bool MixerAudioEngine::isBackgroundMusicPlaying() const {
  // Paused music still counts as playing for SDL_mixer, so the pause is tested separately.
  return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void MixerAudioEngine::setBackgroundMusicVolume(float v) {
  musicVolume_ = clampVolume(v);
  Mix_VolumeMusic(mixerVolume(musicVolume_));
}

}  // namespace engine
