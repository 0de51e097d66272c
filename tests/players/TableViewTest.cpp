// A vertical table view makes only the cells in view, scrolls by offset and by drag, and
// reports taps on cells.

#include <gtest/gtest.h>

#include <set>

#include "PlayersFixtures.h"
#include "engine/ui/TableView.h"

using namespace engine;

namespace {

// A list of equal rows drives a table view through set offsets, animated scrolls, drags and taps,
// and the tests compare live rows, offsets and cell corners with values worked out by hand. Rows
// is both data source and delegate and notes which rows were asked for and tapped. Content y runs
// upwards: at offset y the view shows content from -y to -y + 450, and of 60 rows row i spans 5900
// - 100i to 6000 - 100i. Tests that change Rows call reloadData before they look again.
constexpr float kRow = 100.f;
constexpr float kViewHeight = 450.f;

class Rows : public TableViewDataSource, public TableViewDelegate {
 public:
  int numberOfCellsInTableView(TableView*) override { return count; }
  Size tableCellSizeForIndex(TableView*, int) override { return Size(720, kRow); }
  TableViewCell* tableCellAtIndex(TableView* table, int idx) override {
    asked.push_back(idx);
    // A cell that has left the view is taken first, and a new one is made only when the table has
    // none to give.
    TableViewCell* cell = reuse ? table->dequeueCell() : nullptr;
    if (cell)
      ++reused;
    else
      cell = TableViewCell::create();
    // Reused cells get size and anchor again too, since a test may change the anchor after SetUp
    // has made cells.
    cell->setContentSize(Size(720, kRow));
    cell->setAnchorPoint(anchor);
    return cell;
  }
  void tableCellTouched(TableView*, TableViewCell* cell) override {
    tapped.push_back(cell->getIdx());
  }

  int count = 60;
  Vec2 anchor;
  bool reuse = true;
  int reused = 0;
  std::vector<int> asked;
  std::vector<int> tapped;
};

// The set is sorted, so comparisons do not depend on the order of the live cells.
std::set<int> liveRows(const TableView* t) {
  std::set<int> rows;
  for (TableViewCell* c : t->getLiveCells()) rows.insert(c->getIdx());
  return rows;
}

class TableViewTest : public players::PlayersTest {
 protected:
  void SetUp() override {
    PlayersTest::SetUp();
    table = TableView::create(&rows, Size(720, kViewHeight));
    table->setDelegate(&rows);
    table->setVerticalFillOrder(TableViewFillOrder::TopDown);
    table->setPosition(0, 100);
    scene->addChild(table);
    // Loading comes last, so the first cells are laid out with the top-down order already set.
    table->reloadData();
  }
  Rows rows;
  TableView* table = nullptr;
};

}  // namespace

TEST_F(TableViewTest, SixtyRowsMakeOnlyTheCellsInView) {
  // Offset 0 shows the end of the list: rows 55..59 (450 points show four and a half rows).
  EXPECT_EQ(liveRows(table), (std::set<int>{55, 56, 57, 58, 59}));
  // The list also counts any request made during SetUp, so five means no row outside the view was
  // ever built.
  EXPECT_EQ(rows.asked.size(), 5u);
  EXPECT_EQ(table->getContentSize().height, 6000.f);
}

TEST_F(TableViewTest, TopDownOrderPutsTheFirstRowAtTheTop) {
  table->setContentOffset(table->minContainerOffset());
  // The lowest offset is view height less content height, 450 - 6000 = -5550. The view then shows
  // content 5550 to 6000, which cuts row 4 (5500 to 5600) in half.
  EXPECT_EQ(table->getContentOffset(), Vec2(0, kViewHeight - 6000.f));
  EXPECT_EQ(liveRows(table), (std::set<int>{0, 1, 2, 3, 4}));
  TableViewCell* first = table->cellAtIndex(0);
  // The first row's top edge is the view's top edge.
  EXPECT_EQ(first->convertToWorldSpace(Vec2(0, kRow)), Vec2(0, 100 + kViewHeight));
}

