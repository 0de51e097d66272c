/*
 * Keeps the fixed colour table and accent colours, and paints the symbols. In drawSymbol each case
 * only builds a path scaled by s; the shared tail then strokes and fills it.
 */
#include "Palette.h"

#include <cmath>

namespace art {

const BubbleColour* bubbleColours() {
  // Row i holds number i + 1, so green (4) is at index 3.
  static const BubbleColour colours[kBubbleColourCount] = {
      {"red", 1, rgb(232, 52, 64), Symbol::Heart},
      {"yellow", 2, rgb(255, 204, 34), Symbol::Star},
      {"blue", 3, rgb(38, 118, 236), Symbol::Diamond},
      {"green", 4, rgb(58, 190, 72), Symbol::Triangle},
      {"purple", 5, rgb(156, 78, 214), Symbol::Moon},
      {"orange", 6, rgb(255, 128, 24), Symbol::Square},
  };
  return colours;
}

Rgb neutralGemColour() { return rgb(176, 184, 196); }
Rgb inkColour() { return rgb(40, 30, 60); }
Rgb goldColour() { return rgb(255, 196, 40); }
Rgb skyColour() { return rgb(90, 190, 255); }

void drawSymbol(Canvas& c, Symbol symbol, double cx, double cy, double s, Rgb outline) {
  cairo_t* cr = c.cr();
  switch (symbol) {
    case Symbol::Heart:
      c.heartPath(cx, cy + 0.05 * s, s);
      break;
    case Symbol::Star:
      c.starPath(cx, cy + 0.08 * s, s * 1.05, s * 0.45, 5);
      break;
    case Symbol::Diamond: {
      const double p[] = {cx, cy - s, cx + 0.75 * s, cy, cx, cy + s, cx - 0.75 * s, cy};
      c.polygonPath(p, 4);
      break;
    }
    case Symbol::Triangle: {
      const double p[] = {cx, cy - 0.95 * s, cx + 0.95 * s, cy + 0.7 * s, cx - 0.95 * s, cy + 0.7 * s};
      c.polygonPath(p, 3);
      break;
    }
    case Symbol::Moon:
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy, s * 0.9, 0.75, 2 * M_PI - 0.75);
      // Runs backwards through angle pi to carve the hollow: at mid-height the crescent spans cx -
      // 0.9s to cx - 0.17s.
      cairo_arc_negative(cr, cx + s * 0.45, cy, s * 0.62, 2 * M_PI - 1.35, 1.35);
      cairo_close_path(cr);
      break;
    case Symbol::Square:
      c.roundRectPath(cx - 0.72 * s, cy - 0.72 * s, 1.44 * s, 1.44 * s, 0.2 * s);
      break;
    case Symbol::None:
      // Returns before the tail, which would otherwise paint whatever path the context still
      // holds.
      return;
  }
  cairo_set_source_rgba(cr, outline.r, outline.g, outline.b, 0.85);
  // The floor of 2 applies while s is below about 9.1.
  cairo_set_line_width(cr, std::max(2.0, s * 0.22));
  // Keeps the path for the fill, which then covers the inner half of the outline.
  cairo_stroke_preserve(cr);
  c.fill({1, 1, 1}, 0.95);
}

}  // namespace art
