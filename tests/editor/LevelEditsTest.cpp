// The editing operations, each stated as the level file it leaves, and the undo history.
#include <gtest/gtest.h>

#include <functional>

#include "EditorTestSupport.h"
#include "LevelDocument.h"

namespace {

using namespace leveledit;
using editortest::bubble;
using editortest::levelFile;
using editortest::tile;

// The colour matters for gems: a brush with colour 3 leaves "C": 3 in the gem's entries.
Brush brush(const std::string& key, Layer layer = Layer::Bubble, int colour = 0) {
  Brush b;
  b.key = key;
  b.layer = layer;
  b.colour = colour;
  return b;
}

// One row of the table: an edit run on a new fixture state and the complete file text it must
// leave.
struct EditCase {
  const char* name;
  // The result says whether the edit counts as a change; it must be true exactly when `expected`
  // is not empty.
  std::function<bool(EditState&)> edit;
  std::string expected;  // "" when the edit must change nothing
};

class EditTable : public ::testing::TestWithParam<EditCase> {};

// Runs the edit on its own copy of the fixture, so cases cannot affect each other, and compares
// whole files, which also catches damage to cells the edit should have left alone.
TEST_P(EditTable, WritesTheExpectedFile) {
  EditState s = editortest::fixtureState();
  const std::string before = writeLevel(s.level);
  const bool changed = GetParam().edit(s);
  if (GetParam().expected.empty()) {
    EXPECT_FALSE(changed);
    // A refused edit must both report false and leave the text as it was; the return value alone
    // would not show a half-done change.
    EXPECT_EQ(writeLevel(s.level), before);
  } else {
    EXPECT_TRUE(changed);
    EXPECT_EQ(writeLevel(s.level), GetParam().expected);
  }
}

// At namespace scope the edits can use it without capturing it.
const GemKeys kGems = editortest::gemKeys();

// The expected files rest on the grid's shape: even rows have columns 0 to 10, odd rows 0 to 9.
// Mirroring therefore takes column c to 10 - c on row 0 (the blue bubble goes from 2 to 8) and to
// 9 - c on row 1 (0 goes to 9). Entries are listed by row, then by column, whatever the order of
// painting.
INSTANTIATE_TEST_SUITE_P(
    Edits, EditTable,
    ::testing::Values(
        EditCase{"PaintEmptyCellGoesInCellOrder",
                 [](EditState& s) { return paint(s, kGems, brush("y"), {0, 4}); },
                 levelFile({bubble("r", 0, 0), bubble("r", 0, 1), bubble("b", 0, 2),
                            bubble("y", 0, 4), bubble("r", 1, 0)})},
        EditCase{"PaintReplacesKeyKeepsOverlay",
                 [](EditState& s) {
                   // Puts an overlay on the blue bubble first; the repaint then changes the key to
                   // "y" while "F" stays "cloud".
                   paint(s, kGems, brush("cloud", Layer::Overlay), {0, 2});
                   return paint(s, kGems, brush("y"), {0, 2});
                 },
                 levelFile({bubble("r", 0, 0), bubble("r", 0, 1), bubble("y", 0, 2, 0, 0, "cloud"),
                            bubble("r", 1, 0)})},
        EditCase{"PaintSameKeyChangesNothing",
                 [](EditState& s) { return paint(s, kGems, brush("b"), {0, 2}); }, ""},
        EditCase{"PaintBelowTheFieldHeightChangesNothing",
                 [](EditState& s) { return paint(s, kGems, brush("y"), {4, 0}); }, ""},
        EditCase{"PaintOffTheGridChangesNothing",
                 [](EditState& s) { return paint(s, kGems, brush("y"), {1, 10}); }, ""},
        EditCase{"OverlayNeedsABubble",
                 [](EditState& s) { return paint(s, kGems, brush("cloud", Layer::Overlay), {2, 2}); }, ""},
        EditCase{"RightClickErasesBubble",
                 [](EditState& s) { return erase(s, kGems, Layer::Bubble, {0, 1}); },
                 levelFile({bubble("r", 0, 0), bubble("b", 0, 2), bubble("r", 1, 0)})},
        EditCase{"TilesGoUnderBubbles",
                 [](EditState& s) {
                   // Painted in reverse order on purpose for the check: the file must list the
                   // tile of row 0 before that of row 1. The bubble already at {1, 0} stays, as
                   // tiles are a separate layer.
                   paint(s, kGems, brush("star", Layer::Tile), {1, 0});
                   return paint(s, kGems, brush("star", Layer::Tile), {0, 3});
                 },
                 levelFile({bubble("r", 0, 0), bubble("r", 0, 1), bubble("b", 0, 2), bubble("r", 1, 0)},
                           {tile("star", 0, 3), tile("star", 1, 0)})},
        EditCase{"GemCoversItsRing",
                 [](EditState& s) { return paint(s, kGems, brush("gem", Layer::Bubble, 3), {2, 3}); },
                 levelFile({bubble("r", 0, 0), bubble("r", 0, 1), bubble("b", 0, 2), bubble("r", 1, 0),
                            bubble("gem", 1, 2, 1, 3), bubble("gem", 1, 3, 1, 3), bubble("gem", 2, 2, 1, 3),
                            bubble("gem", 2, 3, 0, 3), bubble("gem", 2, 4, 1, 3), bubble("gem", 3, 2, 1, 3),
                            bubble("gem", 3, 3, 1, 3)})},
        EditCase{"GemWithoutItsWholeRingChangesNothing",
                 [](EditState& s) { return paint(s, kGems, brush("gem", Layer::Bubble, 3), {0, 5}); }, ""},
        EditCase{"ErasingARingPieceTakesTheGem",
                 [](EditState& s) {
                   // The gem's centre is {2, 3} and {3, 3} is one of its six ring cells. Erasing
                   // that one piece must remove all seven entries and give back the fixture's
                   // file.
                   paint(s, kGems, brush("gem", Layer::Bubble, 3), {2, 3});
                   return erase(s, kGems, Layer::Bubble, {3, 3});
                 },
                 levelFile({bubble("r", 0, 0), bubble("r", 0, 1), bubble("b", 0, 2), bubble("r", 1, 0)})},
        EditCase{"FillRepaintsTheJoinedGroup",
                 [](EditState& s) { return fill(s, kGems, brush("g"), {0, 0}); },
                 levelFile({bubble("g", 0, 0), bubble("g", 0, 1), bubble("b", 0, 2), bubble("g", 1, 0)})},
        EditCase{"FillOfEmptyStaysInsideTheHeight",
                 [](EditState& s) {
                   // With the height cut to 2, the fill can spread over the empty cells of rows 0
                   // and 1 only. The fixture's bubbles all lie in those rows, so none is lost.
                   setRows(s, 2);
                   return fill(s, kGems, brush("y"), {1, 5});
                 },
                 [] {
                   // The expected list is built in file order: row 0 gets new bubbles in columns 3
                   // to 10, row 1 in columns 1 to 9, 17 in all, around the four that were there.
                   std::vector<std::string> b{bubble("r", 0, 0), bubble("r", 0, 1), bubble("b", 0, 2)};
                   for (int c = 3; c < 11; ++c) b.push_back(bubble("y", 0, c));
                   b.push_back(bubble("r", 1, 0));
                   for (int c = 1; c < 10; ++c) b.push_back(bubble("y", 1, c));
                   return levelFile(b);
                 }()},
        EditCase{"MirrorLeftRight",
                 [](EditState& s) { return mirror(s); },
                 levelFile({bubble("b", 0, 8), bubble("r", 0, 9), bubble("r", 0, 10), bubble("r", 1, 9)})},
        EditCase{"InsertRowMovesEverythingBelowDown",
                 [](EditState& s) { return insertRow(s, 1); },
                 levelFile({bubble("r", 0, 0), bubble("r", 0, 1), bubble("b", 0, 2), bubble("r", 2, 0)})},
        EditCase{"InsertRowDropsWhatHasNoCell",
                 [](EditState& s) {
                   // Column 10 exists on row 0 but not on row 1, so when the new row pushes this
                   // bubble down it has no cell and is dropped; the other four move down and keep
                   // their columns.
                   paint(s, kGems, brush("y"), {0, 10});
                   int dropped = 0;
                   insertRow(s, 0, &dropped);
                   // Returning this comparison lets the table's check for a change test the number
                   // of dropped bubbles too.
                   return dropped == 1;
                 },
                 levelFile({bubble("r", 1, 0), bubble("r", 1, 1), bubble("b", 1, 2), bubble("r", 2, 0)})},
        EditCase{"DeleteRowMovesEverythingBelowUp",
                 [](EditState& s) { return deleteRow(s, 0); },
                 levelFile({bubble("r", 0, 0)})},
        EditCase{"LoweringTheHeightRemovesRowsBelow",
                 [](EditState& s) { return setRows(s, 1); },
                 levelFile({bubble("r", 0, 0), bubble("r", 0, 1), bubble("b", 0, 2)})}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(EditHistory, UndoOfEveryStepGivesBackTheFileOfTheStepBefore) {
  // Without rules the document has nothing to check, so the test is about the history alone.
  LevelDocument doc(3, editortest::fixtureState(), kGems, nullptr);
  // The steps build on each other, and each must change something or the apply below fails. The
  // erase, for instance, hits the gem: its ring piece at {1, 4} is mirrored to column 9 - 4 = 5,
  // moves to row 2 with the inserted row and returns to row 1 with the deleted one.
  const std::vector<std::function<bool(EditState&)>> steps = {
      [](EditState& s) { return paint(s, kGems, brush("y"), {0, 5}); },
      [](EditState& s) { return paint(s, kGems, brush("gem", Layer::Bubble, 2), {2, 4}); },
      [](EditState& s) { return paint(s, kGems, brush("star", Layer::Tile), {1, 1}); },
      [](EditState& s) { return paint(s, kGems, brush("cloud", Layer::Overlay), {0, 0}); },
      [](EditState& s) { return fill(s, kGems, brush("p"), {0, 1}); },
      [](EditState& s) { return mirror(s); },
      [](EditState& s) { return insertRow(s, 1); },
      [](EditState& s) { return deleteRow(s, 0); },
      [](EditState& s) { return erase(s, kGems, Layer::Bubble, {1, 5}); },
      [](EditState& s) {
        // Goal, shots and guide change within one apply, so a single undo has to take back all
        // three.
        s.level.goalNumber = 7;
        s.level.shots = 33;
        s.guide.push_back(GUIDITEM{"guid_pic_aim", 28, "Aim"});
        return true;
      },
  };
  // Entry 0 is the start and entry i the result of step i, so undoing step i must give entry i -
  // 1.
  std::vector<std::string> files{doc.levelText()};
  // Whole states are kept beside the texts because the guide lies outside the level that the text
  // is written from.
  std::vector<EditState> states{doc.state()};
  for (const auto& step : steps) {
    ASSERT_TRUE(doc.apply(step));
    files.push_back(doc.levelText());
    states.push_back(doc.state());
  }
  // Stopping at i > 0 keeps i - 1 in range; the index is unsigned and would wrap below zero.
  for (size_t i = files.size() - 1; i > 0; --i) {
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.levelText(), files[i - 1]) << "undo of step " << i;
    EXPECT_TRUE(doc.state() == states[i - 1]) << "undo of step " << i;
  }
  // With every step taken back there is nothing left to undo, and the document counts as
  // unmodified again.
  EXPECT_FALSE(doc.undo());
  EXPECT_FALSE(doc.modified());
  for (size_t i = 1; i < files.size(); ++i) {
    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(doc.levelText(), files[i]) << "redo of step " << i;
  }
  EXPECT_FALSE(doc.redo());
}

TEST(EditHistory, ADragIsOneStepAndANewEditDropsTheRedo) {
  LevelDocument doc(3, editortest::fixtureState(), kGems, nullptr);
  const std::string start = doc.levelText();
  // The five paints in columns 3 to 7 are separate applies, but between beginStroke() and
  // endStroke() they are gathered into one undo step.
  doc.beginStroke();
  for (int c = 3; c < 8; ++c) doc.apply([c](EditState& s) { return paint(s, kGems, brush("g"), {0, c}); });
  doc.endStroke();
  EXPECT_EQ(doc.undoSteps(), 1u);
  const std::string painted = doc.levelText();
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(doc.levelText(), start);
  EXPECT_TRUE(doc.canRedo());
  // After the undo the cell holds the fixture's blue bubble again, so painting "b" there is no
  // change: apply returns false and the redo survives.
  EXPECT_FALSE(doc.apply([](EditState& s) { return paint(s, kGems, brush("b"), {0, 2}); }));
  EXPECT_TRUE(doc.canRedo()) << "an edit that changes nothing keeps the redo";
  // A real change starts a new line of history, so the undone stroke can no longer be redone.
  ASSERT_TRUE(doc.apply([](EditState& s) { return paint(s, kGems, brush("y"), {0, 2}); }));
  EXPECT_FALSE(doc.canRedo());
  EXPECT_NE(doc.levelText(), painted);
}

}  // namespace
