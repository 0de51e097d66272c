/*
 * Draws shapes, glossy effects and text with cairo into one in-memory image and writes it out as
 * PNG or JPEG. The path methods replace the context's current path; a fill or stroke call then
 * paints it and clears it, unless a preserving variant keeps it for an outline. glossyBall, glow,
 * panel and text chain these steps themselves. All of it works on one cairo context, so source
 * colour, line width and transformations carry over from one call to the next.
 */
#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>

namespace art {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Each component covers the fraction t of its distance to 1, without clamping: 0.6 lightened by
// 0.25 gives 0.6 + 0.4 * 0.25 = 0.7.
Rgb Rgb::lighter(double t) const { return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t}; }
Rgb Rgb::darker(double t) const { return {r * (1 - t), g * (1 - t), b * (1 - t)}; }

Rgb rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// The context is created from surface_, so surface_ must stay declared before cr_ in the class. A
// new surface starts fully transparent.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

namespace {

// JPEG has no alpha: the ARGB pixels (premultiplied) are flattened onto black, which is
// what an opaque background picture already is.
bool saveJpeg(cairo_surface_t* surface, const std::string& path) {
  // Pending drawing must reach the pixel memory before it is read directly.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!out) return false;
  const unsigned char* src = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h; ++y) {
    // Both images may pad their rows, so each row is found by stride or pitch, not by width.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(src + y * stride);
    unsigned char* dst = static_cast<unsigned char*>(out->pixels) + y * out->pitch;
    for (int x = 0; x < w; ++x) {
      // An ARGB32 pixel is one native-endian integer with alpha on top: 0xff78c8ff yields 120,
      // 200, 255 whatever the byte order.
      const uint32_t p = row[x];
      dst[3 * x + 0] = static_cast<unsigned char>((p >> 16) & 0xff);
      dst[3 * x + 1] = static_cast<unsigned char>((p >> 8) & 0xff);
      dst[3 * x + 2] = static_cast<unsigned char>(p & 0xff);
    }
  }
  const bool ok = IMG_SaveJPG(out, path.c_str(), 92) == 0;
  SDL_FreeSurface(out);
  return ok;
}

}  // namespace

bool Canvas::save(const std::string& path) const {
  std::error_code ec;
  // A failure here does not throw and ec is not read; a missing folder shows up as the write below
  // failing.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // The size test keeps size() - 4 from wrapping on short paths. The match is case-sensitive, so
  // "a.JPG" is written as PNG.
  const bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
  if (jpeg) return saveJpeg(surface_, path);
  return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void Canvas::circlePath(double cx, double cy, double r) {
  cairo_new_path(cr_);
  cairo_arc(cr_, cx, cy, r, 0, 2 * kPi);
  cairo_close_path(cr_);
}

void Canvas::roundRectPath(double x, double y, double w, double h, double radius) {
  // The radius is limited to half the shorter side, so corners never overlap: 40 asked for on a 30
  // x 20 box becomes 10.
  const double r = std::min(radius, std::min(w, h) / 2);
  cairo_new_path(cr_);
  cairo_arc(cr_, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr_, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr_, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr_, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr_);
}

void Canvas::starPath(double cx, double cy, double outer, double inner, int points,
                      double turn) {
  cairo_new_path(cr_);
  for (int i = 0; i < points * 2; ++i) {
    // Vertices are half a point apart, starting straight up: 5 points give 10 vertices, 36 degrees
    // apart, alternating outer and inner.
    const double a = -kPi / 2 + turn + i * kPi / points;
    const double r = (i % 2 == 0) ? outer : inner;
    const double x = cx + r * std::cos(a);
    const double y = cy + r * std::sin(a);
    if (i == 0) cairo_move_to(cr_, x, y); else cairo_line_to(cr_, x, y);
  }
  cairo_close_path(cr_);
}

void Canvas::heartPath(double cx, double cy, double s) {
  cairo_new_path(cr_);
  cairo_move_to(cr_, cx, cy + 0.85 * s);
  cairo_curve_to(cr_, cx - 1.3 * s, cy - 0.1 * s, cx - 0.7 * s, cy - 1.0 * s, cx, cy - 0.45 * s);
  cairo_curve_to(cr_, cx + 0.7 * s, cy - 1.0 * s, cx + 1.3 * s, cy - 0.1 * s, cx, cy + 0.85 * s);
  cairo_close_path(cr_);
}

void Canvas::polygonPath(const double* xy, int count) {
  cairo_new_path(cr_);
  for (int i = 0; i < count; ++i) {
    if (i == 0) cairo_move_to(cr_, xy[0], xy[1]); else cairo_line_to(cr_, xy[2 * i], xy[2 * i + 1]);
  }
  cairo_close_path(cr_);
}

void Canvas::fill(Rgb c, double alpha) {
  cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha);
  cairo_fill(cr_);
}

