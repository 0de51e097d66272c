#include "engine/anim/Bone.h"

#include "engine/anim/ArmatureData.h"
#include "engine/core/Sprite.h"

namespace engine {
namespace {
/// Displays draw under the bone's child bones.
constexpr int kDisplayZ = -1;
}  // namespace

Bone* Bone::create(const BoneData& data) {
  Bone* bone = new Bone();
  bone->autorelease();
  bone->setName(data.name);
  for (const DisplayData& d : data.displays) {
    Sprite* s = Sprite::create(d.picture);
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(d.offset);
    bone->displays_.push_back(s);
  }
  Size size = data.size;
  if (!data.hasSize && !bone->displays_.empty()) size = bone->displays_[0]->getContentSize();
  bone->setContentSize(size);
  bone->setAnchorPoint(data.displays.empty() ? Vec2(0.5f, 0.5f) : data.displays[0].anchor);
  bone->changeDisplay(bone->displays_.empty() ? -1 : 0);
  return bone;
}

Node* Bone::getDisplay() const {
  return shown_ >= 0 && shown_ < int(displays_.size()) ? displays_[size_t(shown_)].get() : nullptr;
}

bool Bone::replaceDisplay(int index, Node* display) {
  if (!display || index < 0 || index > int(displays_.size())) return false;
  bool showing = index == shown_;
  if (showing) changeDisplay(-1);
  if (index == int(displays_.size()))
    displays_.push_back(display);
  else
    displays_[size_t(index)] = display;
  if (showing) changeDisplay(index);
  return true;
}

void Bone::changeDisplay(int index) {
  if (index < -1 || index >= int(displays_.size())) index = -1;
  if (index == shown_) return;
  if (Node* old = getDisplay()) old->removeFromParent(false);
  shown_ = index;
  if (Node* now = getDisplay()) {
    if (now->getParent()) now->removeFromParent(false);
    addChild(now, kDisplayZ);
  }
}

}  // namespace engine
