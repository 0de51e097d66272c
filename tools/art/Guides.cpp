// Pictures of the tutorial pages that introduce one idea each: bouncing, swapping, gems, the
// special bubbles and tall fields. Each is a 320 x 200 drawing in the bubbles' own style on a
// backdrop card of its own.

#include <cmath>
#include <string>

#include "Palette.h"
#include "Pictures.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;
const Rgb kWhite{1, 1, 1};


// Paints a ball with its symbol on top. The colour is an unchecked index into bubbleColours(), so
// callers must keep it within the table.
void colourBall(Canvas& c, int colour, double x, double y, double r) {
  const BubbleColour& b = bubbleColours()[colour];
  c.glossyBall(x, y, r, b.colour);
  drawSymbol(c, b.symbol, x, y + 1, r * 0.38, b.colour.darker(0.6));
}

// Takes count points as x, y pairs, so the array must hold 2 * count numbers.
void dots(Canvas& c, const double* xy, int count) {
  for (int i = 0; i < count; ++i) {
    c.circlePath(xy[2 * i], xy[2 * i + 1], 5);
    c.fillPreserve(kWhite);
    c.stroke(inkColour(), 1.5);
  }
}

void arrow(Canvas& c, double x0, double y0, double x1, double y1, Rgb colour) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  c.stroke(colour, 6);
  // atan2 also copes with vertical arrows, where a slope would divide by zero.
  const double a = std::atan2(y1 - y0, x1 - x0);
  // The head's tip lies 12 beyond the given end point: an arrow from (270, 30) to (270, 170) has
  // its tip at y 182 and its back corners near y 162, about 9 to either side.
  const double head[] = {x1 + 12 * std::cos(a), y1 + 12 * std::sin(a),
                         x1 + 12 * std::cos(a + 2.3), y1 + 12 * std::sin(a + 2.3),
                         x1 + 12 * std::cos(a - 2.3), y1 + 12 * std::sin(a - 2.3)};
  c.polygonPath(head, 3);
  c.fill(colour);
}

void drawBounce(PictureSet& out) {
  Canvas c(kGuidePageWidth, kGuidePageHeight);
  beginGuidePage(c);
  for (double x : {12.0, 308.0}) {  // the walls
    c.roundRectPath(x - 6, 6, 12, 188, 6);
    c.fillPreserve(rgb(150, 110, 230));
    c.stroke(inkColour(), 2);
  }
  // The dots climb to the right as far as x 285, beside the wall, then turn left while still
  // climbing, which shows the rebound.
  const double path[] = {150, 160, 180, 135, 210, 110, 240, 85, 270, 60, 285, 45,
                         255, 30, 225, 15};
  dots(c, path, 8);
  colourBall(c, 1, 130, 176, 20);
  colourBall(c, 1, 196, 26, 20);
  colourBall(c, 0, 120, 70, 22);
  colourBall(c, 2, 160, 70, 22);
  out.save(c, "UI/Guid/guid_bounce.png");
}

void drawSwap(PictureSet& out) {
  Canvas c(kGuidePageWidth, kGuidePageHeight);
  beginGuidePage(c);
  colourBall(c, 0, 110, 110, 34);
  colourBall(c, 3, 220, 130, 26);
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  // With y growing downward, angles between pi and 2 pi lie above the centre, so this is the upper
  // arch; the next arc is the lower one.
  cairo_arc(cr, 165, 130, 62, kPi * 1.15, kPi * 1.85);
  c.stroke(goldColour(), 6);
  cairo_new_path(cr);
  cairo_arc(cr, 165, 110, 62, kPi * 0.15, kPi * 0.85);
  c.stroke(goldColour(), 6);
  c.circlePath(165, 40, 16);  // the tap
  c.stroke(kWhite, 4, 0.9);
  out.save(c, "UI/Guid/guid_swap.png");
}

void hexagon(Canvas& c, double cx, double cy, double r, Rgb colour) {
  double hex[12];
  for (int i = 0; i < 6; ++i) {
    // The first corner is at angle 0, so the hexagon points left and right and has flat edges at
    // top and bottom.
    hex[2 * i] = cx + r * std::cos(i * kPi / 3);
    hex[2 * i + 1] = cy + r * std::sin(i * kPi / 3);
  }
  c.polygonPath(hex, 6);
  c.fillVertical(colour.lighter(0.4), colour.darker(0.25), cy - r, cy + r, true);
  c.stroke(colour.darker(0.6), 4);
}

