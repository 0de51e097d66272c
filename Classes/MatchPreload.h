#pragma once
// Pictures a match would otherwise read from disk the first time it shows them: in the middle
// of play, the aim line's coloured dots, the pop flash, the jars and the catchers, the boosters
// and their effects, the score labels; and the layouts of the dialogs a match opens (tutorial
// guide, pause, continue offer, booster shop, rating prompt, result and its stars), whose first
// frame would decode them.
// The loading screen before a match has them decoded on a worker while it waits (and those of
// the frame that builds the match); the HUD reads whatever of play is still missing when it is
// built (a match started another way). The HUD
// empties the texture cache when the match leaves the stage, so every match reads them again.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Label.h"

namespace matchpreload {

/// The pictures the frame that builds a match shows: the backdrop, the ceiling, the launcher,
/// the HUD's layout, its goal star, shots label, booster slots, goal pictures and combos.
std::vector<std::string> picturesOfMatchBuild();
/// The pictures frames of play can show.
std::vector<std::string> picturesOfPlay();
/// The pictures of the dialogs a match of `level` can open (the tutorial guide only on a level
/// that shows it).
std::vector<std::string> picturesOfDialogs(int level);

/// Reads pictures of a list into the texture cache, in the order of the list (the menus use it
/// too, for the screen that comes next).
class PictureReader {
 public:
  explicit PictureReader(std::vector<std::string> pictures = {})
      : pictures_(std::move(pictures)) {}
  /// Puts more pictures at the end of the list.
  void add(const std::vector<std::string>& more) {
    pictures_.insert(pictures_.end(), more.begin(), more.end());
  }
  /// Reads up to `count` more now, waiting for those being decoded; returns how many of them
  /// could be read (a picture that cannot be read is reported by the cache, as it would be when
  /// first shown).
  int readNext(int count);
  /// Keeps the next few pictures decoding on the picture decoder's worker and takes into the
  /// cache those it has finished, without waiting: the calling frame only makes their
  /// textures. Returns how many it took.
  int readAhead();
  /// Reads whatever is left now.
  void finish() { readNext(static_cast<int>(pictures_.size() - next_)); }
  bool done() const { return next_ >= pictures_.size(); }
  /// Pictures in the list, and how many of them (from the first) are in the cache now.
  std::size_t size() const { return pictures_.size(); }
  std::size_t taken() const { return next_; }

  /// Pictures readAhead keeps started but not yet taken: fewer than the decoder keeps waiting.
  static constexpr std::size_t kAhead = 4;

 private:
  std::vector<std::string> pictures_;
  std::size_t next_ = 0;     // the next to take into the cache
  std::size_t started_ = 0;  // the next to start decoding
};

/// Lays out and draws the texts of the dialogs a match of `level` can open into the engine's
/// text cache, a piece at a time: the frame that opens a dialog then finds its texts measured
/// and drawn. Each step either builds one dialog's layout off the stage (with the guide, the
/// level's text pages, one build each) or draws a few of the texts it holds.
class DialogTextPreparer {
 public:
  explicit DialogTextPreparer(int level);
  void prepareNext();
  bool done() const { return next_ >= layouts_.size() && labels_.empty(); }

  static constexpr int kLabelsPerStep = 2;

 private:
  struct Build {
    std::string layout;
    int guidePage;  // the guide's text page it shows, or -1
  };
  void buildNextLayout();
  int level_;
  std::vector<Build> layouts_;
  std::size_t next_ = 0;
  std::vector<engine::RefPtr<engine::LabelTTF>> labels_;  // built, still to draw
};

/// Reads every picture of play now; returns how many the cache holds of them.
int preloadPlayPictures();

}  // namespace matchpreload
