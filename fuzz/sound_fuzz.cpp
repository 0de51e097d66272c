// The sound table, and the plays and look-ups that walk it.

#include "Classes/SoundControl.h"
#include "FuzzSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::setUp();
  // Made once and kept for the whole process, so the pointer handed to each new SoundControl stays
  // valid from input to input.
  static engine::SilentAudioEngine* audio = new engine::SilentAudioEngine();
  fuzzsupport::writeContent("sound/sound.json", data, size);
  SoundControl::destroyInstance();
  SoundControl* sound = SoundControl::sharedSoundControl();
  sound->setAudioEngine(audio);
  sound->InitSoundParam();
  // The empty name and the unknown one take the look-up through its miss, whatever the table
  // holds.
  for (const char* name : {"bgm", "btn", "shoot", "eliminate", "", "no such sound"}) {
    sound->useNameFindPath(name, 0);
    sound->playEffect(name);
  }
  sound->upPlayEffect();
  sound->playBackgroundMusic("bgm", true);
  // Switched off and on again while the background music has been asked for.
  sound->SetIsSoundOn(false);
  sound->SetIsSoundOn(true);
  fuzzsupport::forgetBetweenInputs();
  return 0;
}