void drawGem(PictureSet& out) {
  Canvas c(kGuidePageWidth, kGuidePageHeight);
  beginGuidePage(c);
  const BubbleColour& red = bubbleColours()[0];
  hexagon(c, 110, 90, 62, red.colour);
  drawSymbol(c, red.symbol, 110, 92, 18, red.colour.darker(0.6));
  arrow(c, 250, 170, 190, 120, kWhite);
  // Drawn after the arrow, so the ball covers the start of its shaft.
  colourBall(c, 0, 262, 178, 18);
  out.save(c, "UI/Guid/guid_gem.png");
}

void drawAirPage(PictureSet& out) {
  Canvas c(kGuidePageWidth, kGuidePageHeight);
  beginGuidePage(c);
  colourBall(c, 2, 160, 30, 22);
  c.glossyBall(160, 100, 30, rgb(170, 225, 255), 0.55);
  cairo_t* cr = c.cr();
  for (int i = 0; i < 2; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, 160, 102, 8 + 8 * i, 0.3 + i, 3.9 + i);
    c.stroke(kWhite, 3, 0.9);
  }
  const double path[] = {160, 185, 160, 160, 160, 135, 160, 70};
  dots(c, path, 4);
  out.save(c, "UI/Guid/guid_air.png");
}

void drawCloudPage(PictureSet& out) {
  Canvas c(kGuidePageWidth, kGuidePageHeight);
  beginGuidePage(c);
  colourBall(c, 3, 110, 110, 32);
  colourBall(c, 3, 210, 110, 32);
  const double blobs[][3] = {{190, 112, 20}, {212, 98, 24}, {234, 112, 20}, {212, 124, 18}};
  // All outlines are stroked before any blob is filled. The second pass then hides the lines
  // inside the cloud, and only the outer contour stays; filling each blob together with its stroke
  // would show every circle.
  for (const auto& b : blobs) {
    c.circlePath(b[0], b[1], b[2]);
    c.stroke(rgb(120, 150, 200), 4);
  }
  for (const auto& b : blobs) {
    c.circlePath(b[0], b[1], b[2] - 1);
    c.fill(rgb(250, 252, 255), 0.96);
  }
  c.text("?", 212, 112, 30, rgb(120, 150, 200), kWhite, 2);
  out.save(c, "UI/Guid/guid_cloud.png");
}

void drawCatPage(PictureSet& out) {
  Canvas c(kGuidePageWidth, kGuidePageHeight);
  beginGuidePage(c);
  colourBall(c, 1, 130, 40, 22);
  colourBall(c, 1, 176, 40, 22);
  const Rgb fur = rgb(255, 170, 200);
  c.glossyBall(153, 110, 30, rgb(255, 230, 240));
  const double ears[] = {136, 102, 140, 78, 152, 94, 170, 102, 166, 78, 154, 94};
  c.polygonPath(ears, 3);
  c.fillPreserve(fur);
  c.stroke(inkColour(), 2);
  // The array holds two triangles of six numbers each, so ears + 6 is the second ear.
  c.polygonPath(ears + 6, 3);
  c.fillPreserve(fur);
  c.stroke(inkColour(), 2);
  c.circlePath(148, 110, 3);
  c.fill(inkColour());
  c.circlePath(160, 110, 3);
  c.fill(inkColour());
  arrow(c, 230, 90, 230, 170, goldColour());
  out.save(c, "UI/Guid/guid_cat.png");
}

void drawLightningPage(PictureSet& out) {
  Canvas c(kGuidePageWidth, kGuidePageHeight);
  beginGuidePage(c);
  for (int i = 0; i < 6; ++i) {
    // The gap falls at x 40 + 48 * 2 = 136, where the lightning ball is drawn after the loop.
    if (i == 2) continue;
    colourBall(c, i % 4, 40 + 48 * i, 80, 22);
  }
  c.glossyBall(136, 80, 22, rgb(70, 50, 160));
  const double bolt[] = {139, 62, 126, 82, 135, 82, 131, 98, 146, 77, 137, 77};
  c.polygonPath(bolt, 6);
  c.fillPreserve(rgb(255, 232, 60));
  c.stroke(rgb(120, 70, 0), 2);
  cairo_rectangle(c.cr(), 14, 74, 292, 12);
  c.fill(rgb(255, 240, 120), 0.5);
  colourBall(c, 0, 136, 150, 22);
  out.save(c, "UI/Guid/guid_lightning.png");
}

