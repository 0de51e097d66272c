#pragma once
// A vertical list of cells from a data source. Only the cells in view exist: a cell is asked
// for when it comes into view and is put aside for reuse (dequeueCell) when it leaves. The
// content offset is the position of the content in the view: with the top-down fill order,
// offset (0, viewHeight - contentHeight) shows the first cell at the top, (0, 0) the last at
// the bottom. Dragging scrolls the list, with deceleration after the finger lifts and a bounce
// back inside the bounds; a touch that lifts without having moved taps the cell under it.
//
// A cell is placed so that its box (content size) covers its row, whatever its anchor point.
//
// Drawing is clipped to the view (by renderers that keep pixels).
//
// The view takes part in touch dispatch at its touch priority without swallowing, so menus
// inside its cells still see the touches.

#include <vector>

#include "engine/core/Layer.h"

namespace engine {

class TableView;

class TableViewCell : public Node {
 public:
  static TableViewCell* create();
  /// Index of the row it shows, -1 while set aside.
  int getIdx() const { return idx_; }
  void setIdx(int idx) { idx_ = idx; }

 protected:
  TableViewCell() = default;

 private:
  int idx_ = -1;
};

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfCellsInTableView(TableView* table) = 0;
  /// Size of row idx (rows have the width of the view; the height counts).
  virtual Size tableCellSizeForIndex(TableView* table, int idx) = 0;
  /// The cell for row idx (new, or one taken from table->dequeueCell()).
  virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
};

class TableViewDelegate {
 public:
  virtual ~TableViewDelegate() = default;
  virtual void tableCellTouched(TableView*, TableViewCell*) {}
  virtual void scrollViewDidScroll(TableView*) {}
};

enum class TableViewFillOrder { TopDown, BottomUp };

class TableView : public Layer {
 public:
  /// A view of `viewSize` (touches enabled, priority 0, not swallowing); call reloadData().
  static TableView* create(TableViewDataSource* source, const Size& viewSize);

  void setDataSource(TableViewDataSource* source) { source_ = source; }
  void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
  void setVerticalFillOrder(TableViewFillOrder order);
  TableViewFillOrder getVerticalFillOrder() const { return order_; }

  /// Asks the data source again for the row count and sizes and rebuilds the visible cells.
  void reloadData();
  /// A cell set aside earlier, or nullptr.
  TableViewCell* dequeueCell();
  /// The live cell of row idx, or nullptr when it is not in view.
  TableViewCell* cellAtIndex(int idx) const;
  /// The live cells, in no particular order.
  const std::vector<TableViewCell*>& getLiveCells() const { return live_; }

  /// Moves the content; with `animated` it slides there in 0.15 s. Not clamped to the bounds.
  void setContentOffset(const Vec2& offset, bool animated = false);
  Vec2 getContentOffset() const;
  /// Offsets that show the first and the last row at the edge of the view.
  Vec2 minContainerOffset() const;
  Vec2 maxContainerOffset() const;
  const Size& getViewSize() const { return viewSize_; }
  /// Total height of the rows (width of the view).
  Size getContentSize() const { return Size(viewSize_.width, contentHeight_); }
  bool isDragging() const { return dragging_; }
  bool isScrolling() const;
  void setBounceable(bool b) { bounceable_ = b; }

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  /// Draws the rows clipped to the view.
  void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
             const Color3B& parentColor) override;

 protected:
  TableView();

 private:
  void relayoutCells();
  void placeContainer(float y);
  float cellBottom(int idx) const;  // in the container's space
  int indexAtContentY(float y) const;
  float clampY(float y) const;
  void endTouch();

  TableViewDataSource* source_ = nullptr;
  TableViewDelegate* delegate_ = nullptr;
  TableViewFillOrder order_ = TableViewFillOrder::BottomUp;
  Size viewSize_;
  Node* container_ = nullptr;
  std::vector<float> starts_;  // offsets of the rows from the first one, plus the total
  float contentHeight_ = 0.f;
  std::vector<TableViewCell*> live_;
  std::vector<RefPtr<TableViewCell>> spare_;

  int touchId_ = -1;
  bool dragging_ = false;
  bool touchMoved_ = false;
  Vec2 touchStart_;
  float lastTouchY_ = 0.f;
  float velocity_ = 0.f;  // points per second, after the finger lifts
  float dragVelocity_ = 0.f;
  bool animating_ = false;
  float animFrom_ = 0.f, animTo_ = 0.f, animTime_ = 0.f, animDuration_ = 0.f;
  bool bounceable_ = true;
};

}  // namespace engine
