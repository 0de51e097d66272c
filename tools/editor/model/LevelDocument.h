#pragma once
// The level being edited: its state, the undo and redo history of every change, and the
// content checker's level rules run after each change, each message with the cell it names.

#include <functional>
#include <string>
#include <vector>

#include "tools/check/ContentChecker.h"
#include "LevelEdits.h"

namespace leveledit {

/// A checker message and the cell it is about ({-1, -1} when it names none).
struct CheckMessage {
  contentcheck::Problem problem;
  RowCol cell;
};

class LevelDocument {
 public:
  /// `rules` (may be null: no checks) must outlive the document.
  LevelDocument(int level, EditState initial, GemKeys gems,
                const contentcheck::LevelRules* rules);

  int level() const { return level_; }
  const EditState& state() const { return state_; }
  const GemKeys& gems() const { return gems_; }

  /// Runs one edit as one undo step; false (and no step) when it changed nothing.
  bool apply(const std::function<bool(EditState&)>& edit);
  /// A stroke (a drag of the mouse) is one undo step however many cells it paints.
  void beginStroke();
  bool strokeApply(const std::function<bool(EditState&)>& edit);
  void endStroke();
  bool inStroke() const { return inStroke_; }

  bool undo();
  bool redo();
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  size_t undoSteps() const { return undo_.size(); }

  /// The level file's text as it would be saved.
  std::string levelText() const { return writeLevel(state_.level); }
  /// The checker's messages on the current state.
  const std::vector<CheckMessage>& messages() const { return messages_; }

  /// Changed since the last markSaved (or since loading).
  bool modified() const { return !(state_ == saved_); }
  void markSaved() { saved_ = state_; }

 private:
  void changed();

  int level_;
  EditState state_;
  EditState saved_;
  GemKeys gems_;
  const contentcheck::LevelRules* rules_;
  std::vector<EditState> undo_, redo_;
  bool inStroke_ = false;
  EditState strokeStart_;
  std::vector<CheckMessage> messages_;
};

/// The cell a checker message names, by its place ("bubble[3]", "tile[0]") or the first
/// "(row, col)" of its place or message.
RowCol messageCell(const contentcheck::Problem& p, const Level& level);

}  // namespace leveledit
