#pragma once
// A picture being drawn: a cairo ARGB surface of fixed pixel size plus the few shapes and
// fills every picture of the game is made from, so that all of them share one look.

#include <cairo.h>

#include <string>

namespace art {

struct Rgb {
  double r, g, b;
  Rgb lighter(double t) const;  ///< mixed toward white by t in [0, 1]
  Rgb darker(double t) const;   ///< mixed toward black by t in [0, 1]
};

/// Builds an Rgb from 0..255 components.
Rgb rgb(int r, int g, int b);

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  int width() const { return width_; }
  int height() const { return height_; }

  /// Writes the picture as PNG (or as JPEG when the path ends in ".jpg"), creating folders;
  /// false on failure.
  bool save(const std::string& path) const;

  // Paths (set the current path; fill or stroke with the calls below).
  void circlePath(double cx, double cy, double r);
  void roundRectPath(double x, double y, double w, double h, double radius);
  void starPath(double cx, double cy, double outer, double inner, int points, double turn = 0);
  void heartPath(double cx, double cy, double size);
  void polygonPath(const double* xy, int count);

  void fill(Rgb c, double alpha = 1.0);
  void fillPreserve(Rgb c, double alpha = 1.0);
  void stroke(Rgb c, double width, double alpha = 1.0);
  /// Vertical gradient from `top` to `bottom` over [y0, y1] on the current path.
  void fillVertical(Rgb top, Rgb bottom, double y0, double y1, bool preserve = false);

  /// A glossy ball: dark rim, radial body from light to deep, white highlight.
  void glossyBall(double cx, double cy, double r, Rgb body, double alpha = 1.0);
  /// A soft round glow fading out to transparent at radius r.
  void glow(double cx, double cy, double r, Rgb c, double alpha);
  /// A candy panel: rounded, outlined, lighter at the top, with an inner sheen.
  void panel(double x, double y, double w, double h, double radius, Rgb body, Rgb outline);
  /// Bold text centred on (cx, cy), filled with `fillColor` and outlined for contrast.
  void text(const std::string& s, double cx, double cy, double size, Rgb fillColor,
            Rgb outline, double outlineWidth = 3.0);

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace art
