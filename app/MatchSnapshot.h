#pragma once
// What a scenario report shows of the running game, read through the game's own objects: the
// match (field cells, launcher, score, shots, goal, stars, combo, boosters), the tags of the
// screens and dialogs on stage, and the settings-store values the game uses.

#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "session/RunningMatch.h"

using SnapshotWriter = rapidjson::Writer<rapidjson::StringBuffer>;

/// Writes the members "screens", "match" (null without a match) and "store" into the object
/// being written.
void writeGameState(SnapshotWriter& w);

#include <vector>

struct ScenarioStoreValue;
/// The settings-store values the game uses that the store holds now, in scenario form.
std::vector<ScenarioStoreValue> currentStoreValues();
