#pragma once
// The scene-graph node: transform, tree, tags, z-order, opacity/colour, actions and timers.
//
// Conventions: rotation in degrees, positive clockwise; a plain node's anchor point is (0, 0)
// (a sprite's is (0.5, 0.5)); the default tag is -1; children are kept sorted by z-order, equal
// z-orders in insertion order (last added is drawn last, i.e. on top). Opacity and colour
// cascade: a node is drawn with its own value multiplied by its parent's displayed value.
//
// A node only runs its actions and timers while it is running (on the stage of the running
// scene). Removing a node from inside one of its own callbacks is safe: the caller keeps it
// alive until the callback returns.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Action;
class Renderer;

class Node : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  static Node* create();
  ~Node() override;

  // ---- tree -------------------------------------------------------------------------------
  /// Retains the child. A child that already has a parent is not added (logged).
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int zOrder);
  virtual void addChild(Node* child, int zOrder, int tag);
  /// Releases the child; with cleanup its actions and timers stop as well.
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  /// First child with the tag, or nullptr.
  Node* getChildByTag(int tag) const;
  /// Children in drawing order (z-order, then insertion order).
  const std::vector<Node*>& getChildren() const;
  int getChildrenCount() const { return static_cast<int>(children_.size()); }
  Node* getParent() const { return parent_; }
  /// Moves the node among its siblings (on top of those that share its new z-order).
  void setZOrder(int z);
  /// The same for one of this node's children; other nodes are ignored.
  void reorderChild(Node* child, int zOrder);
  int getZOrder() const { return zOrder_; }

  // ---- identity ---------------------------------------------------------------------------
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(const std::string& name) { name_ = name; }
  const std::string& getName() const { return name_; }
  /// An unowned pointer the game may attach (not retained).
  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }

  // ---- transform --------------------------------------------------------------------------
  virtual void setPosition(const Vec2& p);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  virtual void setAnchorPoint(const Vec2& a);
  const Vec2& getAnchorPoint() const { return anchor_; }
  /// When set, the position places the node's bottom-left corner, whatever the anchor; the
  /// anchor then only is the pivot of rotation and scale. Layers and scenes set it.
  void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
  virtual void setContentSize(const Size& s);
  const Size& getContentSize() const { return contentSize_; }
  void setScale(float s) { setScaleX(s); setScaleY(s); }
  virtual void setScaleX(float s);
  virtual void setScaleY(float s);
  /// The x scale (the x and y scales may differ; then this is the x one).
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  /// Degrees, positive clockwise.
  virtual void setRotation(float degrees);
  float getRotation() const { return rotation_; }

  /// Node space to parent space.
  AffineTransform nodeToParentTransform() const;
  /// Node space to world (scene) space.
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  /// The content rectangle (0, 0, w, h) in the parent's space.
  Rect boundingBox() const;

  // ---- appearance -------------------------------------------------------------------------
  virtual void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  /// 0 to 255.
  virtual void setOpacity(uint8_t o) { opacity_ = o; }
  uint8_t getOpacity() const { return opacity_; }
  virtual void setColor(const Color3B& c) { color_ = c; }
  const Color3B& getColor() const { return color_; }
  /// Own opacity times the ancestors' (0..255).
  uint8_t getDisplayedOpacity() const;
  Color3B getDisplayedColor() const;

  // ---- life on stage ----------------------------------------------------------------------
  /// Called when the node (or an ancestor) enters the running scene; subclasses call the base.
  virtual void onEnter();
  /// Called after every onEnter of the subtree has run.
  virtual void onEnterTransitionDidFinish();
  virtual void onExit();
  bool isRunning() const { return running_; }
  /// Stops every action and timer of this node and its subtree.
  virtual void cleanup();

  // ---- actions ----------------------------------------------------------------------------
  /// Starts the action on this node; returns it.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  /// First running action with the tag, or nullptr.
  Action* getActionByTag(int tag) const;
  int getNumberOfRunningActions() const;

  // ---- timers -----------------------------------------------------------------------------
  /// Calls update(dt) every frame while running.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt);
  /// Repeats `fn` every `interval` seconds (0 = every frame); the first call comes one interval
  /// after scheduling. Scheduling an existing key replaces it.
  void schedule(const std::function<void(float)>& fn, float interval, const std::string& key);
  /// Calls `fn` once after `delay` seconds.
  void scheduleOnce(const std::function<void(float)>& fn, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();
  /// Holds this node's timers, update and actions (they keep their state) until resumed.
  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();

  // ---- drawing ----------------------------------------------------------------------------
  /// Draws this node's own content with the node-to-world transform; children are drawn by
  /// visit(). Plain nodes draw nothing.
  virtual void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                    const Color3B& color);
  /// Draws the subtree: children with negative z first, then this node, then the others.
  virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld,
                     uint8_t parentOpacity, const Color3B& parentColor);

 protected:
  Node();
  void sortChildrenIfNeeded() const;

 private:
  void insertChild(Node* child, int zOrder, int tag);
  void detachChild(Node* child, bool cleanup);
  void visitChildren(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                     const Color3B& color, bool negative);

  // What the draw walk and the lookups by tag read of every child, hidden ones included, comes
  // first, so that passing over a child touches one cache line: a field layer holds thousands.
  bool visible_ = true;
  mutable bool childrenDirty_ = false;
  int zOrder_ = 0;
  int tag_ = kInvalidTag;
  mutable std::vector<Node*> children_;
  Node* parent_ = nullptr;
  Vec2 position_;

  unsigned arrival_ = 0;  // insertion order among siblings
  std::string name_;
  void* userData_ = nullptr;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1.f, scaleY_ = 1.f;
  float rotation_ = 0.f;
  bool ignoreAnchor_ = false;
  uint8_t opacity_ = 255;
  Color3B color_;
  bool running_ = false;
};

/// The first node tagged `tag` below `root` whose every ancestor up to `root` is visible, depth
/// first in drawing order of the lists (what a finger can find on the screen), or nullptr.
const Node* findVisibleByTag(const Node* root, int tag);
/// The centre of the node's box in world coordinates: where a finger touching it lands.
Vec2 worldCentre(const Node* node);

}  // namespace engine
