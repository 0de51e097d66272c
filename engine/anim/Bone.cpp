/*
 * Builds a bone node from its data and keeps at most one of its displays attached as a child. The
 * public pose and display calls go through syncOwner first, so they work on the current frame's
 * pose. setPose and showDisplay leave that out, being the steps that apply a pose.
 */
#include "engine/anim/Bone.h"

#include "engine/anim/Armature.h"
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
    // With the anchor at (0, 0) the offset places the picture's own origin in the bone's box. The
    // anchor from the file goes to the bone itself, further down.
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(d.offset);
    bone->displays_.push_back(s);
  }
  Size size = data.size;
  if (!data.hasSize && !bone->displays_.empty()) size = bone->displays_[0]->getContentSize();
  bone->setContentSize(size);
  bone->setAnchorPoint(data.displays.empty() ? Vec2(0.5f, 0.5f) : data.displays[0].anchor);
  bone->showDisplay(bone->displays_.empty() ? -1 : 0);
  return bone;
}

// Does nothing for a bone without an armature.
void Bone::syncOwner() const {
  if (owner_) owner_->updatePose();
}

int Bone::getDisplayIndex() const {
  syncOwner();
  return shown_;
}

Node* Bone::getDisplay() const {
  syncOwner();
  return shown_ >= 0 && shown_ < int(displays_.size()) ? displays_[size_t(shown_)].get() : nullptr;
}

bool Bone::replaceDisplay(int index, Node* display) {
  if (!display || index < 0 || index > int(displays_.size())) return false;
  syncOwner();
  bool showing = index == shown_;
  // The old node must be detached while the slot still holds it. This also sets shown_ to -1;
  // otherwise showDisplay(index) below would see no change and return without attaching the new
  // node.
  if (showing) showDisplay(-1);
  if (index == int(displays_.size()))
    displays_.push_back(display);
  else
    displays_[size_t(index)] = display;
  if (showing) showDisplay(index);
  return true;
}

void Bone::changeDisplay(int index) {
  syncOwner();
  showDisplay(index);
}

void Bone::showDisplay(int index) {
  // An index out of range hides the display: with two displays, 2 acts like -1.
  if (index < -1 || index >= int(displays_.size())) index = -1;
  if (index == shown_) return;
  if (shown_ >= 0 && shown_ < int(displays_.size())) displays_[size_t(shown_)]->removeFromParent(false);
  shown_ = index;
  if (index >= 0) {
    Node* now = displays_[size_t(index)].get();
    if (now->getParent()) now->removeFromParent(false);
    addChild(now, kDisplayZ);
  }
}

void Bone::setPose(const Vec2& position, const Vec2& scale, float rotation, uint8_t opacity,
                   int display) {
  // The Node versions are called by name because the overrides in Bone would sync, asking the
  // armature for a new pose while it is applying one.
  Node::setPosition(position);
  Node::setScaleX(scale.x);
  Node::setScaleY(scale.y);
  Node::setRotation(rotation);
  Node::setOpacity(opacity);
  showDisplay(display);
}

void Bone::setPosition(const Vec2& p) {
  // Syncing comes before the write; a pose still pending would otherwise land on top of the new
  // value later.
  syncOwner();
  Node::setPosition(p);
}

void Bone::setScaleX(float s) {
  syncOwner();
  Node::setScaleX(s);
}

void Bone::setScaleY(float s) {
  syncOwner();
  Node::setScaleY(s);
}

void Bone::setRotation(float degrees) {
  syncOwner();
  Node::setRotation(degrees);
}

void Bone::setOpacity(uint8_t o) {
  syncOwner();
  Node::setOpacity(o);
}

const Vec2& Bone::getPosition() const {
  syncOwner();
  return Node::getPosition();
}

float Bone::getScaleX() const {
  syncOwner();
  return Node::getScaleX();
}

float Bone::getScaleY() const {
  syncOwner();
  return Node::getScaleY();
}

float Bone::getRotation() const {
  syncOwner();
  return Node::getRotation();
}

uint8_t Bone::getOpacity() const {
  syncOwner();
  return Node::getOpacity();
}

}  // namespace engine
