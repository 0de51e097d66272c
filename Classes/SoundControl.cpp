/*
 * Turns logical sound names into engine calls, with two switches and a hold count deciding what
 * may be heard. The first call of sharedSoundControl copies the switches from UserData and loads
 * the table, which playEffect and playBackgroundMusic then search through useNameFindPath. Effects
 * start at once or wait in queue until upPlayEffect takes them out. The music state is musicName
 * plus isPlaying, from which the switch setter and the holds restart stopped music.
 */
#include "SoundControl.h"

#include <cmath>

#include "JsonData.h"
#include "UserData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/services/Clock.h"
#include "engine/services/Log.h"

namespace {
SoundControl* g_instance = nullptr;
const char* const kSoundFile = "sound/sound.json";
}  // namespace

SoundControl::SoundControl() = default;

SoundControl* SoundControl::sharedSoundControl() {
  if (!g_instance) {
    g_instance = new SoundControl();
    UserData* user = UserData::sharedUserData();
    // The fields are set directly because the setters would write the values back to UserData, and
    // SetIsSoundOn could start music before the table is loaded.
    g_instance->isSoundOn = user->GetIsSoundOn();
    g_instance->isMusicOn = user->GetIsMusicOn();
    g_instance->lastQueuedPlay = getCurrentTime();
    g_instance->InitSoundParam();
  }
  return g_instance;
}

void SoundControl::destroyInstance() {
  if (g_instance) g_instance->release();
  g_instance = nullptr;
}

bool SoundControl::hasInstance() { return g_instance != nullptr; }

void SoundControl::setAudioEngine(engine::AudioEngine* audio) { audio_ = audio; }

engine::AudioEngine& SoundControl::audio() const {
  return audio_ ? *audio_ : engine::AudioEngine::instance();
}

int64_t SoundControl::getCurrentTime() { return engine::currentTimeMillis(); }

bool SoundControl::InitSoundParam() {
  rapidjson::Document doc;
  if (!jsondata::loadObject(kSoundFile, doc)) return false;
  // Refilling the table invalidates pointers handed out by useNameFindPath, so callers must not
  // keep them across a reload.
  table.clear();
  engine::JsonFields fields = jsondata::fields(kSoundFile);
  if (const rapidjson::Value* list = fields.getArray(doc, "soundUrl", "", false)) {
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
      const rapidjson::Value& e = (*list)[i];
      const std::string where = "\"soundUrl\"[" + std::to_string(i) + "]";
      if (!e.IsObject()) {
        engine::log("%s: %s is not an object, skipped", kSoundFile, where.c_str());
        continue;
      }
      SOUNDPARAM p;
      p.open = fields.getBool(e, "open", where, false);
      p.name = fields.requireString(e, "name", where);
      p.path = fields.requireString(e, "path", where);
      p.lastPlay = 1;
      double seconds = fields.getFloat(e, "timepiece", where, 0.f);
      // Seconds become whole milliseconds, 0.25 giving 250. The bound keeps the product below
      // 2.0e9, which fits an int; 3.0e6 seconds or a non-finite value gives 0.
      p.timepiece = std::isfinite(seconds) && std::fabs(seconds) < 2.0e6
                        ? static_cast<int>(seconds * 1000.0)
                        : 0;
      if (p.name != "bgm") audio().preloadEffect(p.path);
      table.push_back(std::move(p));
    }
  } else {
    engine::log("%s: no \"soundUrl\" list, the sound table is empty", kSoundFile);
  }
  musicName = "bgm";
  return true;
}

SOUNDPARAM* SoundControl::findOpenEntry(const std::string& name) {
  for (SOUNDPARAM& p : table) {
    if (p.open && p.name == name) return &p;
  }
  return nullptr;
}

// The fallback entry is returned even if its open flag is false, and its lastPlay is not stamped.
const SOUNDPARAM* SoundControl::useNameFindPath(const std::string& name, int64_t time) {
  if (SOUNDPARAM* p = findOpenEntry(name)) {
    if (time != 0) p->lastPlay = time;
    return p;
  }
  // An unknown name plays the table's second entry; a table too short for that plays nothing.
  return table.size() >= 2 ? &table[1] : nullptr;
}

