// The match's surroundings: launcher, ceiling, jars with their rims, the three pets, the
// flashes and glows of the rules, and the full-screen backgrounds (game, welcome, ten map pages).

#include <cmath>
#include <string>

#include "Palette.h"
#include "Pictures.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sparse soft circles over a background, placed by a fixed sequence so every run is equal.
void bokeh(Canvas& c, Rgb tint, int count, unsigned seed) {
  unsigned s = seed;
  auto next = [&s]() { s = s * 1103515245u + 12345u; return ((s >> 8) & 0xffff) / 65535.0; };
  for (int i = 0; i < count; ++i) {
    const double x = next() * c.width(), y = next() * c.height(), r = 20 + next() * 70;
    c.glow(x, y, r, tint, 0.10 + 0.12 * next());
    c.circlePath(x, y, r * 0.6);
    c.stroke({1, 1, 1}, 2, 0.10);
  }
}

void background(PictureSet& out, const std::string& rel, Rgb top, Rgb bottom, unsigned seed) {
  Canvas c(720, 1280);
  cairo_rectangle(c.cr(), 0, 0, 720, 1280);
  c.fillVertical(top, bottom, 0, 1280);
  bokeh(c, {1, 1, 1}, 26, seed);
  out.save(c, rel);
}

void drawBackgrounds(PictureSet& out) {
  background(out, "UI/UI/bg/bg_game.jpg", rgb(120, 200, 255), rgb(120, 90, 200), 7);
  {  // the game floor: a darker band behind the jars
    Canvas c(720, 1280);
    cairo_rectangle(c.cr(), 0, 0, 720, 1280);
    c.fillVertical(rgb(255, 170, 210), rgb(120, 160, 255), 0, 1280);
    bokeh(c, {1, 1, 1}, 30, 11);
    for (int i = 0; i < 9; ++i) {  // big decorative bubbles of every colour
      const BubbleColour& b = bubbleColours()[i % kBubbleColourCount];
      const double x = 40 + (i * 173) % 640, y = 1150 + (i * 37) % 110, r = 30 + (i * 13) % 24;
      c.glossyBall(x, y, r, b.colour, 0.85);
    }
    out.save(c, "UI/UI/bg/bg_main.jpg");
  }
  // The ten pages of the level map, each in its own light: meadow, sunset, lagoon, dusk...
  struct MapPage { Rgb top, bottom; };
  const MapPage pages[] = {
      {rgb(140, 230, 170), rgb(60, 150, 210)},  {rgb(255, 210, 140), rgb(230, 110, 150)},
      {rgb(130, 235, 230), rgb(40, 120, 190)},  {rgb(200, 170, 255), rgb(90, 60, 170)},
      {rgb(255, 240, 150), rgb(240, 140, 60)},  {rgb(170, 240, 120), rgb(40, 130, 90)},
      {rgb(255, 180, 200), rgb(150, 70, 170)},  {rgb(160, 200, 255), rgb(60, 70, 160)},
      {rgb(255, 200, 120), rgb(170, 50, 70)},   {rgb(120, 110, 200), rgb(30, 20, 80)},
  };
  for (int i = 0; i < 10; ++i) {
    const std::string name = i == 0 ? "bg_level.jpg" : "bg_level" + std::to_string(i + 1) + ".jpg";
    background(out, "UI/UI/bg/" + name, pages[i].top, pages[i].bottom, 23 + 8 * unsigned(i));
  }
}

