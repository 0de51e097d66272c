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
