/*
 * Builds a match around a hand-made level and lets a test fill, empty and watch its field. Bubble
 * entries become level text, which is written and started; the waiting helpers then tick the match
 * frame by frame until the scroll layer reports the state they want. Edits to the field keep its
 * grid and its bubble list in step, and the readers at the end query the running match.
 */
#include "ScrollFixture.h"

#include <box2d/box2d.h>

#include <sstream>

#include "Classes/GameBubble.h"
#include "Classes/GameBubbleData.h"
#include "Classes/MoveLayerUtility.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/shiftLayer.h"
#include "engine/core/Layer.h"

namespace scrolltest {

std::string levelJson(const std::vector<Cell>& bubbles) {
  std::ostringstream out;
  out << R"({"ObjChance": [{"Key": "r", "P": 30}, {"Key": "y", "P": 30}, {"Key": "b", "P": 40}],)"
      << R"("bubble": [)";
  for (size_t i = 0; i < bubbles.size(); ++i) {
    const Cell& c = bubbles[i];
    // The row goes out as x and the column as y: the cell {"gem", 1, 3, 1, 1} gives x 1, y 3, I 1,
    // C 1.
    out << (i ? ", " : "") << R"({"key": ")" << c.key << R"(", "x": )" << c.row
        << R"(, "y": )" << c.col << R"(, "T": 0, "I": )" << c.I << R"(, "C": )" << c.C
        << R"(, "F": "N"})";
  }
  out << R"(], "sub": [], "tile": [], "Star": {"star1": 100, "star2": 200, "star3": 300},)"
      << R"("LevelType": {"Type": 1, "Number": 10, "Key": "r"}, "BallNumber": 30})";
  return out.str();
}

void ScrollTest::startField(const std::vector<Cell>& bubbles) {
  // Level 4 has no tutorial pages: a guide over the field would take the touches.
  writeLevel(4, levelJson(bubbles));
  startLevel(4);
}

bool ScrollTest::waitForOpeningEnd(int maxFrames) {
  for (int i = 0; i < maxFrames && !scroll()->introDone; ++i) ticks(1);
  return scroll()->introDone;
}

bool ScrollTest::waitForRest(int maxFrames) {
  // A move may start only on the frame after a measure, so one quiet frame is not enough.
  int quiet = 0;
  // A scrolling frame puts the count back to zero, so the three still frames must be consecutive;
  // with maxFrames below 3 the result is false.
  for (int i = 0; i < maxFrames && quiet < 3; ++i) {
    ticks(1);
    quiet = scroll()->scrolling ? 0 : quiet + 1;
  }
  return quiet >= 3;
}

GameBubble* ScrollTest::hang(const std::string& key, RowCol cell) {
  atlasMapLayer* f = field();
  GameBubble* b = GameBubble::create(GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey(key), f);
  b->initBody(f->getWorld(), f->groundBody, cell, true, 2);
  f->fieldLayer->addChild(b, atlasMapLayer::kFieldBubbleZ);
  // The slot, the bubble's own indices and the list entry must agree, because takeAway looks the
  // bubble up by slot and then searches the list for the same pointer.
  f->bubbleGrid[cell.row][cell.col] = b;
  b->setRowColIndex(cell.row, cell.col);
  f->fieldBubbles.push_back(b);
  return b;
}

void ScrollTest::takeAway(RowCol cell) {
  atlasMapLayer* f = field();
  GameBubble* b = f->bubbleGrid[cell.row][cell.col];
  // On an empty cell this leaves takeAway before anything changes, but the calling test runs on.
  ASSERT_NE(b, nullptr) << "no bubble in (" << cell.row << "," << cell.col << ")";
  f->bubbleGrid[cell.row][cell.col] = nullptr;
  for (auto it = f->fieldBubbles.begin(); it != f->fieldBubbles.end(); ++it) {
    if (*it == b) {
      f->fieldBubbles.erase(it);
      break;
    }
  }
  b->removeBubble2();
}

shiftLayer* ScrollTest::scroll() const { return field()->getShiftLayer(); }

shootLineContainer* ScrollTest::line() const { return field()->getShootLine(); }

float ScrollTest::lowestY() const { return scroll()->mover->getLowestY(); }

float ScrollTest::groundY() const { return field()->groundBody->GetPosition().y; }

int ScrollTest::staticBodies() const {
  int n = 0;
  for (b2Body* b = field()->getWorld()->GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_staticBody) ++n;
  return n;
}

}  // namespace scrolltest
