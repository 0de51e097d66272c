#pragma once
// The game's sounds by logical name: each recipe renders one effect, and the tune.

#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace synth {

struct Recipe {
  std::string name;  ///< logical name of the sound table; the file is "sound/<name>.mp3"
  std::function<Buffer()> render;
};

/// Every sound of the game, the looping tune "bgm" first.
const std::vector<Recipe>& recipes();

}  // namespace synth
