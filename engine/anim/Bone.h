#pragma once
// One bone of an armature: a node placed by the armature's movements that shows one of its
// displays (pictures, or nodes put in their place by the program).
//
// The armature poses its bones lazily: a frame only advances the movement's clock, and the
// bones take the pose of the current frame when the armature is drawn. Reading or writing a
// bone's pose through the Bone (position, scale, rotation, opacity, display) first brings
// every bone of its armature up to date, so the program sees what an armature posed every
// frame would show. Between frames, a world transform of a node inside an armature is current
// after Armature::updatePose().

#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class Armature;
struct BoneData;

class Bone : public Node {
 public:
  /// Builds the bone's displays (pictures are loaded; a missing one is reported).
  static Bone* create(const BoneData& data);

  const std::string& getBoneName() const { return getName(); }
  /// Puts `display` in slot `index` (0 is the bone's first display); index == count appends.
  /// The node keeps its own position and anchor in the bone's box (content size), so (w/2,
  /// h/2) with anchor (0.5, 0.5) is the middle of the bone. Returns false for a bad index.
  bool replaceDisplay(int index, Node* display);
  /// Shows display `index`; -1 shows none.
  void changeDisplay(int index);
  int getDisplayIndex() const;
  int getDisplayCount() const { return static_cast<int>(displays_.size()); }
  /// The shown display node, or nullptr.
  Node* getDisplay() const;

  // The pose, current whenever it is read or written through the bone.
  void setPosition(const Vec2& p) override;
  using Node::setPosition;
  void setPositionX(float x) { setPosition(Vec2(x, getPosition().y)); }
  void setPositionY(float y) { setPosition(Vec2(getPosition().x, y)); }
  void setScaleX(float s) override;
  void setScaleY(float s) override;
  void setRotation(float degrees) override;
  void setOpacity(uint8_t o) override;
  const Vec2& getPosition() const;
  float getPositionX() const { return getPosition().x; }
  float getPositionY() const { return getPosition().y; }
  float getScale() const { return getScaleX(); }
  float getScaleX() const;
  float getScaleY() const;
  float getRotation() const;
  uint8_t getOpacity() const;

 protected:
  Bone() = default;

 private:
  friend class Armature;
  friend class ArmatureAnimation;
  /// Brings the owning armature's bones to the current frame.
  void syncOwner() const;
  /// Sets the whole pose as the movement gives it, without syncing.
  void setPose(const Vec2& position, const Vec2& scale, float rotation, uint8_t opacity,
               int display);
  void showDisplay(int index);

  Armature* owner_ = nullptr;  // cleared when the armature goes first
  std::vector<RefPtr<Node>> displays_;
  int shown_ = -1;
};

}  // namespace engine
