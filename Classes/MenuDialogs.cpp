#include "MenuDialogs.h"

#include "engine/core/Node.h"
#include "engine/services/Log.h"

// The free-coins offer and the gift box are built elsewhere; until they are part of the game
// the menus carry on without them.

namespace MenuDialogs {

engine::Node* createFreeCoinsOffer(UiDelegate*) {
  engine::log("MenuDialogs: the free-coins offer is not part of this build");
  return nullptr;
}

engine::Node* createGiftBox() {
  engine::log("MenuDialogs: the gift box is not part of this build");
  return nullptr;
}

void closeGiftBox(engine::Node* giftBox) {
  if (giftBox) giftBox->removeFromParent();
}

}  // namespace MenuDialogs
