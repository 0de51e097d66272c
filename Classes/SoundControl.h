#pragma once
// The single entry point for audio. Sounds are named by logical names that "sound/sound.json"
// maps to files. Two switches, persisted in the progress store, with swapped names: the one
// stored as "SOUND_ON" (GetIsSoundOn) gates the background music, the one stored as "MUSIC_ON"
// (GetIsMusicOn) gates the sound effects. The same file cannot restart within 69 ms, and the
// removal sound is queued and played one per pump run.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "engine/base/Ref.h"

namespace engine {
class AudioEngine;
}

class SoundControl : public engine::Ref {
 public:
  /// The shortest time between two starts of the same file, and between queued removal sounds.
  static constexpr int64_t kRepeatGapMs = 69;
  /// The removal sound, which is queued instead of played at once.
  static constexpr const char* kQueuedPath = "sound/eliminate.mp3";

  /// The process-wide controller; the first call loads the switches and the sound table.
  static SoundControl* sharedSoundControl();
  static void destroyInstance();
  static bool hasInstance();

  /// Reads "sound/sound.json"; a missing or malformed file changes nothing (one log line).
  bool InitSoundParam();

  /// Plays an effect by name while effects are on (see the class comment for the limits). A
  /// name without an open entry is reported as a missing "sound".
  void playEffect(const std::string& name);
  /// The queued-effect pump, run every frame.
  void upPlayEffect();
  /// Starts the background music while music is on; only renames it while it already plays.
  void playBackgroundMusic(const std::string& name, bool loop);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  void rewindBackgroundMusic();
  bool isBackgroundMusicPlaying() const;
  /// Paused effects are not kept by the audio engine, so these only honour the effects switch.
  void resumeEffect(unsigned id);
  void resumeAllEffects();

  /// The background-music switch; the setters return the previous value.
  bool GetIsSoundOn() const { return isSoundOn; }
  bool SetIsSoundOn(bool on);
  /// The sound-effects switch.
  bool GetIsMusicOn() const { return isMusicOn; }
  bool SetIsMusicOn(bool on);

  /// Silences the background music for a screen's lifetime without touching the player's switch
  /// (stored or not): holds nest, and releasing the last one starts the music again when the
  /// switch is on. A hold left by a killed process is gone at the next launch.
  void holdBackgroundMusic();
  void releaseBackgroundMusic();
  bool isBackgroundMusicHeld() const { return musicHolds > 0; }

  /// The first open entry of that name (stamped with `time` when it is not 0); the table's
  /// second entry when none matches; nullptr when there is no such entry either.
  const SOUNDPARAM* useNameFindPath(const std::string& name, int64_t time);
  /// The engine clock in milliseconds.
  static int64_t getCurrentTime();

  const std::vector<SOUNDPARAM>& getSoundTable() const { return table; }
  const std::string& getMusicName() const { return musicName; }
  size_t queuedEffectCount() const { return queue.size(); }
  /// The audio engine used (the engine's own by default); tests install a recording one.
  void setAudioEngine(engine::AudioEngine* audio);

 private:
  SoundControl();
  engine::AudioEngine& audio() const;
  SOUNDPARAM* findOpenEntry(const std::string& name);

  std::string musicName = "bgm";
  int64_t lastQueuedPlay = 0;
  std::vector<SOUNDPARAM> table;
  bool isSoundOn = true;
  bool isMusicOn = true;
  bool isPlaying = false;
  int musicHolds = 0;
  std::map<std::string, int64_t> lastStart;  // audio path -> time it was last started
  std::deque<std::string> queue;              // removal sounds waiting to play
  engine::AudioEngine* audio_ = nullptr;
};