// The launcher: a cup under the shot at (0, +44) from the centre, a smaller one under the
// next bubble at (+0.25 w - 1, -42), and a round badge for the shots counter at
// (-0.25 w - 7, -20). The picture is 180 high so that the shot stands on its top edge.
void drawLauncher(PictureSet& out) {
  const int w = 240, h = 180;
  Canvas c(w, h);
  const double cx = w / 2.0, cy = h / 2.0;  // picture y grows downward
  const double shotY = cy - 44, nextX = cx + 0.25 * w - 1, nextY = cy + 42;
  c.roundRectPath(14, shotY + 20, 212, nextY + 30 - (shotY + 20), 34);
  c.fillVertical(rgb(130, 100, 230), rgb(60, 40, 140), shotY + 20, nextY + 30, true);
  c.stroke(inkColour(), 4);
  cairo_t* cr = c.cr();
  cairo_new_path(cr);  // the shot's cup
  cairo_arc(cr, cx, shotY, 40, 0.15, 3.14159265358979 - 0.15);
  cairo_close_path(cr);
  c.fillPreserve(rgb(255, 200, 60));
  c.stroke(inkColour(), 4);
  cairo_new_path(cr);  // the next bubble's cup
  cairo_arc(cr, nextX, nextY, 30, 0.2, 3.14159265358979 - 0.2);
  cairo_close_path(cr);
  c.fillPreserve(rgb(180, 150, 255));
  c.stroke(inkColour(), 3);
  c.circlePath(cx - 0.25 * w - 7, cy + 20, 26);
  c.fillPreserve(goldColour());
  c.stroke(inkColour(), 3);
  out.save(c, "UI/GameUI/transmit1.png");
}

void drawCeiling(PictureSet& out) {
  Canvas c(720, 32);
  cairo_rectangle(c.cr(), 0, 0, 720, 32);
  c.fillVertical(rgb(150, 110, 230), rgb(80, 50, 160), 0, 32);
  for (int x = 0; x < 720; x += 40) {
    c.circlePath(x + 20, 26, 5);
    c.fill(goldColour());
  }
  out.save(c, "top.png");
}

// A jar: the back (its mouth picture, drawn behind the bubbles) and the front rim, drawn over
// them. Jar outline: walls 14 points thick from the lip (y 10) to the foot (y h - 4).
void drawJar(PictureSet& out, const std::string& name, int w, int h, Rgb glass, Rgb label) {
  {
    Canvas c(w, h);
    c.roundRectPath(4, 14, w - 8, h - 18, 26);
    c.fillVertical(glass.lighter(0.5), glass, 14, h, true);
    c.stroke(glass.darker(0.5), 3);
    c.roundRectPath(w * 0.22, h * 0.48, w * 0.56, h * 0.3, 10);
    c.fillPreserve(label);
    c.stroke(inkColour(), 2.5);
    const std::string points = name == "jar_gold" ? "1000" : name == "jar_purple" ? "500" : "200";
    c.text(points, w / 2.0, h * 0.63, 24, {1, 1, 1}, inkColour(), 2.5);
    out.save(c, "box2d/" + name + ".png");
  }
  {
    Canvas c(w, h);
    c.roundRectPath(0, 2, w, 20, 10);  // lip
    c.fillVertical(glass.lighter(0.6), glass.darker(0.2), 2, 22, true);
    c.stroke(glass.darker(0.6), 3);
    c.roundRectPath(2, 18, 14, h - 22, 7);  // left wall
    c.fillPreserve(glass.lighter(0.3), 0.9);
    c.stroke(glass.darker(0.5), 2);
    c.roundRectPath(w - 16, 18, 14, h - 22, 7);  // right wall
    c.fillPreserve(glass.lighter(0.3), 0.9);
    c.stroke(glass.darker(0.5), 2);
    c.roundRectPath(14, h - 12, w - 28, 10, 5);  // foot
    c.fill(glass.darker(0.3), 0.9);
    out.save(c, "box2d/" + name + "_collide.png");
  }
}

