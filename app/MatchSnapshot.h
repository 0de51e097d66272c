#pragma once
// What a scenario report shows of the running game, read through the game's own objects: the
// match (field cells, launcher, score, shots, goal, stars, combo, boosters), the tags of the
// screens and dialogs on stage, and the settings-store values the game uses.

#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

class BubbleGameScene;
class GameBubbleLayer;
class atlasMapLayer;

using SnapshotWriter = rapidjson::Writer<rapidjson::StringBuffer>;

/// The running match's scene layer, or nullptr when no match is on stage.
BubbleGameScene* runningMatch();
/// The running match's HUD and playfield, or nullptr.
GameBubbleLayer* runningHud();
atlasMapLayer* runningPlayfield();

/// True when nothing of the game is in motion: no match on stage, or a match whose field is
/// built, with no bubble moving (a shot in flight is one) or in its removal, and a launcher at
/// rest.
/// A match with a result or offer dialog up counts as settled.
bool gameIsSettled();

/// Writes the members "screens", "match" (null without a match) and "store" into the object
/// being written.
void writeGameState(SnapshotWriter& w);

#include <vector>

struct ScenarioStoreValue;
/// The settings-store values the game uses that the store holds now, in scenario form.
std::vector<ScenarioStoreValue> currentStoreValues();
