#pragma once
// The colours of the game's bubbles and the symbol each carries, so that a player who cannot
// tell two colours apart still tells the bubbles apart by shape.

#include "Canvas.h"

namespace art {

enum class Symbol { Heart, Star, Diamond, Triangle, Moon, Square, None };

struct BubbleColour {
  const char* artName;  ///< armature and picture name of the ordinary bubble
  int number;           ///< colour number of the catalogue (gems take it as their colour)
  Rgb colour;
  Symbol symbol;
};

/// The six ordinary colours, in colour-number order 1..6.
const BubbleColour* bubbleColours();
constexpr int kBubbleColourCount = 6;
/// Colour number of the gem that has no colour yet (it takes the colour of the first shot).
constexpr int kNeutralGemColour = 7;
Rgb neutralGemColour();

/// Draws `symbol` centred on (cx, cy) with half-size s: white, outlined in `outline`.
void drawSymbol(Canvas& c, Symbol symbol, double cx, double cy, double s, Rgb outline);

// Shared accents of the interface.
Rgb inkColour();     ///< near-black outline of text and icons
Rgb goldColour();
Rgb skyColour();

}  // namespace art
