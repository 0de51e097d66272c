/*
 * Keeps a tree of reference-counted nodes and passes stage events, cleanup and drawing down
 * through it. A parent holds one reference to each child while the child's pointer back is bare,
 * so whoever takes a child out clears that pointer before the release. Adding and restacking may
 * leave the child list marked dirty; lookups and drawing sort it when they need the order. Stage
 * callbacks walk a snapshot because they may change the tree, whereas drawing walks the list
 * itself. Actions and timers live with the director's action manager and scheduler, keyed by node,
 * so a dying node must be taken off both.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/services/Log.h"

namespace engine {
namespace {

// Siblings with equal z keep the order in which they arrived; one counter for all nodes is
// enough because only the relative order among siblings matters.
unsigned nextArrival() {
  static unsigned counter = 0;
  return ++counter;
}

// Treats 255 as one and rounds to the nearest step: 128 by 128 gives (16384 + 127) / 255 = 64, and
// 255 leaves the other factor unchanged. The product is formed in int, so it does not wrap.
uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

Color3B multiply(const Color3B& a, const Color3B& b) {
  return {multiply(a.r, b.r), multiply(a.g, b.g), multiply(a.b, b.b)};
}

// Walks a snapshot of the children, each held for the walk: a callback may add or remove
// siblings while it runs. A short list is copied on the stack: leaving a match walks thousands
// of nodes with a child or two each, twice, and a heap copy for each was most of that work.
template <class Fn>
void forEachChildSafely(Node* parent, const std::vector<Node*>& children, Fn fn) {
  const std::size_t count = children.size();
  if (count == 0) return;
  constexpr std::size_t kOnStack = 16;
  Node* onStack[kOnStack];
  std::vector<Node*> onHeap;
  Node** snapshot = onStack;
  if (count > kOnStack) {
    onHeap.assign(children.begin(), children.end());
    snapshot = onHeap.data();
  } else {
    std::copy(children.begin(), children.end(), onStack);
  }
  // All are held before the first callback, which may drop a sibling further along. The parent
  // test then passes over children an earlier callback removed; those added meanwhile are not in
  // the snapshot.
  for (std::size_t i = 0; i < count; ++i) snapshot[i]->retain();
  for (std::size_t i = 0; i < count; ++i)
    if (snapshot[i]->getParent() == parent) fn(snapshot[i]);
  for (std::size_t i = 0; i < count; ++i) snapshot[i]->release();
}

}  // namespace

Node* Node::create() {
  Node* n = new Node();
  n->autorelease();
  return n;
}

Node::Node() : arrival_(nextArrival()) {}

Node::~Node() {
  Director& director = Director::instance();
  director.getActionManager().resumeTarget(this);  // forget a pause: the address may come back
  director.getActionManager().removeAllActionsFromTarget(this);
  director.getScheduler().unscheduleAll(this);
  // A child held elsewhere outlives this node, so its parent pointer must not be left dangling. No
  // exit or cleanup callback is sent from here.
  for (Node* child : children_) {
    child->parent_ = nullptr;
    child->release();
  }
}

// ---- tree -------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

// The shorter forms fill in the child's own z and tag; a null child is passed on so that the full
// form logs it.
void Node::addChild(Node* child, int zOrder) {
  addChild(child, zOrder, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
  if (!child) {
    log("node: addChild with no child ignored");
    return;
  }
  if (child->parent_ || child == this) {
    log("node: addChild of a node that already has a parent ignored (tag %d)", child->tag_);
    return;
  }
  insertChild(child, zOrder, tag);
  // On a running node the child enters at once; otherwise it enters later, with this node's own
  // onEnter.
  if (running_) {
    child->onEnter();
    if (child->parent_ == this) child->onEnterTransitionDidFinish();
  }
}

void Node::insertChild(Node* child, int zOrder, int tag) {
  child->retain();
  child->parent_ = this;
  child->zOrder_ = zOrder;
  child->tag_ = tag;
  child->arrival_ = nextArrival();
  // A new child has the latest arrival, so appending keeps the order unless its z is below the
  // last one's: after z 0, 5 another 5 needs no sort, a 3 does.
  if (!children_.empty() && !childrenDirty_) {
    const Node* last = children_.back();
    if (last->zOrder_ > zOrder) childrenDirty_ = true;
  }
  children_.push_back(child);
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
  // Keep the child alive through its exit callbacks, which may remove further nodes.
  RefPtr<Node> keep(child);
  if (child->running_) child->onExit();
  if (cleanup) child->cleanup();
  // Looked up only now, because the callbacks above may have changed or sorted the list and an
  // earlier iterator would be stale.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end() || child->parent_ != this) return;  // moved away during onExit
  children_.erase(it);
  child->parent_ = nullptr;
  child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) {
    removeChild(child, cleanup);
  } else {
    log("node: removeChildByTag(%d) found no child", tag);
  }
}

void Node::removeAllChildren(bool cleanup) {
  std::vector<Node*> taken;
  // The list is emptied before any callback runs. A removeChild called from one then finds nothing
  // to erase and returns without releasing, so each child is released once, below; children added
  // meanwhile go into the fresh list and stay.
  taken.swap(children_);
  childrenDirty_ = false;
  for (Node* child : taken) {
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
  }
}

void Node::removeFromParent(bool cleanup) {
  // This may destroy the node if the parent held the last reference, so nothing may touch it
  // afterwards.
  if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
  // Sorting first makes the result predictable when tags repeat: the child drawn earliest wins.
  // Only direct children are searched.
  sortChildrenIfNeeded();
  for (Node* child : children_) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
  sortChildrenIfNeeded();
  // This is the live list, not a copy: adding, removing or restacking children while walking it
  // upsets the walk.
  return children_;
}

void Node::setZOrder(int z) {
  zOrder_ = z;
  // Renewed even when z stays the same: with A and B both at 0, setting A to 0 again puts it above
  // B.
  arrival_ = nextArrival();
  if (parent_) parent_->childrenDirty_ = true;
}

void Node::reorderChild(Node* child, int zOrder) {
  if (child && child->parent_ == this) child->setZOrder(zOrder);
}

void Node::sortChildrenIfNeeded() const {
  if (!childrenDirty_) return;
  // (z, arrival) is a total order, so an unstable sort is deterministic and needs no buffer.
  std::sort(children_.begin(), children_.end(), [](const Node* l, const Node* r) {
    return l->zOrder_ != r->zOrder_ ? l->zOrder_ < r->zOrder_ : l->arrival_ < r->arrival_;
  });
  childrenDirty_ = false;
}

// ---- transform --------------------------------------------------------------------------

void Node::setPosition(const Vec2& p) { position_ = p; }
void Node::setAnchorPoint(const Vec2& a) { anchor_ = a; }
void Node::setContentSize(const Size& s) { contentSize_ = s; }
void Node::setScaleX(float s) { scaleX_ = s; }
void Node::setScaleY(float s) { scaleY_ = s; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

AffineTransform Node::nodeToParentTransform() const {
  // p' = position + R * S * (p - anchorInPoints), R turning clockwise (y up).
  float radians = rotation_ * 0.017453292519943295f;
  float cs = 1.f, sn = 0.f;
  if (rotation_ != 0.f) {
    cs = std::cos(radians);
    sn = std::sin(radians);
  }
  AffineTransform t;
  // At 90 degrees cs is 0 and sn is 1, so at scale 1 the point (1, 0) goes to (0, -1): right turns
  // to down, which is clockwise with y up.
  t.a = cs * scaleX_;
  t.b = -sn * scaleX_;
  t.c = sn * scaleY_;
  t.d = cs * scaleY_;
  float ax = anchor_.x * contentSize_.width;
  float ay = anchor_.y * contentSize_.height;
  // Chosen so that the anchor lands on the position: unrotated at scale 1, size 100 x 50, anchor
  // (0.5, 0.5) and position (200, 100) give (150, 75).
  t.tx = position_.x - (t.a * ax + t.c * ay);
  t.ty = position_.y - (t.b * ax + t.d * ay);
  // Adding the unscaled anchor offset back puts the corner of that example at (200, 100). At scale
  // 2 it moves to (150, 75), as the node grows about its anchor.
  if (ignoreAnchor_) {
    t.tx += ax;
    t.ty += ay;
  }
  return t;
}

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  // The parent's transform stands on the left because the node's own applies first. Nothing is
  // cached, so each call costs a walk to the topmost ancestor.
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
  return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return worldToNodeTransform().apply(worldPoint);
}

Rect Node::boundingBox() const {
  // Covers this node's content size alone; children reaching beyond it do not widen the box.
  return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- appearance -------------------------------------------------------------------------

uint8_t Node::getDisplayedOpacity() const {
  uint8_t o = opacity_;
  for (const Node* p = parent_; p; p = p->parent_) o = multiply(o, p->opacity_);
  return o;
}

Color3B Node::getDisplayedColor() const {
  Color3B c = color_;
  for (const Node* p = parent_; p; p = p->parent_) c = multiply(c, p->color_);
  return c;
}

// ---- life on stage ----------------------------------------------------------------------

void Node::onEnter() {
  // Set before the walk, so that a child added by one of these callbacks enters through addChild,
  // and just once since the snapshot lacks it.
  running_ = true;
  forEachChildSafely(this, children_, [](Node* c) { c->onEnter(); });
}

void Node::onEnterTransitionDidFinish() {
  forEachChildSafely(this, children_, [](Node* c) { c->onEnterTransitionDidFinish(); });
}

void Node::onExit() {
  // Children leave first, while this node still counts as running. Once the flag drops, the
  // scheduler skips its timers without removing them.
  forEachChildSafely(this, children_, [](Node* c) { c->onExit(); });
  running_ = false;
}

namespace {

// Cleanups under way: the outermost one takes the whole tree's callbacks off the scheduler.
int cleanupDepth = 0;

void collectTree(const Node* node, std::vector<const Node*>& out) {
  out.push_back(node);
  for (const Node* child : node->getChildren()) collectTree(child, out);
}

}  // namespace

void Node::cleanup() {
  if (cleanupDepth == 0 && !children_.empty()) {
    // One walk of the scheduler's lists for the tree rather than one per node (leaving a
    // match cleans up thousands); the nodes below then find nothing left to take off.
    std::vector<const Node*> tree;
    collectTree(this, tree);
    Director::instance().getScheduler().unscheduleAll(tree);
  }
  // While this is above zero, cleanups of nodes below skip the bulk pass. Each still unschedules
  // itself, which catches timers set since that pass.
  ++cleanupDepth;
  stopAllActions();
  unscheduleAllCallbacks();
  forEachChildSafely(this, children_, [](Node* c) { c->cleanup(); });
  --cleanupDepth;
}

// ---- actions ----------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (!action) {
    log("node: runAction with no action ignored");
    return nullptr;
  }
  Director::instance().getActionManager().addAction(action, this);
  return action;
}

void Node::stopAllActions() {
  Director::instance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
  Director::instance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
  Director::instance().getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
  return Director::instance().getActionManager().getActionByTag(tag, this);
}

int Node::getNumberOfRunningActions() const {
  return Director::instance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// ---- timers -----------------------------------------------------------------------------

void Node::scheduleUpdate() { Director::instance().getScheduler().scheduleUpdate(this, 0); }

void Node::unscheduleUpdate() { Director::instance().getScheduler().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& fn, float interval, const std::string& key) {
  // The -1 repeats forever, and passing the interval as delay as well puts the first call one
  // interval away: 0.5 fires first after half a second.
  Director::instance().getScheduler().schedule(this, key, fn, interval, -1, interval);
}

void Node::scheduleOnce(const std::function<void(float)>& fn, float delay,
                        const std::string& key) {
  // Zero repeats means no call beyond the first. A delay of 0 waits for a scheduler update rather
  // than calling at once. Keys are shared with schedule(), so either replaces the other's timer.
  Director::instance().getScheduler().schedule(this, key, fn, 0.f, 0, delay);
}

void Node::unschedule(const std::string& key) {
  Director::instance().getScheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
  return Director::instance().getScheduler().isScheduled(this, key);
}

// Also forgets a pause in the scheduler, though not one in the action manager.
void Node::unscheduleAllCallbacks() { Director::instance().getScheduler().unscheduleAll(this); }

void Node::pauseSchedulerAndActions() {
  // Holds this node alone, not its children. Timers scheduled during the pause start out paused
  // too.
  Director::instance().getScheduler().pauseTarget(this);
  Director::instance().getActionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
  Director::instance().getScheduler().resumeTarget(this);
  Director::instance().getActionManager().resumeTarget(this);
}

// ---- drawing ----------------------------------------------------------------------------

void Node::draw(Renderer&, const AffineTransform&, uint8_t, const Color3B&) {}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                 const Color3B& parentColor) {
  if (!visible_) return;
  AffineTransform toWorld = parentToWorld.concat(nodeToParentTransform());
  uint8_t opacity = multiply(opacity_, parentOpacity);
  Color3B color = multiply(color_, parentColor);
  // Must come before both passes: they rely on negative z being at the front.
  sortChildrenIfNeeded();
  visitChildren(renderer, toWorld, opacity, color, true);
  draw(renderer, toWorld, opacity, color);
  visitChildren(renderer, toWorld, opacity, color, false);
}

void Node::visitChildren(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                         const Color3B& color, bool negative) {
  // Drawing does not change the tree, so the sorted list is walked in place (no allocation);
  // the children of negative z are its first part.
  for (Node* child : children_) {
    bool below = child->zOrder_ < 0;
    // In a sorted list the first child at z 0 or more ends the negative part. With z -1, 0, 2 the
    // first pass draws -1 and the second 0 and 2.
    if (negative && !below) break;
    if (below && !negative) continue;
    child->visit(renderer, toWorld, opacity, color);
  }
}

const Node* findVisibleByTag(const Node* root, int tag) {
  // The root's own tag and visibility are not tested. A hidden child rules out its whole subtree,
  // and a child is tried before its descendants.
  for (const Node* child : root->getChildren()) {
    if (!child->isVisible()) continue;
    if (child->getTag() == tag) return child;
    if (const Node* found = findVisibleByTag(child, tag)) return found;
  }
  return nullptr;
}

Vec2 worldCentre(const Node* node) {
  const Size& size = node->getContentSize();
  // The midpoint is taken in node space, so rotation, scale and anchors up the chain are accounted
  // for by the conversion.
  return node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
}

}  // namespace engine
