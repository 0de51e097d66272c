#pragma once
// The picture catalogue of the game, drawn by theme into one output folder.

#include <string>
#include <vector>

#include "Canvas.h"

namespace art {

/// Collects the pictures of one run: where they go and which were written.
class PictureSet {
 public:
  explicit PictureSet(std::string root) : root_(std::move(root)) {}
  /// Saves `canvas` under the relative path `rel`; a failure is remembered and printed.
  void save(const Canvas& canvas, const std::string& rel);
  const std::vector<std::string>& written() const { return written_; }
  bool failed() const { return failed_; }

 private:
  std::string root_;
  std::vector<std::string> written_;
  bool failed_ = false;
};

void drawBubbleArt(PictureSet& out);     ///< bubbles, specials, gems, overlays, tiles, dots
void drawFieldArt(PictureSet& out);      ///< launcher, ceiling, jars, pets, effects, backgrounds
void drawInterfaceArt(PictureSet& out);  ///< panels, buttons, fonts, stars, map, gift, coins
void drawGuidePages(PictureSet& out);    ///< tutorial pictures of bouncing, swapping, specials

/// Field bubble size in points: the grid pitch.
constexpr int kBubbleSize = 65;

}  // namespace art
