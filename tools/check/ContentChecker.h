#pragma once
// Loads every content file the game reads and reports each reference that would miss at run
// time: unknown catalogue keys, invalid or repeated cells, missing pictures, armatures,
// movements, frame events, widgets, UI actions, shapes and sounds.

#include <memory>
#include <string>
#include <vector>

namespace contentcheck {

struct Problem {
  std::string file;   ///< content path of the file that holds the fault
  std::string place;  ///< where in the file (a row, a member, a widget, an armature)
  std::string message;
};

/// "file: place: message"
std::string describe(const Problem& p);

/// Checks the content folder `dir` (committed text plus generated pictures and sounds).
/// Uses the engine's file utilities with `dir` as the only search path while it runs.
std::vector<Problem> checkContent(const std::string& dir);

struct CheckContext;

/// The checker's rules of one level, for a level held in memory (the level editor checks
/// each change before it is saved): the catalogues of a content folder are read once, then
/// any level text is checked against them.
class LevelRules {
 public:
  /// Reads the catalogues of `dir` through the game's loaders, which it leaves unloaded.
  explicit LevelRules(const std::string& dir);
  ~LevelRules();
  LevelRules(const LevelRules&) = delete;
  LevelRules& operator=(const LevelRules&) = delete;

  /// What the checker reports of `levelText` as the file of level `level`.
  std::vector<Problem> check(int level, const std::string& levelText) const;
  /// False when the catalogues could not be read (their problems are in `catalogueProblems`).
  bool ready() const { return catalogueProblems_.empty(); }
  const std::vector<Problem>& catalogueProblems() const { return catalogueProblems_; }

 private:
  std::unique_ptr<CheckContext> catalogues_;
  std::vector<Problem> catalogueProblems_;
};

}  // namespace contentcheck
