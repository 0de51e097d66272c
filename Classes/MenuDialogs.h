#pragma once
// The dialogs the menus open but do not build: the free-coins offer (on the menu scene) and
// the gift box (on the level map). Every place where a menu makes or closes one of them goes
// through here, so that the menus do not depend on how those dialogs are built.

class UiDelegate;

namespace engine {
class Node;
}

namespace MenuDialogs {

/// Tag of the gift box, a child of the running scene.
constexpr int kGiftBoxTag = 5001;
/// Z-order of the gift box in the running scene.
constexpr int kGiftBoxZOrder = 500;

/// A new free-coins offer reporting to `delegate` (not yet added anywhere), or nullptr when
/// the offer cannot be built; the caller then carries on without it.
engine::Node* createFreeCoinsOffer(UiDelegate* delegate);
/// A new gift box (not yet added anywhere), or nullptr when it cannot be built; the caller
/// then starts the level without it.
engine::Node* createGiftBox();
/// Closes a gift box made by createGiftBox.
void closeGiftBox(engine::Node* giftBox);

}  // namespace MenuDialogs
