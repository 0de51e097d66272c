// The field draws only what can come into view soon: bubbles more than 200 points above the top
// of the screen are left out of the drawing, and are drawn again once the field comes down;
// so are those whose display is hidden, which would draw nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/GameBubble.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/shiftLayer.h"
#include "MatchFixture.h"
#include "engine/anim/Armature.h"
#include "engine/core/Director.h"

namespace {

constexpr int kRows = 30;

/// Thirty full rows of five colours: lifted by the opening until its bottom reaches the band,
/// it reaches far above the screen.
std::string tallLevel() {
  const char* keys[] = {"b", "g", "r", "y", "p"};
  std::string bubbles;
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < 11 - row % 2; ++col) {
      if (!bubbles.empty()) bubbles += ",";
      bubbles += "{\"key\":\"" + std::string(keys[(row * 3 + col) % 5]) + "\",\"x\":" +
                 std::to_string(row) + ",\"y\":" + std::to_string(col) +
                 ",\"T\":0,\"I\":0,\"C\":0,\"F\":\"N\"}";
    }
  return "{\"ObjChance\":[{\"Key\":\"r\",\"P\":1}],\"sub\":[],\"tile\":[],"
         "\"Star\":{\"star1\":1,\"star2\":2,\"star3\":3},"
         "\"LevelType\":{\"Type\":1,\"Number\":1000,\"Key\":\"r\"},\"BallNumber\":30,"
         "\"bubble\":[" + bubbles + "]}";
}

/// The draw walk reaches a node only when it and every ancestor are visible.
bool drawn(const engine::Node* node) {
  for (; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

/// How far above the top of the screen the bubble's display stands (negative: below it).
float aboveScreen(const GameBubble* b) {
  const engine::Node* d = b->display;
  float y = d->getParent()->convertToWorldSpace(d->getPosition()).y;
  return y - engine::Director::instance().getVisibleSize().height;
}

class FieldDrawingTest : public fieldtest::MatchTest {
 protected:
  std::vector<GameBubble*> bubblesOfRow(int row) const {
    std::vector<GameBubble*> out;
    for (int col = 0; col < 11; ++col)
      if (GameBubble* b = field()->bubbleGrid[row][col]) out.push_back(b);
    return out;
  }
  /// Every field bubble is left out of the drawing exactly when it is more than 200 points
  /// above the screen or its display is hidden (a row without a body, far above the lowest
  /// row): it would draw nothing. Counts those left out for being above and those drawn though
  /// above the screen.
  void expectLeftOutBeyond200(int& leftOut, int& drawnAbove) {
    leftOut = drawnAbove = 0;
    for (int row = 0; row < kRows; ++row)
      for (GameBubble* b : bubblesOfRow(row)) {
        float above = aboveScreen(b);
        if (std::abs(above - 200.f) < 1.f) continue;  // too near the line to say
        EXPECT_EQ(b->isVisible(), above < 200.f && b->display->isVisible())
            << "row " << row << ", " << above << " points above the screen";
        if (above > 200.f) ++leftOut;
        if (above > 0.f && above < 200.f && drawn(b->display)) ++drawnAbove;
      }
  }
};

TEST_F(FieldDrawingTest, BubblesFarAboveTheScreenAreNotDrawnUntilTheFieldComesDown) {
  writeLevel(97, tallLevel());
  startLevel(97);
  // The opening lifts the field with every display shown: only the skip keeps the top rows
  // out of the drawing.
  ticks(60);
  ASSERT_FALSE(field()->getShiftLayer()->introDone);
  int leftOut = 0, drawnAbove = 0;
  expectLeftOutBeyond200(leftOut, drawnAbove);
  EXPECT_GT(leftOut, 0);
  EXPECT_GT(drawnAbove, 0);  // the line is 200 points above the screen, not at its top
  GameBubble* top = bubblesOfRow(0).front();
  EXPECT_FALSE(drawn(top->display));
  EXPECT_TRUE(top->display->isVisible());  // only the bubble's own node is left out

  ASSERT_TRUE(waitIdle());
  ticks(2);
  expectLeftOutBeyond200(leftOut, drawnAbove);
  EXPECT_GT(leftOut, 0);

  // Everything below row 2 goes: the field comes down until row 2 is back in the band.
  for (int row = 3; row < kRows; ++row)
    for (GameBubble* b : bubblesOfRow(row)) {
      field()->bubbleGrid[row][b->getColumnIndex()] = nullptr;
      field()->fieldBubbles.remove(b);
      b->removeBubble2();
    }
  ticks(2);
  ASSERT_TRUE(field()->getShiftLayer()->scrolling);
  ASSERT_TRUE(waitIdle());
  ticks(2);
  ASSERT_LT(aboveScreen(top), 0.f);
  expectLeftOutBeyond200(leftOut, drawnAbove);
  EXPECT_EQ(leftOut, 0);
  for (GameBubble* b : bubblesOfRow(0)) EXPECT_TRUE(drawn(b->display));
}

}  // namespace
