// The node tree: drawing order, transforms, cascading opacity and colour, and ownership.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"

using namespace engine;
using coretest::CountedLayer;

namespace {

// Builds small node trees under the fixture's scene and checks them in two ways. Some tests run
// frames and compare what the renderer recorded, such as fill ids in drawing order, colours and
// transforms. Others ask the nodes directly for converted points, parents, child counts or running
// state. The count of live layers shows when nodes are freed, which depends on the frame having
// emptied the release pool. This helper compares two points axis by axis within 0.001, since
// rotation and scaling leave rounding errors.
void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class NodeTreeTest : public coretest::CoreTest {};

TEST_F(NodeTreeTest, DrawsByZOrderThenInsertionWithNegativeZBeneathTheParent) {
  CountedLayer* parent = CountedLayer::create(1);
  scene->addChild(parent);
  parent->addChild(CountedLayer::create(10), 1);
  parent->addChild(CountedLayer::create(11), -1);
  parent->addChild(CountedLayer::create(12), 0);
  parent->addChild(CountedLayer::create(13), 1);
  parent->addChild(CountedLayer::create(14), 0);
  parent->addChild(CountedLayer::create(15), -1);
  frames(1);
  // Negative z comes first in insertion order (11, 15), then the parent itself (1), then z 0 (12,
  // 14) and z 1 (10, 13).
  EXPECT_EQ(renderer.fillIds(), (std::vector<int>{11, 15, 1, 12, 14, 10, 13}));
}

TEST_F(NodeTreeTest, ChangingZOrderMovesTheNodeOnTopOfItsNewEquals) {
  CountedLayer* a = CountedLayer::create(1);
  CountedLayer* b = CountedLayer::create(2);
  CountedLayer* c = CountedLayer::create(3);
  scene->addChild(a, 5);
  scene->addChild(b, 5);
  scene->addChild(c, 9);
  frames(1);
  EXPECT_EQ(renderer.fillIds(), (std::vector<int>{1, 2, 3}));
  a->setZOrder(9);
  // After both changes c is at 0, b still at 5 and a at 9, which gives the ids 3, 2, 1.
  scene->reorderChild(c, 0);
  frames(1);
  EXPECT_EQ(renderer.fillIds(), (std::vector<int>{3, 2, 1}));
  // The child list itself is kept in drawing order, so c is now at its front although it was added
  // last.
  EXPECT_EQ(scene->getChildren().front(), c);
}

TEST_F(NodeTreeTest, InvisibleNodesHideTheirWholeSubtree) {
  CountedLayer* parent = CountedLayer::create(1);
  parent->addChild(CountedLayer::create(2));
  scene->addChild(parent);
  scene->addChild(CountedLayer::create(3));
  // Only the parent's flag is cleared. Child 2 stays visible by its own flag and is still not
  // drawn.
  parent->setVisible(false);
  frames(1);
  EXPECT_EQ(renderer.fillIds(), (std::vector<int>{3}));
}

TEST_F(NodeTreeTest, TransformAppliesAnchorScaleClockwiseRotationThenPosition) {
  Node* n = Node::create();
  n->setContentSize(Size(100, 50));
  n->setAnchorPoint(Vec2(0.5f, 0.5f));
  n->setPosition(200, 300);
  n->setScaleX(2.f);
  n->setRotation(90.f);  // clockwise: +x turns to -y
  scene->addChild(n);
  // The top-right corner is (50, 25) from the anchor, (100, 25) scaled, (25, -100) turned.
  expectNear(n->convertToWorldSpace(Vec2(100, 50)), Vec2(225, 200));
  // The anchor, (50, 25) in the node's own points, lands on the position whatever the scale and
  // rotation are.
  expectNear(n->convertToWorldSpace(Vec2(50, 25)), Vec2(200, 300));
  // The way back has to undo position, rotation, scale and anchor together, so it returns the
  // corner used above.
  expectNear(n->convertToNodeSpace(Vec2(225, 200)), Vec2(100, 50));

  // The 100 x 50 content is scaled to 200 x 50 and becomes 50 x 200 when turned by 90 degrees.
  // Centred on (200, 300) it spans x 175 to 225 and y 200 to 400.
  Rect box = n->boundingBox();
  EXPECT_NEAR(box.minX(), 175.f, 1e-3f);
  EXPECT_NEAR(box.maxX(), 225.f, 1e-3f);
  EXPECT_NEAR(box.minY(), 200.f, 1e-3f);
  EXPECT_NEAR(box.maxY(), 400.f, 1e-3f);
}

TEST_F(NodeTreeTest, ATaggedNodeIsFoundOnlyWhereEveryAncestorIsVisible) {
  // Returns the new node so that calls can be nested, the inner call giving the parent for the
  // outer one.
  auto add = [](Node* parent, int tag, bool visible) {
    Node* n = Node::create();
    n->setTag(tag);
    n->setVisible(visible);
    parent->addChild(n);
    return n;
  };
  Node* hidden = add(scene, 1, false);
  add(hidden, 7, true);  // visible itself, but under a hidden parent
  Node* shown = add(scene, 2, true);
  Node* deep = add(add(shown, 3, true), 7, true);
  add(scene, 7, true);  // later in the list than the deep one
  // The search goes down into a branch before it moves on to the next sibling, so the deep node
  // wins over the direct child of the scene added after it. The first node tagged 7 is passed over
  // because its parent is hidden.
  EXPECT_EQ(findVisibleByTag(scene, 7), deep);
  // A node's own flag counts as well, not just those of its ancestors.
  EXPECT_EQ(findVisibleByTag(scene, 1), nullptr);
  EXPECT_EQ(findVisibleByTag(scene, 99), nullptr);

  // The centre of the box, through the node's scale and its parents' placement.
  deep->setContentSize(Size(40, 20));
  // With the anchor in the corner, the centre (20, 10) doubles to (40, 20). The outer node's (100,
  // 50) is added to that, giving (140, 70); the node between them sits at its default position and
  // shifts nothing.
  deep->setAnchorPoint(Vec2(0, 0));
  deep->setScale(2.f);
  shown->setPosition(100, 50);
  expectNear(worldCentre(deep), Vec2(140, 70));
}

TEST_F(NodeTreeTest, ChildPositionsAreRelativeToTheParentsBottomLeftCorner) {
  Sprite* parent = Sprite::create();  // anchor (0.5, 0.5)
  parent->setContentSize(Size(40, 20));
  parent->setPosition(100, 100);
  parent->setScale(0.5f);
  Node* child = Node::create();
  child->setPosition(10, 10);
  parent->addChild(child);
  scene->addChild(parent);
  // The parent's corner is at (100 - 10, 100 - 5); the child 10 scaled points further.
  expectNear(child->convertToWorldSpace(Vec2(0, 0)), Vec2(95, 100));
  expectNear(child->convertToNodeSpace(Vec2(95, 100)), Vec2(0, 0));
}

TEST_F(NodeTreeTest, DrawnTransformIsTheNodeToWorldTransform) {
  CountedLayer* outer = CountedLayer::create(1, 100, 100);
  outer->setPosition(50, 60);
  CountedLayer* inner = CountedLayer::create(2, 10, 10);
  // A layer is otherwise placed by its corner. With this off, the anchor (5, 5) is the point that
  // lands on (20, 30).
  inner->setIgnoreAnchorPointForPosition(false);
  inner->setAnchorPoint(Vec2(0.5f, 0.5f));
  inner->setPosition(20, 30);
  inner->setRotation(-45.f);
  inner->setScale(3.f);
  outer->addChild(inner);
  scene->addChild(outer);
  frames(1);
  ASSERT_EQ(renderer.calls.size(), 2u);
  // The parent is drawn before its child of z 0, so the second call belongs to the inner layer.
  AffineTransform drawn = renderer.calls[1].toWorld;
  AffineTransform expected = inner->nodeToWorldTransform();
  expectNear(drawn.apply(Vec2(10, 10)), expected.apply(Vec2(10, 10)));
  // The anchor is not moved by the layer's own rotation or scale: (20, 30) plus the outer corner
  // (50, 60) is (70, 90).
  expectNear(drawn.apply(Vec2(5, 5)), Vec2(70, 90));
}

TEST_F(NodeTreeTest, LayersScaleAboutTheirCentreButArePlacedByTheirCorner) {
  Layer* layer = Layer::create();  // window-sized
  layer->setPosition(0, 0);
  scene->addChild(layer);
  expectNear(layer->convertToWorldSpace(Vec2(0, 0)), Vec2(0, 0));
  layer->setScale(0.5f);
  // The centre of the 720 x 1280 window stays fixed under scaling. The corner moves halfway
  // towards it, from (0, 0) to (180, 320).
  expectNear(layer->convertToWorldSpace(Vec2(360, 640)), Vec2(360, 640));
  expectNear(layer->convertToWorldSpace(Vec2(0, 0)), Vec2(180, 320));
}

TEST_F(NodeTreeTest, OpacityAndColourCascadeMultiplicatively) {
  CountedLayer* parent = CountedLayer::create(255);
  parent->setOpacity(128);
  CountedLayer* child = CountedLayer::create(200);
  child->setOpacity(128);
  child->setColor(Color3B(200, 100, 255));
  // The parent's colour is set after the child's and before the two are joined, so the child's
  // displayed values have to be worked out from the tree and not when its own setter runs.
  parent->setColor(Color3B(255, 128, 255));
  parent->addChild(child);
  scene->addChild(parent);
  frames(1);
  ASSERT_EQ(renderer.calls.size(), 2u);
  EXPECT_EQ(renderer.calls[0].color, Color4B(255, 128, 255, 128));
  // Each channel is the product of both values over 255: green 100 * 128 / 255 is 50, alpha 128 *
  // 128 / 255 is 64. Red and blue meet a parent value of 255 and stay as they are.
  EXPECT_EQ(renderer.calls[1].color, Color4B(200, 50, 255, 64));
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  EXPECT_EQ(child->getDisplayedColor(), Color3B(200, 50, 255));
}

TEST_F(NodeTreeTest, ColourLayerAtOpacity200IsFilledWithThatAlpha) {
  scene->addChild(ColorLayer::create(Color4B(0, 0, 0, 200)));
  frames(1);
  ASSERT_EQ(renderer.calls.size(), 1u);
  EXPECT_EQ(renderer.calls[0].color.a, 200);
  EXPECT_EQ(renderer.calls[0].rect.size, Size(720, 1280));
}

TEST_F(NodeTreeTest, RemovingANodeReleasesItAndItsSubtree) {
  CountedLayer* parent = CountedLayer::create(1);
  parent->addChild(CountedLayer::create(2));
  parent->addChild(CountedLayer::create(3), 0, 77);
  scene->addChild(parent);
  // The frame empties the release pool, which leaves the tree with the only references. Without
  // it, the removals below would not lower the live count at once.
  frames(1);
  EXPECT_EQ(CountedLayer::live, 3);
  parent->removeChildByTag(77);
  EXPECT_EQ(CountedLayer::live, 2);
  EXPECT_EQ(parent->getChildByTag(77), nullptr);
  // The parent goes with its last reference and takes the remaining child along, so the count
  // drops from 2 to 0.
  parent->removeFromParent();
  EXPECT_EQ(CountedLayer::live, 0);
  EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(NodeTreeTest, ANodeIsAddedToOneParentOnly) {
  Node* a = Node::create();
  Node* b = Node::create();
  Node* child = Node::create();
  a->addChild(child);
  // The second add is refused and does not move the child: it keeps its first parent, and b stays
  // empty.
  b->addChild(child);
  EXPECT_EQ(child->getParent(), a);
  EXPECT_EQ(b->getChildrenCount(), 0);
  // A null child is ignored and leaves the count alone.
  a->addChild(nullptr);
  EXPECT_EQ(a->getChildrenCount(), 1);
}

TEST_F(NodeTreeTest, NodesNeverAddedAnywhereAreFreedAfterTheFrame) {
  CountedLayer::create(1);
  // The pool still holds the new layer here. It lets go at the end of the frame, and nothing else
  // has retained it.
  EXPECT_EQ(CountedLayer::live, 1);
  frames(1);
  EXPECT_EQ(CountedLayer::live, 0);
}

TEST_F(NodeTreeTest, EnteringAndLeavingTheStageReachesTheWholeSubtree) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  EXPECT_FALSE(child->isRunning());
  scene->addChild(parent);
  EXPECT_TRUE(child->isRunning());
  // Even without cleanup, leaving the tree ends the running state of the whole subtree.
  parent->removeFromParent(false);
  EXPECT_FALSE(child->isRunning());
}

// A child that, leaving the stage, takes a later sibling away (the parent held its only
// reference) or adds one: the walk goes on over the children it started with, each visited
// once, the one taken away only by its removal, the new one not at all. Short lists and lists
// longer than the walk's copy on the stack alike.
class ExitHook : public Node {
 public:
  // The node keeps the bare pointer to the list without owning it, so the list must outlive every
  // hook that can still leave the stage.
  static ExitHook* create(std::vector<int>* exits, int id) {
    auto* n = new ExitHook();
    n->exits_ = exits;
    n->id_ = id;
    n->autorelease();
    return n;
  }
  std::function<void()> onExitDo;
  void onExit() override {
    // The id is noted before the hook runs, so a removal made by the hook shows up after this
    // node's own entry.
    exits_->push_back(id_);
    if (onExitDo) onExitDo();
    Node::onExit();
  }