void SoundControl::playEffect(const std::string& name) {
  if (!isMusicOn) return;
  if (!findOpenEntry(name)) engine::reportContentMiss("sound", name);
  // Time 0 makes this a null check that stamps nothing; the next lookup finds the same entry and
  // stamps it.
  if (!useNameFindPath(name, 0)) return;
  const int64_t now = getCurrentTime();
  const std::string path = useNameFindPath(name, now)->path;
  // Queued sounds leave before the repeat check below, so several requests in one frame are all
  // kept.
  if (path == kQueuedPath) {
    queue.push_back(path);
    return;
  }
  auto it = lastStart.find(path);
  // The key is the path, so two names sharing a file share the gap: after a start at 1000, a
  // request at 1068 is dropped and one at 1069 plays.
  if (it != lastStart.end() && now - it->second < kRepeatGapMs) return;
  audio().playEffect(path, false);
  lastStart[path] = now;
}

void SoundControl::upPlayEffect() {
  const int64_t now = getCurrentTime();
  if (now - lastQueuedPlay < kRepeatGapMs) return;
  // Stamped even when the queue is empty: after an empty run at 1000, a sound queued at 1010 waits
  // for the first run at or after 1069.
  lastQueuedPlay = now;
  if (queue.empty()) return;
  audio().playEffect(queue.front(), false);
  queue.pop_front();
}

void SoundControl::playBackgroundMusic(const std::string& name, bool loop) {
  if (!isSoundOn) return;
  if (!findOpenEntry(name)) engine::reportContentMiss("sound", name);
  const SOUNDPARAM* entry = useNameFindPath(name, 0);
  if (!entry || entry->path.empty()) return;
  // Recorded before the early return, so a name requested during a hold is the one started when
  // the hold ends.
  musicName = name;
  if (isPlaying || musicHolds > 0) return;
  engine::AudioEngine& a = audio();
  a.playBackgroundMusic(entry->path, loop);
  a.setBackgroundMusicVolume(a.getBackgroundMusicVolume());
  isPlaying = true;
}

void SoundControl::pauseBackgroundMusic() { audio().pauseBackgroundMusic(); }

void SoundControl::resumeBackgroundMusic() {
  if (!isSoundOn) return;
  engine::AudioEngine& a = audio();
  a.resumeBackgroundMusic();
  a.setBackgroundMusicVolume(a.getBackgroundMusicVolume());
}

void SoundControl::rewindBackgroundMusic() {
  if (!isSoundOn) return;
  engine::AudioEngine& a = audio();
  a.rewindBackgroundMusic();
  a.setBackgroundMusicVolume(a.getBackgroundMusicVolume());
}

bool SoundControl::isBackgroundMusicPlaying() const {
  if (!isSoundOn) return false;
  return audio().isBackgroundMusicPlaying();
}

void SoundControl::resumeEffect(unsigned /*id*/) {
  if (!isMusicOn) return;
}

void SoundControl::resumeAllEffects() {
  if (!isMusicOn) return;
}

bool SoundControl::SetIsSoundOn(bool on) {
  const bool previous = isSoundOn;
  // Must be set before playBackgroundMusic below, which returns at once while isSoundOn is false.
  isSoundOn = on;
  UserData::sharedUserData()->SetIsSoundOn(on);
  if (!on) {
    if (isPlaying) audio().stopBackgroundMusic();
    isPlaying = false;
  } else if (!isPlaying) {
    playBackgroundMusic(musicName, true);
  }
  return previous;
}

bool SoundControl::SetIsMusicOn(bool on) {
  const bool previous = isMusicOn;
  isMusicOn = on;
  UserData::sharedUserData()->SetIsMusicOn(on);
  if (!on) audio().stopAllEffects();
  return previous;
}

void SoundControl::holdBackgroundMusic() {
  ++musicHolds;
  if (isPlaying) audio().stopBackgroundMusic();
  isPlaying = false;
}

void SoundControl::releaseBackgroundMusic() {
  // An unmatched release is ignored, which keeps the count from going negative.
  if (musicHolds == 0) return;
  // The count drops first because playBackgroundMusic refuses to start while musicHolds is above
  // 0.
  if (--musicHolds == 0 && isSoundOn && !isPlaying) playBackgroundMusic(musicName, true);
}