void drawRockPage(PictureSet& out) {
  Canvas c(kGuidePageWidth, kGuidePageHeight);
  beginGuidePage(c);
  const Rgb stone = rgb(128, 120, 112);
  const double p[] = {170, 80, 186, 60, 214, 62, 232, 84, 226, 114, 204, 126, 178, 118, 166, 100};
  c.polygonPath(p, 8);
  c.fillVertical(stone.lighter(0.35), stone.darker(0.25), 60, 126, true);
  c.stroke(stone.darker(0.6), 3);
  // The last ball's right edge is at x 140 + 20 = 160, just short of the rock's leftmost corner at
  // 166.
  for (int i = 0; i < 3; ++i) colourBall(c, 0, 60 + 40 * i, 100, 20);
  c.starPath(140, 60, 18, 8, 8);
  c.fill(rgb(255, 240, 120));
  out.save(c, "UI/Guid/guid_rock.png");
}

void drawScrollPage(PictureSet& out) {
  Canvas c(kGuidePageWidth, kGuidePageHeight);
  beginGuidePage(c);
  for (int r = 0; r < 4; ++r) {
    // Odd rows shift by 18, half the spacing of 36, so balls nest between those above: row 0
    // starts at x 70, row 1 at 88. The colour index r + k makes diagonal stripes.
    for (int k = 0; k < 4; ++k) colourBall(c, (r + k) % 5, 70 + 36 * k + (r % 2) * 18, 30 + 36 * r, 17);
  }
  arrow(c, 270, 30, 270, 170, goldColour());
  out.save(c, "UI/Guid/guid_scroll.png");
}

void drawHolePage(PictureSet& out) {
  Canvas c(kGuidePageWidth, kGuidePageHeight);
  beginGuidePage(c);
  const Rgb rim = rgb(190, 60, 255);
  c.circlePath(160, 80, 44);
  c.fillPreserve(rgb(20, 5, 35));
  c.stroke(rim, 4);
  cairo_t* cr = c.cr();
  for (int arm = 0; arm < 3; ++arm) {
    cairo_new_path(cr);
    for (int k = 0; k <= 20; ++k) {
      // Each arm starts a third of a turn after the last, and turns 2.4 radians while its radius
      // grows from 6 to 40, staying inside the 44 rim.
      const double t = k / 20.0, a = arm * 2 * kPi / 3 + t * 2.4, r = 6 + 34 * t;
      if (k == 0) cairo_move_to(cr, 160 + r * std::cos(a), 80 + r * std::sin(a));
      else cairo_line_to(cr, 160 + r * std::cos(a), 80 + r * std::sin(a));
    }
    c.stroke(rim.lighter(0.3), 3, 0.8);
  }
  for (int i = 0; i < 3; ++i) colourBall(c, 2, 120 + 40 * i, 168, 16);
  out.save(c, "UI/Guid/guid_hole.png");
}

}  // namespace

// Paints the card, then leaves the canvas translated. Call it once per canvas and before any page
// content, as the shift is not undone.
void beginGuidePage(Canvas& c) {
  // A night-blue card, darker than the field's sky, so that white aim dots and glossy bubbles
  // stand out on it as they do in play.
  c.roundRectPath(3, 3, kGuidePageWidth - 6, kGuidePageHeight - 6, 26);
  c.fillVertical(rgb(78, 66, 170), rgb(44, 34, 110), 0, kGuidePageHeight, true);
  c.stroke(inkColour(), 4);
  c.roundRectPath(10, 10, kGuidePageWidth - 20, kGuidePageHeight - 20, 20);
  c.stroke(kWhite, 2, 0.35);
  // Centres the 320 x 200 area the pages draw in on the card. It must come last, because the card
  // above is laid out in untranslated coordinates.
  cairo_translate(c.cr(), (kGuidePageWidth - 320) / 2.0, (kGuidePageHeight - 200) / 2.0);
}

// Each page builds and saves its own canvas, so the order of these calls does not affect the
// pictures. A new page needs its call added here.
void drawGuidePages(PictureSet& out) {
  drawBounce(out);
  drawSwap(out);
  drawGem(out);
  drawAirPage(out);
  drawCloudPage(out);
  drawCatPage(out);
  drawLightningPage(out);
  drawRockPage(out);
  drawScrollPage(out);
  drawHolePage(out);
}

}  // namespace art
