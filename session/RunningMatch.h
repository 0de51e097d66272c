#pragma once
// The match on stage, read through the game's own objects: what the autoplay bot looks at
// before every frame and what a scenario report waits for.

class BubbleGameScene;
class GameBubbleLayer;
class atlasMapLayer;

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

/// The goal counts as reached once the finale has started, whichever counter got there: a tile
/// goal met by bubbles falling away from the tiles raises no removal counter.
bool goalReached(const GameBubbleLayer& hud);

/// The match on stage is being played: its field is ready, the goal is still to reach, shots
/// are left, and no guide, offer or result is up.
bool matchInPlay();
