// Armature files: registered, each armature built and each movement played for a few frames.

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureData.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/base/Ref.h"

namespace {
// The same path serves for writing and registering, so each input overwrites the one before.
const char kFile[] = "Skill/fuzz/fuzz.ExportJson";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::setUp();
  fuzzsupport::writeContent(kFile, data, size);
  engine::ArmatureRegistry& registry = engine::ArmatureRegistry::instance();
  // Cleared first, so that no armature of the previous input can be built by name in this run.
  registry.removeAll();
  engine::ArmatureFileData parsed;
  // Parsed directly to learn the names to play, then registered from the written file, because
  // create() takes only a name.
  if (engine::parseArmatureFile(fuzzsupport::text(data, size), kFile, parsed) &&
      registry.addArmatureFile(kFile)) {
    for (const engine::ArmatureData& armature : parsed.armatures) {
      engine::Armature* built = engine::Armature::create(armature.name);
      if (!built) continue;
      // Holds the armature through all its movements; the release() below matches it.
      built->retain();
      for (const engine::MovementData& movement : armature.movements) {
        built->getAnimation()->play(movement.name);
        for (int frame = 0; frame < 4; ++frame) built->getAnimation()->update(0.3f);
        built->getAnimation()->play(movement.name, 0, 1);
        // One huge step after the four short ones, to take the playback far past its end.
        built->getAnimation()->update(1e6f);
      }
      built->release();
    }
  }
  // Frees what this input left in the pool, so objects do not pile up across inputs.
  engine::ReleasePool::instance().drain();
  fuzzsupport::forgetBetweenInputs();
  return 0;
}
