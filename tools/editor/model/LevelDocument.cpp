/*
 * Keeps one level's state with its history as whole-state snapshots. Edits arrive through apply,
 * or in place through strokeApply between beginStroke and endStroke; each path that alters the
 * state then calls changed, which rebuilds the messages from it.
 */
#include "LevelDocument.h"

#include <cstdio>

namespace leveledit {

namespace {

bool indexed(const std::string& place, const char* list, size_t& index) {
  const std::string head = std::string(list) + "[";
  if (place.compare(0, head.size(), head) != 0) return false;
  return std::sscanf(place.c_str() + head.size(), "%zu", &index) == 1;
}

bool firstPair(const std::string& text, RowCol& cell) {
  for (size_t at = text.find('('); at != std::string::npos; at = text.find('(', at + 1))
    if (std::sscanf(text.c_str() + at, "(%d, %d)", &cell.row, &cell.col) == 2) return true;
  return false;
}

}  // namespace

RowCol messageCell(const contentcheck::Problem& p, const Level& level) {
  size_t i = 0;
  if (indexed(p.place, "bubble", i) && i < level.bubbles.size())
    return {level.bubbles[i].x, level.bubbles[i].y};
  if (indexed(p.place, "tile", i) && i < level.tiles.size())
    return {level.tiles[i].x, level.tiles[i].y};
  // A failed scan can leave cell half filled, as "(5, x)" sets the row to 5, so the fallback
  // returns a fresh RowCol instead.
  RowCol cell;
  if (firstPair(p.place, cell) || firstPair(p.message, cell)) return cell;
  return {};
}

LevelDocument::LevelDocument(int level, EditState initial, GemKeys gems,
                             const contentcheck::LevelRules* rules)
    : level_(level), state_(std::move(initial)), saved_(state_), gems_(std::move(gems)),
      rules_(rules) {
  changed();
}

// Outside a stroke the edit works on a copy, so a rejected edit leaves the state and the redo
// history untouched.
bool LevelDocument::apply(const std::function<bool(EditState&)>& edit) {
  if (inStroke_) return strokeApply(edit);
  EditState next = state_;
  if (!edit(next) || next == state_) return false;
  undo_.push_back(std::move(state_));
  redo_.clear();
  state_ = std::move(next);
  changed();
  return true;
}

void LevelDocument::beginStroke() {
  if (inStroke_) return;
  inStroke_ = true;
  strokeStart_ = state_;
}

// Edits the state in place, so an edit that returns false must not have altered it. No step is
// recorded until endStroke.
bool LevelDocument::strokeApply(const std::function<bool(EditState&)>& edit) {
  if (!edit(state_)) return false;
  changed();
  return true;
}

void LevelDocument::endStroke() {
  if (!inStroke_) return;
  inStroke_ = false;
  // A stroke that ends where it began adds no step and keeps the redo history.
  if (state_ == strokeStart_) return;
  undo_.push_back(std::move(strokeStart_));
  redo_.clear();
}

bool LevelDocument::undo() {
  // An open stroke is closed first, so it becomes the step that is undone.
  endStroke();
  if (undo_.empty()) return false;
  redo_.push_back(std::move(state_));
  state_ = std::move(undo_.back());
  undo_.pop_back();
  changed();
  return true;
}

bool LevelDocument::redo() {
  endStroke();
  if (redo_.empty()) return false;
  undo_.push_back(std::move(state_));
  state_ = std::move(redo_.back());
  redo_.pop_back();
  changed();
  return true;
}

// Must run after state_ is replaced, since messageCell looks up indices in the same level that was
// checked.
void LevelDocument::changed() {
  messages_.clear();
  if (!rules_) return;
  for (contentcheck::Problem& p : rules_->check(level_, levelText()))
    messages_.push_back({p, messageCell(p, state_.level)});
}

}  // namespace leveledit
