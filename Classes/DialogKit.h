#pragma once
// What the game's dialogs share: the dimmed backdrop, the press effect of their buttons, their
// sounds, and the way they find the running match's HUD.

#include <cstdint>

#include "engine/ui/Widget.h"

namespace engine {
class ColorLayer;
class Node;
}  // namespace engine

class GameBubbleLayer;

namespace dialogkit {

/// Opacity of the black layer under a dialog.
constexpr uint8_t kShadeOpacity = 200;

/// Adds a black layer of the window's size at `opacity` to `parent` (z 0) and returns it.
engine::ColorLayer* addShade(engine::Node* parent, uint8_t opacity = kShadeOpacity);
/// Scales `node` to `scale` over `seconds` (replacing a press effect still running).
void scaleTo(engine::Node* node, float scale, float seconds);
/// The press effect: `pressed` on touch began, `rest` on ended or cancelled.
void pressEffect(engine::Node* node, engine::TouchEventType type, float pressed, float rest,
                 float seconds);
/// Plays a named sound effect (silent while effects are off).
void playEffect(const char* name);
/// Tells the platform where a native advert fits under the button row of `panel` (its button
/// panel `buttonPanel` holding `button`), or, without one, moves `uiLayer` down so that the
/// panel ends centred vertically. Returns how far the layer moved (0 with a native advert).
float placeAdvert(engine::Node* uiLayer, engine::Node* panel, engine::Node* buttonPanel,
                  engine::Node* button);
/// The running scene's child with `tag`, or nullptr.
engine::Node* runningChild(int tag);
/// The HUD of the match on screen (tag 39 inside the match layer, tag 41), or nullptr.
GameBubbleLayer* runningHud();

}  // namespace dialogkit
