// The playfield's grid: which cells exist, the neighbour order, cell centres with the scroll
// offset, the nearest free cell and its tie-break, and the free-position test.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Classes/GameBubble.h"
#include "Classes/GameBubbleData.h"
#include "Classes/atlasMapLayer.h"
#include "FieldFixture.h"
#include "engine/core/Director.h"

namespace {

/// A playfield with its grid and nothing else: no world, no level.
class BareField : public atlasMapLayer {
 public:
  // The autorelease pool will drop the creating reference, so a caller that keeps the field past
  // the current frame must retain it, as SetUp does.
  static BareField* make() {
    auto* f = new BareField();
    f->autorelease();
    return f;
  }
};

std::vector<RowCol> around(int row, int col) {
  std::vector<RowCol> out;
  atlasMapLayer::GetAround(row, col, out);
  return out;
}

// Joins the cells in list order, so comparing the text checks order, duplicates and count at once.
std::string cells(const std::vector<RowCol>& list) {
  std::string s;
  for (const RowCol& c : list) s += "(" + std::to_string(c.row) + "," + std::to_string(c.col) + ")";
  return s;
}

class GridTest : public fieldtest::FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    field = BareField::make();
    field->retain();
  }
  void TearDown() override {
    // The grid and list hold plain pointers, and one bubble may fill many cells, so they are
    // emptied before the field goes. The field in turn is released before the session it was made
    // in is torn down.
    for (auto& row : field->bubbleGrid)
      for (auto& cell : row) cell = nullptr;
    field->fieldBubbles.clear();
    field->release();
    FieldTest::TearDown();
  }

  // Read at each call because useScreen can change the window height in the middle of a test.
  float winHeight() const { return engine::Director::instance().getWinSize().height; }

  /// A hanging bubble of catalogue `key` in `cell`: display at the cell's place inside the
  /// field layer, springs marked as attached, entered in the grid and the bubble list.
  GameBubble* hang(const std::string& key, RowCol cell) {
    GameBubble* b = GameBubble::create(GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey(key),
                                       field);
    engine::Node* display = engine::Node::create();
    display->setTag(GameBubble::kDisplayTag);
    engine::Vec2 p = field->getPosByRowAndCol(cell.row, cell.col);
    // getPosByRowAndCol includes the scroll offset, but the display stands in unscrolled field
    // coordinates, so the offset is taken off again. Set scrollOffset before working out expected
    // positions.
    display->setPosition(p.x, p.y - field->scrollOffset);
    b->addChild(display, 2);
    b->setRowColIndex(cell.row, cell.col);
    // The free-position test passes over bubbles that are not jointed, so without this the bubble
    // would block nothing.
    b->jointed = true;
    field->addChild(b);
    field->bubbleGrid[cell.row][cell.col] = b;
    field->fieldBubbles.push_back(b);
    return b;
  }

  BareField* field = nullptr;
};

