#pragma once
// The dialogs the menus open but do not build: the free-coins offer (on the menu scene) and
// the gift box (on the level map). Every place where a menu makes or closes one of them goes
// through here. The makers can be replaced (the dialogs' own code installs theirs; tests
// install stand-ins); until then the menus carry on without the dialogs.

#include <functional>

class UiDelegate;

namespace engine {
class Node;
}

namespace MenuDialogs {

/// Tag of the gift box, a child of the running scene.
constexpr int kGiftBoxTag = 5001;
/// Z-order of the gift box in the running scene.
constexpr int kGiftBoxZOrder = 500;

using FreeCoinsOfferMaker = std::function<engine::Node*(UiDelegate* delegate)>;
using GiftBoxMaker = std::function<engine::Node*()>;
using GiftBoxCloser = std::function<void(engine::Node* giftBox)>;

/// A new free-coins offer reporting to `delegate` (not yet added anywhere), or nullptr when
/// the offer cannot be built; the caller then carries on without it.
engine::Node* createFreeCoinsOffer(UiDelegate* delegate);
/// A new gift box (not yet added anywhere), or nullptr when it cannot be built; the caller
/// then starts the level without it.
engine::Node* createGiftBox();
/// Closes a gift box made by createGiftBox.
void closeGiftBox(engine::Node* giftBox);

/// Replace the makers; an empty function restores the built-in behaviour.
void setFreeCoinsOfferMaker(FreeCoinsOfferMaker maker);
void setGiftBoxMaker(GiftBoxMaker maker);
void setGiftBoxCloser(GiftBoxCloser closer);

}  // namespace MenuDialogs
