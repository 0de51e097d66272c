#include "MenuDialogs.h"

#include "engine/core/Node.h"
#include "engine/services/Log.h"

namespace MenuDialogs {
namespace {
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
  if (freeCoinsMaker()) return freeCoinsMaker()(delegate);
  engine::log("MenuDialogs: no free-coins offer in this build");
  return nullptr;
}

engine::Node* createGiftBox() {
  if (giftMaker()) return giftMaker()();
  engine::log("MenuDialogs: no gift box in this build; the level starts without it");
  return nullptr;
}

void closeGiftBox(engine::Node* giftBox) {
  if (!giftBox) return;
  if (giftCloser()) {
    giftCloser()(giftBox);
  } else {
    giftBox->removeFromParent();
  }
}

void setFreeCoinsOfferMaker(FreeCoinsOfferMaker maker) { freeCoinsMaker() = std::move(maker); }
void setGiftBoxMaker(GiftBoxMaker maker) { giftMaker() = std::move(maker); }
void setGiftBoxCloser(GiftBoxCloser closer) { giftCloser() = std::move(closer); }

}  // namespace MenuDialogs