TEST_F(GridTest, ValidCellsFollowTheRowParity) {
  // Even rows have columns 0 to 10, odd rows 0 to 9, and rows run from 0 to 199. In (-2, 10) the
  // column suits an even row, so only the row can rule it out.
  struct Case { int row, col; bool valid; } cases[] = {
      {0, 0, true},   {0, 10, true},   {1, 10, false}, {1, 9, true},   {199, 10, false},
      {198, 10, true}, {200, 0, false}, {-1, 0, false}, {0, -1, false}, {0, 11, false},
      {-2, 10, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(atlasMapLayer::IsValidPos(c.row, c.col), c.valid) << c.row << "," << c.col;
}

TEST_F(GridTest, NeighboursComeInTheFixedOrderAndOnlyWhenValid) {
  // The order is left, right, above and below in the same column, then above and below in the
  // diagonal column. That column is col - 1 on even rows and col + 1 on odd ones: (2, 5) ends with
  // (1, 4)(3, 4), while (3, 5) ends with (2, 6)(4, 6).
  struct Case { int row, col; const char* expected; } cases[] = {
      {0, 0, "(0,1)(1,0)"},
      {1, 9, "(1,8)(0,9)(2,9)(0,10)(2,10)"},
      {2, 5, "(2,4)(2,6)(1,5)(3,5)(1,4)(3,4)"},
      {3, 5, "(3,4)(3,6)(2,5)(4,5)(2,6)(4,6)"},
      {199, 0, "(199,1)(198,0)(198,1)"},
      {1, 10, ""},   // not a cell, though (1,9) and (0,10) are
      {-1, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(cells(around(c.row, c.col)), c.expected) << c.row << "," << c.col;
}

TEST_F(GridTest, NeighboursAreAppendedWithoutClearing) {
  std::vector<RowCol> out{{7, 7}};
  atlasMapLayer::GetAround(0, 0, out);
  EXPECT_EQ(cells(out), "(7,7)(0,1)(1,0)");
}

TEST_F(GridTest, CellCentresRunFromTheTopOfTheWindow) {
  float h = winHeight();
  // x is 35 + 65 * col, plus 32.5 on odd rows; each row lies 56.274389567 lower than the one
  // before. Row -1 is no valid cell but still has a centre, and its shift goes left, 35 - 32.5 =
  // 2.5, as the remainder of -1 by 2 is -1.
  struct Case { int row, col; double x, dy; } cases[] = {
      {0, 0, 35.0, 32.5},   {0, 10, 685.0, 32.5},  {1, 0, 67.5, 88.774389567},
      {1, 9, 652.5, 88.774389567}, {2, 0, 35.0, 145.048779134}, {-1, 0, 2.5, -23.774389567},
  };
  for (const Case& c : cases) {
    engine::Vec2 p = field->getPosByRowAndCol(c.row, c.col);
    EXPECT_NEAR(p.x, c.x, 1e-4) << c.row << "," << c.col;
    EXPECT_NEAR(p.y, h - c.dy, 1e-3) << c.row << "," << c.col;
  }
}

TEST_F(GridTest, CellCentresUseTheWindowHeightAndTheScrollOffset) {
  // From here row 0 is centred at 1440 - 32.5 = 1407.5, and an offset of 100 raises it to 1507.5.
  useScreen(engine::Size(720, 1440));  // fixed width: the window grows to 1440 points
  ASSERT_FLOAT_EQ(winHeight(), 1440.f);
  EXPECT_NEAR(field->getPosByRowAndCol(0, 0).y, 1407.5f, 1e-4);
  field->scrollOffset = 100.f;
  EXPECT_NEAR(field->getPosByRowAndCol(0, 0).y, 1507.5f, 1e-4);
}

TEST_F(GridTest, NearestFreeCellOfACentreIsThatCell) {
  engine::Vec2 p = field->getPosByRowAndCol(3, 4);
  auto rc = field->GetByPosRowCol(p.x, p.y);
  EXPECT_EQ(rc.first, 3.f);
  EXPECT_EQ(rc.second, 4.f);
}

TEST_F(GridTest, AMidpointGoesToTheLaterCellInRowMajorOrder) {
  engine::Vec2 a = field->getPosByRowAndCol(0, 0), b = field->getPosByRowAndCol(0, 1);
  // The midpoint is x 67.5, exactly 32.5 from both centres, so an equal distance must replace the
  // earlier find.
  auto rc = field->GetByPosRowCol((a.x + b.x) / 2, a.y);
  EXPECT_EQ(rc.first, 0.f);
  EXPECT_EQ(rc.second, 1.f);
  // The extra point of the other overload changes nothing.
  auto rc2 = field->GetByPosRowCol((a.x + b.x) / 2, a.y, engine::Vec2(0, 0));
  EXPECT_EQ(rc2, rc);
}

TEST_F(GridTest, OccupiedCellsAreSkipped) {
  hang("r", RowCol{0, 0});
  engine::Vec2 p = field->getPosByRowAndCol(0, 0);
  auto rc = field->GetByPosRowCol(p.x, p.y);
  EXPECT_EQ(rc.first, 1.f);  // (1, 0) lies 64.98 away, (0, 1) 65
  EXPECT_EQ(rc.second, 0.f);
}

TEST_F(GridTest, AFullGridAnswersTheFirstCell) {
  GameBubble* b = hang("r", RowCol{0, 0});
  // With every cell taken nothing can be chosen and the answer stays (0, 0). A caller can't tell
  // this from a free first cell by the result alone.
  for (auto& row : field->bubbleGrid)
    for (auto& cell : row) cell = b;
  auto rc = field->GetByPosRowCol(300.f, 300.f);
  EXPECT_EQ(rc.first, 0.f);
  EXPECT_EQ(rc.second, 0.f);
}

TEST_F(GridTest, ScrollingOneRowUpMovesTheNearestCellOneRowDown) {
  // Taken before the offset changes, so the point stays put while the cells rise by one row: (4,
  // 4) is now 56.27 away, and the two cells of row 5 only 32.5.
  engine::Vec2 p = field->getPosByRowAndCol(4, 4);
  field->scrollOffset = 56.274389567f;
  auto rc = field->GetByPosRowCol(p.x, p.y);
  // Row 5 is shifted half a cell: (5, 3) and (5, 4) are equally near, the later one wins.
  EXPECT_EQ(rc.first, 5.f);
  EXPECT_EQ(rc.second, 4.f);
}

TEST_F(GridTest, FreePositionTestBlocksWithinTheRadius) {
  hang("r", RowCol{2, 5});
  engine::Vec2 c = field->getPosByRowAndCol(2, 5);
  // The radius lies between 51 and 52 points, measured here straight down from the centre.
  EXPECT_FALSE(field->GetRowColIsNullByPos(c.x, c.y - 51.f));
  EXPECT_TRUE(field->GetRowColIsNullByPos(c.x, c.y - 52.f));
}

TEST_F(GridTest, FreePositionTestFollowsTheScrolledField) {
  field->scrollOffset = 120.f;
  hang("r", RowCol{2, 5});
  engine::Vec2 c = field->getPosByRowAndCol(2, 5);  // includes the offset, like the aim line
  EXPECT_FALSE(field->GetRowColIsNullByPos(c.x, c.y));
  // This is where the cell would be without the scroll. It must read as free, or the test would be
  // ignoring the offset.
  EXPECT_TRUE(field->GetRowColIsNullByPos(c.x, c.y - 120.f));
}

TEST_F(GridTest, AirBubblesAndLooseBubblesDoNotBlock) {
  GameBubble* air = hang("r", RowCol{2, 5});
  // Still jointed and in the grid, so the kind alone must let the position count as free.
  air->bubbleData.kind = 1;
  GameBubble* loose = hang("r", RowCol{4, 5});
  loose->jointed = false;
  for (RowCol cell : {RowCol{2, 5}, RowCol{4, 5}}) {
    engine::Vec2 c = field->getPosByRowAndCol(cell.row, cell.col);
    EXPECT_TRUE(field->GetRowColIsNullByPos(c.x, c.y)) << cell.row;
  }
}

TEST_F(GridTest, BigBubblesAndGemsBlockTheirWholeRing) {
  GameBubble* b = hang("r", RowCol{2, 5});
  engine::Vec2 n = field->getPosByRowAndCol(2, 6);  // right neighbour, 65 from the bubble
  // The bubble is at x 360, its neighbour cell at 425 and the point at 445: too far for the plain
  // radius, yet inside the ring cell's.
  float x = n.x + 20.f, y = n.y;                    // 85 from the bubble, 20 from (2, 6)
  EXPECT_TRUE(field->GetRowColIsNullByPos(x, y));
  b->bubbleData.armatureVariants = 1;
  EXPECT_FALSE(field->GetRowColIsNullByPos(x, y));
  // Reset first, so that kind 6 has to block the ring by itself.
  b->bubbleData.armatureVariants = 0;
  b->bubbleData.kind = 6;
  EXPECT_FALSE(field->GetRowColIsNullByPos(x, y));
}

}  // namespace