void drawPet(PictureSet& out, const std::string& name, Rgb fur) {
  for (int frame = 0; frame < 2; ++frame) {  // 0 idle, 1 squashed by a hit
    Canvas c(56, 56);
    cairo_save(c.cr());
    if (frame) {
      cairo_translate(c.cr(), 28, 34);
      cairo_scale(c.cr(), 1.15, 0.8);
      cairo_translate(c.cr(), -28, -34);
    }
    c.starPath(28, 30, 25, 18, 16);  // fur
    c.fillPreserve(fur.darker(0.1));
    c.stroke(fur.darker(0.55), 2);
    c.glossyBall(28, 30, 17, fur);
    for (int side = -1; side <= 1; side += 2) {
      c.circlePath(28 + side * 7, 27, 5.5);
      c.fillPreserve({1, 1, 1});
      c.stroke(inkColour(), 1.5);
      c.circlePath(28 + side * 7 + 1, 28, 2.6);
      c.fill(inkColour());
    }
    cairo_new_path(c.cr());
    cairo_arc(c.cr(), 28, 34, 5, 0.3, kPi - 0.3);
    c.stroke(inkColour(), 2);
    cairo_restore(c.cr());
    out.save(c, "MaoQiu/" + name + "/" + name + (frame ? "_hit.png" : ".png"));
  }
}

void drawEffects(PictureSet& out) {
  {
    Canvas c(130, 130);
    c.glow(65, 65, 64, {1, 1, 1}, 0.9);
    c.circlePath(65, 65, 44);
    c.stroke(rgb(255, 250, 200), 6, 0.9);
    out.save(c, "lightball/lightball.png");
  }
  {  // the bolt that sweeps the top row at the end of a level
    Canvas c(720, 90);
    c.glow(360, 45, 360, rgb(255, 255, 180), 0.5);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 45);
    for (int i = 1; i <= 24; ++i) cairo_line_to(cr, i * 30, 45 + ((i % 2) ? -26 : 26) * ((i % 3) ? 1 : 0.4));
    c.stroke(rgb(255, 230, 60), 12, 0.9);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 45);
    for (int i = 1; i <= 24; ++i) cairo_line_to(cr, i * 30, 45 + ((i % 2) ? -26 : 26) * ((i % 3) ? 1 : 0.4));
    c.stroke({1, 1, 1}, 4);
    out.save(c, "Skill/shandianEnd/bolt.png");
  }
  {
    Canvas c(220, 220);
    c.glow(110, 110, 108, goldColour().lighter(0.4), 0.95);
    c.starPath(110, 110, 100, 40, 8);
    c.fill({1, 1, 1}, 0.35);
    out.save(c, "Skill/glowEnd/glow.png");
  }
  for (int k = 0; k < 2; ++k) {  // the spray of a jar that scores: gold, and a spare blue
    Canvas c(80, 200);
    const Rgb col = k ? skyColour() : goldColour();
    c.roundRectPath(20, 0, 40, 200, 20);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 200);
    cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0.85);
    cairo_set_source(c.cr(), p);
    cairo_fill(c.cr());
    cairo_pattern_destroy(p);
    for (int i = 0; i < 7; ++i) {
      c.starPath(40 + ((i * 23) % 40) - 20, 20 + i * 26, 8, 3, 4);
      c.fill({1, 1, 1}, 0.9);
    }
    out.save(c, k ? "Skill/tube1/tube1.png" : "Skill/tube/tube.png");
  }
}

}  // namespace

void drawFieldArt(PictureSet& out) {
  drawBackgrounds(out);
  drawLauncher(out);
  drawCeiling(out);
  drawJar(out, "jar_gold", 160, 150, rgb(255, 200, 60), rgb(230, 120, 20));
  drawJar(out, "jar_purple", 140, 150, rgb(180, 110, 240), rgb(110, 50, 180));
  drawJar(out, "jar_green", 140, 150, rgb(110, 220, 120), rgb(30, 140, 60));
  drawPet(out, "maoqiu_lan", rgb(80, 160, 255));
  drawPet(out, "maoqiu_huang", rgb(255, 210, 50));
  drawPet(out, "maoqiu_hong", rgb(250, 70, 80));
  drawEffects(out);
}

}  // namespace art
