// The checker's level rules run on every change, each message with the cell it is about.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "LevelDocument.h"
#include "support/TestSupport.h"

namespace {

using namespace leveledit;
using editortest::bubble;
using editortest::levelFile;

// The rules are built once from the content folder and shared by the suite's tests through a
// static pointer, which is freed after the last test.
class LiveChecks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { rules = new contentcheck::LevelRules(testsupport::contentDir()); }
  static void TearDownTestSuite() {
    delete rules;
    rules = nullptr;
  }
  static contentcheck::LevelRules* rules;

  // Words and cell must match in the same message; the words may be any part of its text.
  static bool mentions(const LevelDocument& doc, const std::string& words, RowCol cell) {
    for (const CheckMessage& m : doc.messages())
      if (m.problem.message.find(words) != std::string::npos && m.cell == cell) return true;
    return false;
  }
};
contentcheck::LevelRules* LiveChecks::rules = nullptr;

TEST_F(LiveChecks, TheFixtureIsClean) {
  ASSERT_TRUE(rules->ready());
  LevelDocument doc(3, editortest::fixtureState(), editortest::gemKeys(), rules);
  // Each message becomes a failure of its own, so a broken fixture shows all its problems at once.
  for (const CheckMessage& m : doc.messages()) ADD_FAILURE() << contentcheck::describe(m.problem);
}

TEST_F(LiveChecks, EachChangeIsCheckedAndTheMessageNamesTheCell) {
  LevelDocument doc(3, editortest::fixtureState(), editortest::gemKeys(), rules);
  Brush b;
  b.key = "y";
  // The fixture fills only rows 0 and 1, so a bubble at row 3, column 4 touches no other.
  doc.apply([&](EditState& s) { return paint(s, doc.gems(), b, {3, 4}); });
  EXPECT_TRUE(mentions(doc, "hangs from nothing", {3, 4}));
  doc.apply([](EditState& s) {
    s.level.goalKey = "cat";
    s.level.goalNumber = 2;
    return true;
  });
  // The goal concerns the whole level, so its message carries the cell {-1, -1}.
  EXPECT_TRUE(mentions(doc, "the field holds 0", {-1, -1}));
  // One undo for each of the two edits; the messages must follow the state back.
  doc.undo();
  doc.undo();
  EXPECT_TRUE(doc.messages().empty());
}

// Row 1 ends at column 9, so column 10 has no cell; parsing still succeeds and leaves the
// complaint to the checker.
TEST_F(LiveChecks, ACellOffTheGridInALoadedFileIsShownAtItsEntry) {
  EditState s;
  std::string error;
  ASSERT_TRUE(parseLevel(levelFile({bubble("r", 0, 0), bubble("r", 0, 1), bubble("r", 0, 2),
                                    bubble("b", 1, 10)}),
                         s.level, error));
  LevelDocument doc(3, s, editortest::gemKeys(), rules);
  EXPECT_TRUE(mentions(doc, "off the grid", {1, 10}));
}

}  // namespace