void Canvas::fillPreserve(Rgb c, double alpha) {
  cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha);
  cairo_fill_preserve(cr_);
}

void Canvas::stroke(Rgb c, double width, double alpha) {
  cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha);
  cairo_set_line_width(cr_, width);
  cairo_stroke(cr_);
}

void Canvas::fillVertical(Rgb top, Rgb bottom, double y0, double y1, bool preserve) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr_, p);
  if (preserve) cairo_fill_preserve(cr_); else cairo_fill(cr_);
  // The context holds its own reference to the pattern, so this only drops the local one.
  cairo_pattern_destroy(p);
}

void Canvas::glossyBall(double cx, double cy, double r, Rgb body, double alpha) {
  circlePath(cx, cy, r - 1);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
  const Rgb hi = body.lighter(0.45), deep = body.darker(0.3);
  cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.55, body.r, body.g, body.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, deep.r, deep.g, deep.b, alpha);
  cairo_set_source(cr_, p);
  cairo_fill_preserve(cr_);
  cairo_pattern_destroy(p);
  stroke(body.darker(0.55), 2.5, alpha);
  // Highlight: a soft white crescent at the upper left.
  cairo_save(cr_);
  cairo_translate(cr_, cx - r * 0.32, cy - r * 0.5);
  cairo_scale(cr_, r * 0.42, r * 0.22);
  cairo_rotate(cr_, -0.5);
  cairo_new_path(cr_);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
  // Path points are stored already transformed, so the ellipse survives the restore, and the fill
  // below runs with the caller's transformation back in place.
  cairo_restore(cr_);
  fill({1, 1, 1}, 0.55 * alpha);
}

void Canvas::glow(double cx, double cy, double r, Rgb c, double alpha) {
  circlePath(cx, cy, r);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr_, p);
  cairo_fill(cr_);
  cairo_pattern_destroy(p);
}

void Canvas::panel(double x, double y, double w, double h, double radius, Rgb body,
                   Rgb outline) {
  // The inset of 2 keeps the 4-wide outline inside the requested box.
  roundRectPath(x + 2, y + 2, w - 4, h - 4, radius);
  fillVertical(body.lighter(0.25), body.darker(0.1), y, y + h, true);
  stroke(outline, 4);
  roundRectPath(x + 8, y + 7, w - 16, std::min(h * 0.4, h - 14), radius * 0.7);
  fill({1, 1, 1}, 0.18);
}

void Canvas::text(const std::string& s, double cx, double cy, double size, Rgb fillColor,
                  Rgb outline, double outlineWidth) {
  cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr_, s.c_str(), &e);
  cairo_new_path(cr_);
  // Subtracting the bearings centres the visible ink: with width 20, bearing 2 and cx 50 the pen
  // starts at 38 and the ink spans 40 to 60.
  cairo_move_to(cr_, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  cairo_text_path(cr_, s.c_str());
  if (outlineWidth > 0) {
    cairo_set_source_rgb(cr_, outline.r, outline.g, outline.b);
    // The fill covers the inner half of the stroke, so the width is doubled: 3 asked for leaves 3
    // visible outside the letters.
    cairo_set_line_width(cr_, outlineWidth * 2);
    cairo_stroke_preserve(cr_);
  }
  fill(fillColor);
}

}  // namespace art
