#pragma once
// Pictures a match would otherwise read from disk the first time it shows them, in the middle
// of play: the aim line's coloured dots, the pop flash, the jars and the catchers, the boosters
// and their effects, the score labels. Reading them before the first frame keeps the file reads and the
// decoding out of the frames that fire, pop and score. The HUD empties the texture cache when
// the match leaves the stage, so every match reads them again.

namespace matchpreload {

/// Reads those pictures into the texture cache; returns how many it holds of them. A picture
/// that cannot be read is reported by the cache, as it would be when first shown.
int preloadPlayPictures();

}  // namespace matchpreload