TEST_F(TableViewTest, SettingAnOffsetScrollsThereAtOnceOrInAFewFrames) {
  table->setContentOffset(Vec2(0, -2000));  // rows 35..39 in view, 35 cut at the top
  EXPECT_EQ(liveRows(table), (std::set<int>{35, 36, 37, 38, 39}));
  table->setContentOffset(Vec2(0, -3000), true);
  // An animated scroll has not moved anything until a frame runs.
  EXPECT_EQ(table->getContentOffset(), Vec2(0, -2000));
  frames(12);  // 0.2 s
  EXPECT_EQ(table->getContentOffset(), Vec2(0, -3000));
  EXPECT_EQ(liveRows(table), (std::set<int>{25, 26, 27, 28, 29}));
  EXPECT_GT(rows.reused, 0);  // cells that left the view came back for new rows
}

TEST_F(TableViewTest, DraggingScrollsAndSlowsDownInsideTheBounds) {
  table->setContentOffset(Vec2(0, -3000));
  touches().touchBegan(0, Vec2(360, 300));
  for (int i = 1; i <= 10; ++i) {
    touches().touchMoved(0, Vec2(360, 300 - 20.f * i));  // the finger pulls the list down
    frames(1);
  }
  EXPECT_TRUE(table->isDragging());
  // Ten moves of 20 points take the offset from -3000 to -3200, one point for each point of the
  // finger.
  EXPECT_FLOAT_EQ(table->getContentOffset().y, -3200.f);
  // The finger lifts where its last move ended, so any further scrolling comes from the release
  // itself.
  touches().touchEnded(0, Vec2(360, 100));
  frames(1);
  float afterRelease = table->getContentOffset().y;
  EXPECT_LT(afterRelease, -3200.f);  // it keeps going
  frames(300);
  EXPECT_FALSE(table->isScrolling());
  float rest = table->getContentOffset().y;
  EXPECT_LT(rest, afterRelease);
  EXPECT_GE(rest, table->minContainerOffset().y);
  rows.tapped.clear();
}

TEST_F(TableViewTest, ADragPastTheEndSpringsBackToTheBound) {
  touches().touchBegan(0, Vec2(360, 200));
  touches().touchMoved(0, Vec2(360, 400));  // up past the last row: offset would be +200
  // The upper bound is 0. Only the sign is checked, which leaves open how far a drag may
  // overshoot.
  EXPECT_GT(table->getContentOffset().y, 0.f);
  touches().touchEnded(0, Vec2(360, 400));
  frames(30);
  EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
}

TEST_F(TableViewTest, ATapOnACellIsReportedAndADragIsNot) {
  // Row 59 is the bottom one: view y 100..200.
  touches().touchBegan(0, Vec2(360, 150));
  touches().touchEnded(0, Vec2(362, 152));
  EXPECT_EQ(rows.tapped, std::vector<int>{59});
  touches().touchBegan(0, Vec2(360, 150));
  // Both ends of the drag lie within row 59's span, so it is the 40 points of movement that rule
  // out a tap, where 2 points did not.
  touches().touchMoved(0, Vec2(360, 190));
  touches().touchEnded(0, Vec2(360, 190));
  EXPECT_EQ(rows.tapped, std::vector<int>{59});
  touches().touchBegan(0, Vec2(360, 50));  // below the view: not the table's
  touches().touchEnded(0, Vec2(360, 50));
  EXPECT_EQ(rows.tapped, std::vector<int>{59});
}

TEST_F(TableViewTest, AShortListSitsAtTheTopAndReloadAsksAgain) {
  rows.count = 2;
  table->reloadData();
  // Two rows fill 200 of 450 points, so both bounds are 450 - 200 = 250 and the list has nowhere
  // to scroll.
  EXPECT_EQ(table->minContainerOffset(), table->maxContainerOffset());
  table->setContentOffset(table->minContainerOffset());
  EXPECT_EQ(liveRows(table), (std::set<int>{0, 1}));
  EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Vec2(0, kRow)), Vec2(0, 100 + kViewHeight));
  rows.count = 0;
  table->reloadData();
  EXPECT_TRUE(table->getLiveCells().empty());
}

TEST_F(TableViewTest, ACentredCellStillCoversItsRow) {
  rows.count = 3;
  // A node is placed by its anchor, so a table that ignored it and put the cell at the row's lower
  // left corner would shift it by half its size, to a top left corner of (-360, 500) instead of
  // (0, 550).
  rows.anchor = Vec2(0.5f, 0.5f);
  table->reloadData();
  table->setContentOffset(table->minContainerOffset());
  TableViewCell* first = table->cellAtIndex(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->convertToWorldSpace(Vec2(0, kRow)), Vec2(0, 100 + kViewHeight));
}
