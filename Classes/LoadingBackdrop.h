#pragma once
// The picture of a loading screen, shared by the menu scene and the loading screen between
// map and match: the level background stretched over an area, the "loading" caption a quarter
// of the window up, and above it a spinner that turns forever.

#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace LoadingBackdrop {

constexpr const char* kBackground = "UI/UI/bg/bg_level.jpg";
constexpr const char* kCaption = "UI/UI/level/loading.png";
constexpr const char* kSpinner = "UI/UI/level/load_imge.png";
/// The spinner stands this far above the caption.
constexpr float kSpinnerRise = 70.f;
/// Seconds per quarter turn of the spinner.
constexpr float kQuarterTurn = 0.5f;

/// The background scaled in x and y to `area`, centred in the visible area, with the caption.
/// `between`, when given, is added on the background after the caption and before the
/// spinner (the loading screen's menu).
engine::Sprite* create(const engine::Size& area, engine::Node* between = nullptr);

/// The backdrop's pictures.
std::vector<std::string> pictures();

/// Starts decoding the backdrop's pictures away from the engine thread, for a screen that will
/// leave through a loading screen: the frame that leaves empties the texture cache and builds
/// the backdrop at once, and has no time to decode a window-sized picture.
void prepare();

}  // namespace LoadingBackdrop