 private:
  std::vector<int>* exits_ = nullptr;
  int id_ = 0;
};

TEST_F(NodeTreeTest, AChildLeavingMayRemoveOrAddSiblingsWhileTheWalkGoesOn) {
  for (int count : {3, 40}) {
    SCOPED_TRACE(count);
    std::vector<int> exits;
    Node* parent = Node::create();
    scene->addChild(parent);
    std::vector<ExitHook*> kids;
    for (int i = 0; i < count; ++i) {
      kids.push_back(ExitHook::create(&exits, i));
      parent->addChild(kids.back());
    }
    frames(1);  // the pool lets go: the parent holds each child's only reference
    Node* p = parent;
    ExitHook* second = kids[1];
    kids[0]->onExitDo = [p, second, &exits] {
      second->removeFromParent(true);  // its last reference: only the walk keeps it alive
      p->addChild(ExitHook::create(&exits, 1000));
    };
    parent->removeFromParent(true);
    // Child 1 is recorded by its removal inside child 0's hook, and the walk must not record it
    // again. The newcomer's 1000 must not appear at all.
    std::vector<int> expected = {0, 1};
    for (int i = 2; i < count; ++i) expected.push_back(i);
    EXPECT_EQ(exits, expected);
    frames(1);  // the autoreleased ones go; freed memory touched would show under the sanitizer
  }
}

TEST_F(NodeTreeTest, DefaultsFollowTheEngineConventions) {
  EXPECT_EQ(Node::create()->getAnchorPoint(), Vec2(0, 0));
  EXPECT_EQ(Sprite::create()->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(Node::create()->getTag(), -1);
  EXPECT_EQ(Layer::create()->getContentSize(), Size(720, 1280));
  // A sprite without a texture has no size, while a plain layer takes the size of the window.
  EXPECT_EQ(Sprite::create()->getContentSize(), Size(0, 0));
}

}  // namespace
