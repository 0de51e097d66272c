/*
 * Scrolls a column of rows by moving container_ and keeps cells only for the rows in view.
 * reloadData() turns the row heights into starts_, on which the position and index lookups rest.
 * Drags, flings and animations move the container through placeContainer(), which has
 * relayoutCells() swap the cells and then tells the delegate. update() runs the animation or,
 * failing that, the fling; a new touch stops both.
 */
#include "engine/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Renderer.h"
#include "engine/input/Touch.h"

namespace engine {
namespace {

constexpr float kTapSlop = 7.f;           // points a finger may wander and still tap
constexpr float kAnimatedScroll = 0.15f;  // seconds of an animated offset change
constexpr float kBounceBack = 0.2f;       // seconds to slide back inside the bounds
constexpr float kStopSpeed = 10.f;        // points per second below which a fling stops
constexpr float kFriction = 0.95f;        // speed kept per 1/60 s of a fling
constexpr size_t kMaxSpareCells = 16;

// Quick at first and slowing towards the end: half the time covers about 0.71 of the way.
float easeOut(float u) { return std::sin(u * 1.57079632679f); }

}  // namespace

TableViewCell* TableViewCell::create() {
  TableViewCell* c = new TableViewCell();
  c->autorelease();
  return c;
}

TableView* TableView::create(TableViewDataSource* source, const Size& viewSize) {
  TableView* t = new TableView();
  t->autorelease();
  t->source_ = source;
  t->viewSize_ = viewSize;
  t->setContentSize(viewSize);
  return t;
}

TableView::TableView() {
  container_ = Node::create();
  addChild(container_);
  setTouchEnabled(true);
  setSwallowsTouches(false);
}

void TableView::setVerticalFillOrder(TableViewFillOrder order) {
  if (order == order_) return;
  order_ = order;
  if (!starts_.empty()) reloadData();  // only once the data has been loaded
}

void TableView::reloadData() {
  for (TableViewCell* c : live_) {
    c->setIdx(-1);
    // The reference in spare_ has to be taken before removeFromParent(), which may drop the last
    // other one.
    spare_.push_back(c);
    c->removeFromParent();
  }
  live_.clear();
  while (spare_.size() > kMaxSpareCells) spare_.erase(spare_.begin());
  // n rows give n + 1 ascending entries: heights 40, 60 and 50 make 0, 40, 100, 150. Negative
  // heights count as 0, which keeps the order that the binary search in indexAtContentY() needs.
  starts_.assign(1, 0.f);
  int n = source_ ? std::max(0, source_->numberOfCellsInTableView(this)) : 0;
  for (int i = 0; i < n; ++i)
    starts_.push_back(starts_.back() +
                      std::max(0.f, source_->tableCellSizeForIndex(this, i).height));
  contentHeight_ = starts_.back();
  container_->setContentSize(Size(viewSize_.width, contentHeight_));
  relayoutCells();
}

// Hands out the cell set aside last. Nothing here clears what it showed for its former row, so the
// source must fill it again.
TableViewCell* TableView::dequeueCell() {
  if (spare_.empty()) return nullptr;
  TableViewCell* c = spare_.back().get();
  c->retain();
  c->autorelease();  // alive for the caller after the list lets go
  spare_.pop_back();
  return c;
}

TableViewCell* TableView::cellAtIndex(int idx) const {
  for (TableViewCell* c : live_)
    if (c->getIdx() == idx) return c;
  return nullptr;
}

// Top-down rows are measured from the top of the content: with heights 40, 60 and 50, row 0 has
// its bottom at 150 - 40 = 110. idx must be a valid row.
float TableView::cellBottom(int idx) const {
  size_t i = size_t(idx);
  if (order_ == TableViewFillOrder::TopDown) return contentHeight_ - starts_[i + 1];
  return starts_[i];
}

int TableView::indexAtContentY(float y) const {
  int n = int(starts_.size()) - 1;
  if (n <= 0 || y < 0.f || y > contentHeight_) return -1;
  float fromStart = order_ == TableViewFillOrder::TopDown ? contentHeight_ - y : y;
  auto it = std::upper_bound(starts_.begin(), starts_.end(), fromStart);
  int idx = int(it - starts_.begin()) - 1;
  return std::clamp(idx, 0, n - 1);
}

// Content of 150 in a view of 100 gives -50. Content of 60 gives 40 top-down, which holds the
// short list at the top, and 0 bottom-up.
Vec2 TableView::minContainerOffset() const {
  float y = viewSize_.height - contentHeight_;
  if (order_ == TableViewFillOrder::BottomUp) y = std::min(0.f, y);
  return Vec2(0.f, y);
}

// Never below the minimum, as std::clamp() in clampY() requires; for a short list both limits are
// equal, so it has one resting place.
Vec2 TableView::maxContainerOffset() const {
  if (order_ == TableViewFillOrder::TopDown)
    return Vec2(0.f, std::max(minContainerOffset().y, 0.f));
  return Vec2(0.f, 0.f);
}

float TableView::clampY(float y) const {
  return std::clamp(y, minContainerOffset().y, maxContainerOffset().y);
}

Vec2 TableView::getContentOffset() const { return container_->getPosition(); }

void TableView::setContentOffset(const Vec2& offset, bool animated) {
  velocity_ = 0.f;
  if (!animated) {
    animating_ = false;
    placeContainer(offset.y);
    return;
  }
  animating_ = true;
  animFrom_ = container_->getPositionY();
  animTo_ = offset.y;
  animTime_ = 0.f;
  animDuration_ = kAnimatedScroll;
}

bool TableView::isScrolling() const { return animating_ || velocity_ != 0.f || dragging_; }

void TableView::placeContainer(float y) {
  if (container_->getPosition() == Vec2(0.f, y)) return;
  container_->setPosition(0.f, y);
  relayoutCells();
  if (delegate_) delegate_->scrollViewDidScroll(this);
}

void TableView::relayoutCells() {
  int n = int(starts_.size()) - 1;
  float viewBottom = -container_->getPositionY();
  float viewTop = viewBottom + viewSize_.height;
  auto inView = [&](int i) {
    float bottom = cellBottom(i);
    float top = bottom + (starts_[size_t(i) + 1] - starts_[size_t(i)]);
    return top > viewBottom && bottom < viewTop;
  };
  // k advances only past a kept cell, because erasing moves the next one into its place. The index
  // is compared with n before inView() reads starts_.
  for (size_t k = 0; k < live_.size();) {
    TableViewCell* c = live_[k];
    if (c->getIdx() < n && inView(c->getIdx())) {
      ++k;
      continue;
    }
    c->setIdx(-1);
    spare_.push_back(c);
    c->removeFromParent();
    live_.erase(live_.begin() + long(k));
  }
  while (spare_.size() > kMaxSpareCells) spare_.erase(spare_.begin());
  if (!source_ || n <= 0) return;
  int a = indexAtContentY(std::clamp(viewBottom, 0.f, contentHeight_));
  int b = indexAtContentY(std::clamp(viewTop, 0.f, contentHeight_));
  for (int i = std::min(a, b); i <= std::max(a, b); ++i) {
    // The index range can include a row that merely touches the edge of the view, which inView()
    // drops.
    if (!inView(i) || cellAtIndex(i)) continue;
    TableViewCell* c = source_->tableCellAtIndex(this, i);
    if (!c) continue;
    c->setIdx(i);
    // The cell's box covers its row whatever its anchor point.
    const Size& size = c->getContentSize();
    const Vec2& anchor = c->getAnchorPoint();
    c->setPosition(anchor.x * size.width, cellBottom(i) + anchor.y * size.height);
    if (c->getParent()) c->removeFromParent(false);
    container_->addChild(c);
    live_.push_back(c);
  }
}

bool TableView::onTouchBegan(Touch* touch) {
  if (touchId_ >= 0) return false;
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  Vec2 local = convertToNodeSpace(touch->getLocation());
  if (!Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(local)) return false;
  touchId_ = touch->getId();
  touchStart_ = touch->getLocation();
  lastTouchY_ = touchStart_.y;
  touchMoved_ = false;
  animating_ = false;
  velocity_ = 0.f;
  dragVelocity_ = 0.f;
  return true;
}

void TableView::onTouchMoved(Touch* touch) {
  if (touch->getId() != touchId_) return;
  Vec2 at = touch->getLocation();
  // lastTouchY_ is left alone inside the slop, so the first real step makes up the whole distance
  // from the starting point.
  if (!touchMoved_ && at.distance(touchStart_) <= kTapSlop) return;
  if (!touchMoved_) {
    touchMoved_ = true;
    dragging_ = true;
    lastTouchY_ = touchStart_.y;
  }
  // The drag is measured in the view's space (a scaled view scrolls by the finger's path).
  float dy = convertToNodeSpace(at).y - convertToNodeSpace(Vec2(at.x, lastTouchY_)).y;
  lastTouchY_ = at.y;
  float y = container_->getPositionY();
  float target = y + dy;
  bool outside = target < minContainerOffset().y || target > maxContainerOffset().y;
  // Past a limit the content follows at half the finger's speed, or stops at the limit when
  // bouncing is off.
  if (outside) target = bounceable_ ? y + dy * 0.5f : clampY(target);
  // Smooths the speed, taking each move as 1/60 s: steady steps of 2 points give 60, 90, 105,
  // nearing 120 points per second.
  dragVelocity_ = 0.5f * dragVelocity_ + 0.5f * dy * 60.f;
  placeContainer(target);
}

void TableView::endTouch() {
  touchId_ = -1;
  dragging_ = false;
  float y = container_->getPositionY();
  // Content left outside its limits slides back instead of flinging, which is why onTouchEnded()
  // sets velocity_ before calling endTouch().
  if (clampY(y) != y) {
    velocity_ = 0.f;
    animating_ = true;
    animFrom_ = y;
    animTo_ = clampY(y);
    animTime_ = 0.f;
    animDuration_ = kBounceBack;
  }
}

void TableView::onTouchEnded(Touch* touch) {
  if (touch->getId() != touchId_) return;
  bool tap = !touchMoved_;
  velocity_ = tap ? 0.f : dragVelocity_;
  endTouch();
  if (!tap || !delegate_) return;
  float y = container_->convertToNodeSpace(touch->getLocation()).y;
  TableViewCell* cell = cellAtIndex(indexAtContentY(y));
  if (cell) {
    // Keeps the view alive if the delegate releases it during the call.
    RefPtr<TableView> keep(this);
    delegate_->tableCellTouched(this, cell);
  }
}

void TableView::onTouchCancelled(Touch* touch) {
  if (touch->getId() != touchId_) return;
  velocity_ = 0.f;
  endTouch();
}

void TableView::onEnter() {
  Layer::onEnter();
  scheduleUpdate();
}

void TableView::onExit() {
  // Without this, a touch cut short by leaving the scene would make onTouchBegan() refuse later
  // ones.
  touchId_ = -1;
  dragging_ = false;
  Layer::onExit();
}

void TableView::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                      uint8_t parentOpacity, const Color3B& parentColor) {
  if (!isVisible()) return;
  AffineTransform toWorld = parentToWorld.concat(nodeToParentTransform());
  renderer.pushClip(toWorld.applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height)));
  Layer::visit(renderer, parentToWorld, parentOpacity, parentColor);
  renderer.popClip();
}

void TableView::update(float dt) {
  if (animating_) {
    animTime_ += dt;
    float u = animDuration_ > 0.f ? std::min(1.f, animTime_ / animDuration_) : 1.f;
    float y = animFrom_ + (animTo_ - animFrom_) * easeOut(u);
    if (u >= 1.f) {
      // Cleared before placeContainer(), whose delegate call may start a new animation that must
      // not be cancelled here.
      animating_ = false;
      y = animTo_;
    }
    placeContainer(y);
    return;
  }
  if (dragging_ || velocity_ == 0.f) return;
  float y = container_->getPositionY() + velocity_ * dt;
  // The exponent keeps the slowdown independent of the frame rate: the factor is 0.95 for 1/60 s
  // and 0.9025 for 1/30 s.
  velocity_ *= std::pow(kFriction, dt * 60.f);
  if (std::fabs(velocity_) < kStopSpeed) velocity_ = 0.f;
  if (clampY(y) != y) {
    velocity_ = 0.f;
    y = clampY(y);
  }
  placeContainer(y);
}

}  // namespace engine
