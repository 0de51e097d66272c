/*
 * Makes and closes the menus' two dialogs, each through a replaceable function held in a
 * function-local static. An installed function is asked first; while it is empty, the built-in
 * class does the work.
 */
#include "MenuDialogs.h"

#include "Giftbox.h"
#include "videoFreeCoinsLayer.h"
#include "engine/core/Node.h"

namespace MenuDialogs {
namespace {
// Built on first use, so a setter can run during another file's static initialisation.
FreeCoinsOfferMaker& freeCoinsMaker() {
  static FreeCoinsOfferMaker maker;
  return maker;
}
GiftBoxMaker& giftMaker() {
  static GiftBoxMaker maker;
  return maker;
}
GiftBoxCloser& giftCloser() {
  static GiftBoxCloser closer;
  return closer;
}
}  // namespace

engine::Node* createFreeCoinsOffer(UiDelegate* delegate) {
  // An installed maker's result is final: nullptr from it does not fall back to the built-in
  // offer.
  if (freeCoinsMaker()) return freeCoinsMaker()(delegate);
  videoFreeCoinsLayer* offer = videoFreeCoinsLayer::create();
  if (offer) offer->setDelegate(delegate);
  return offer;
}

engine::Node* createGiftBox() {
  if (giftMaker()) return giftMaker()();
  return Giftbox::create();
}

void closeGiftBox(engine::Node* giftBox) {
  if (!giftBox) return;
  if (giftCloser()) {
    giftCloser()(giftBox);
  } else if (auto* box = dynamic_cast<Giftbox*>(giftBox)) {
    box->closeGiftBox(box);
  } else {
    // A box of another class, with no closer installed, is just detached.
    giftBox->removeFromParent();
  }
}

void setFreeCoinsOfferMaker(FreeCoinsOfferMaker maker) { freeCoinsMaker() = std::move(maker); }
void setGiftBoxMaker(GiftBoxMaker maker) { giftMaker() = std::move(maker); }
void setGiftBoxCloser(GiftBoxCloser closer) { giftCloser() = std::move(closer); }

}  // namespace MenuDialogs
