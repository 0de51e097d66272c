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

/// A tutorial page picture is a 320 x 200 drawing on a backdrop card of its own, so that it
/// never reads as part of the live field behind the guide.
constexpr int kGuidePageWidth = 340;
constexpr int kGuidePageHeight = 220;
/// Draws the backdrop card on a kGuidePageWidth x kGuidePageHeight canvas and moves the origin
/// so that the page is drawn in the 320 x 200 coordinates of the drawing.
void beginGuidePage(Canvas& c);

/// Field bubble size in points: the grid pitch.
constexpr int kBubbleSize = 65;

}  // namespace art
