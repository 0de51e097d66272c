// Bubbles of the field and the launcher: the six colours, the cat, the specials, the gems,
// the cloud overlay, the star tile, the three booster bubbles and the aim-line dots.

#include <cmath>
#include <string>

#include "Palette.h"
#include "Pictures.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCentre = kBubbleSize / 2.0;
// One less than half the canvas, so a ball of this radius keeps a margin of 1 on each side.
constexpr double kRadius = kBubbleSize / 2.0 - 1.0;

// A burst of eight shards and a ring in the bubble's colour: the frame a bubble pops into.
void drawPop(PictureSet& out, const std::string& rel, Rgb colour) {
  // Shards of radius 9 sit 42 from the centre, so they reach 51 and stay within both the glow's 54
  // and the canvas's half width of 56. Moving them outward or enlarging them needs a larger
  // canvas.
  Canvas c(112, 112);
  c.glow(56, 56, 54, colour.lighter(0.5), 0.55);
  c.circlePath(56, 56, 40);
  c.stroke(colour.lighter(0.3), 5, 0.9);
  for (int i = 0; i < 8; ++i) {
    const double a = i * kPi / 4 + 0.2;
    const double x = 56 + 42 * std::cos(a), y = 56 + 42 * std::sin(a);
    c.starPath(x, y, 9, 4, 4, a);
    c.fillPreserve(colour.lighter(0.2));
    c.stroke(colour.darker(0.5), 1.5);
  }
  c.starPath(56, 56, 20, 8, 4, 0.4);
  c.fill({1, 1, 1}, 0.9);
  out.save(c, rel);
}

// The file name is the art name alone, without a folder per bubble, so art names have to differ
// across all callers.
void drawDot(PictureSet& out, const std::string& art, Rgb colour) {
  Canvas c(18, 18);
  c.glossyBall(9, 9, 8, colour);
  out.save(c, "Dots/" + art + ".png");
}

void drawColourBubbles(PictureSet& out) {
  for (int i = 0; i < kBubbleColourCount; ++i) {
    const BubbleColour& b = bubbleColours()[i];
    // The folder and the file share the art name: an art name "x" gives Bubble/x/x.png,
    // Bubble/x/x_pop.png and, through drawDot, Dots/x.png.
    const std::string dir = std::string("Bubble/") + b.artName + "/" + b.artName;
    Canvas c(kBubbleSize, kBubbleSize);
    c.glossyBall(kCentre, kCentre, kRadius, b.colour);
    drawSymbol(c, b.symbol, kCentre, kCentre + 2, 13, b.colour.darker(0.6));
    out.save(c, dir + ".png");
    drawPop(out, dir + "_pop.png", b.colour);
    drawDot(out, b.artName, b.colour);
  }
}

void drawCat(PictureSet& out) {
  const Rgb fur = rgb(255, 170, 200);
  Canvas c(kBubbleSize, kBubbleSize);
  c.glossyBall(kCentre, kCentre, kRadius, rgb(255, 230, 240));
  // Face: round head with two ears, eyes and a smile.
  const double ears[] = {16, 30, 20, 12, 30, 24};
  // The ears come before the head, so the head's circle covers their inner corners and they seem
  // to grow from behind it.
  c.polygonPath(ears, 3);
  c.fillPreserve(fur);
  c.stroke(inkColour(), 2);
  const double ears2[] = {49, 30, 45, 12, 35, 24};
  c.polygonPath(ears2, 3);
  c.fillPreserve(fur);
  c.stroke(inkColour(), 2);
  c.circlePath(kCentre, 36, 17);
  c.fillPreserve(fur);
  c.stroke(inkColour(), 2);
  c.circlePath(26, 34, 3);
  c.fill(inkColour());
  c.circlePath(39, 34, 3);
  c.fill(inkColour());
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  // Because y runs down, angles from 0 to pi pass through the lower half of a circle; 0.2 to pi -
  // 0.2 therefore gives two arcs that curve downward, as a smile does.
  cairo_arc(cr, 29.5, 40, 3, 0.2, kPi - 0.2);
  cairo_arc(cr, 35.5, 40, 3, 0.2, kPi - 0.2);
  c.stroke(inkColour(), 1.8);
  out.save(c, "Bubble/cat/cat.png");
  drawPop(out, "Bubble/cat/cat_pop.png", fur);
  drawDot(out, "cat", fur);
}

void drawAir(PictureSet& out) {
  const Rgb air = rgb(170, 225, 255);
  Canvas c(kBubbleSize, kBubbleSize);
  c.glossyBall(kCentre, kCentre, kRadius, air, 0.55);
  cairo_t* cr = c.cr();
  for (int i = 0; i < 3; ++i) {  // a swirl of wind
    // Without a new path, cairo_arc would draw a straight line from any current point to the arc's
    // start. The arcs have radii 7, 13 and 19, each spans 3.6 radians, and each starts 1 radian
    // after the one before.
    cairo_new_path(cr);
    cairo_arc(cr, kCentre, kCentre + 2, 7 + 6 * i, 0.3 + i, 0.3 + i + 3.6);
    c.stroke({1, 1, 1}, 3, 0.9);
  }
  out.save(c, "Bubble/kongqi/kongqi.png");
  drawPop(out, "Bubble/kongqi/kongqi_pop.png", air);
  drawDot(out, "kongqi", air);
}

// Only sets the path, leaving fill and stroke to the caller. The corners are fractions of s, which
// is half the bolt's height: s = 21 gives a bolt 42 high that reaches 11.55 to either side of cx.
void boltPath(Canvas& c, double cx, double cy, double s) {
  const double p[] = {cx + 0.15 * s, cy - s,      cx - 0.55 * s, cy + 0.1 * s,
                      cx - 0.05 * s, cy + 0.1 * s, cx - 0.25 * s, cy + s,
                      cx + 0.55 * s, cy - 0.15 * s, cx + 0.05 * s, cy - 0.15 * s};
  c.polygonPath(p, 6);
}

void drawLightning(PictureSet& out) {
  const Rgb body = rgb(70, 50, 160);
  Canvas c(kBubbleSize, kBubbleSize);
  c.glossyBall(kCentre, kCentre, kRadius, body);
  boltPath(c, kCentre, kCentre + 1, 21);
  c.fillPreserve(rgb(255, 232, 60));
  c.stroke(rgb(120, 70, 0), 2);
  out.save(c, "Bubble/shandian/shandian.png");
  // The burst and the dot take the bolt's yellow, not the ball's purple.
  drawPop(out, "Bubble/shandian/shandian_pop.png", rgb(255, 232, 60));
  drawDot(out, "shandian", rgb(255, 232, 60));
}

void drawRock(PictureSet& out) {
  const Rgb stone = rgb(128, 120, 112);
  // Both pictures share the same outline, facet and first crack, so a change to the stone shows in
  // both; the second pass only adds crack lines.
  for (int cracked = 0; cracked < 2; ++cracked) {
    Canvas c(kBubbleSize, kBubbleSize);
    const double p[] = {10, 22, 24, 6, 46, 8, 60, 26, 56, 50, 36, 61, 14, 54, 5, 38};
    c.polygonPath(p, 8);
    c.fillVertical(stone.lighter(0.35), stone.darker(0.25), 4, 62, true);
    c.stroke(stone.darker(0.6), 3);
    const double facet[] = {18, 22, 28, 12, 44, 14, 40, 28, 24, 32};
    c.polygonPath(facet, 5);
    c.fill({1, 1, 1}, 0.2);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 36);
    cairo_line_to(cr, 36, 44);
    cairo_line_to(cr, 33, 52);
    // Each move_to starts a new piece within the same path, so the single stroke below draws all
    // the cracks. Every branch begins or ends on a point of the first crack, (30, 36) or (36, 44),
    // which keeps them joined.
    if (cracked) {
      cairo_move_to(cr, 36, 44);
      cairo_line_to(cr, 50, 40);
      cairo_move_to(cr, 30, 36);
      cairo_line_to(cr, 14, 40);
      cairo_move_to(cr, 34, 24);
      cairo_line_to(cr, 30, 36);
    }
    c.stroke(stone.darker(0.65), 2.5);
    out.save(c, cracked ? "Bubble/rock/rock_crack.png" : "Bubble/rock/rock.png");
  }
  drawPop(out, "Bubble/rock/rock_pop.png", stone);
  drawDot(out, "rock", stone);
}

// The black hole weakens in three states: a full spiral, a broken ring, a faint core.
void drawBlackHole(PictureSet& out) {
  const Rgb rim = rgb(190, 60, 255);
  // life doubles as the file's number, so the files run from heidong_3.png, the strongest state,
  // to heidong_1.png. The burst and the dot are drawn once, after the loop.
  for (int life = 3; life >= 1; --life) {
    Canvas c(kBubbleSize, kBubbleSize);
    c.circlePath(kCentre, kCentre, kRadius);
    cairo_pattern_t* p = cairo_pattern_create_radial(kCentre, kCentre, 2, kCentre, kCentre, kRadius);
    cairo_pattern_add_color_stop_rgb(p, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgb(p, 0.7, 0.12, 0.02, 0.2);
    cairo_pattern_add_color_stop_rgb(p, 1, rim.r * 0.7, rim.g * 0.7, rim.b * 0.7);
    cairo_set_source(c.cr(), p);
    cairo_fill_preserve(c.cr());
    // cairo_set_source holds a reference of its own, so this only gives up the one from the
    // pattern's creation. Leaving it out would leak a pattern on each pass.
    cairo_pattern_destroy(p);
    c.stroke(rim, 3);
    cairo_t* cr = c.cr();
    // Lives 3, 2 and 1 give 4, 3 and 2 arms, spread evenly around the centre.
    const int arms = life + 1;
    for (int i = 0; i < arms; ++i) {
      cairo_new_path(cr);
      const double a = i * 2 * kPi / arms;
      for (int k = 0; k <= 20; ++k) {
        const double t = k / 20.0;
        // Along an arm t goes from 0 to 1 in 20 straight pieces, while the radius grows from 4 to
        // 28 and the angle turns by 2.4 radians; that joint change makes the spiral.
        const double r = 4 + 24 * t;
        const double x = kCentre + r * std::cos(a + t * 2.4), y = kCentre + r * std::sin(a + t * 2.4);
        if (k == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
      }
      // For lives 3, 2 and 1 the width is 4, 3 and 2 and the opacity 1.0, 0.8 and 0.6.
      c.stroke(rim.lighter(0.3), 3.0 * life / 3 + 1, 0.4 + 0.2 * life);
    }
    // Pips show the hits left.
    for (int i = 0; i < life; ++i) {
      // The pips fill from the left at offsets -10, 0 and 10, so life 1 keeps only the left one.
      c.circlePath(kCentre - 10 + 10 * i, kCentre + 22, 3);
      c.fill(rgb(255, 240, 120));
    }
    out.save(c, "Bubble/heidong/heidong_" + std::to_string(life) + ".png");
  }
  drawPop(out, "Bubble/heidong/heidong_pop.png", rim);
  drawDot(out, "heidong", rim);
}

// The gem covers its cell and the six around it: a hexagon of radius 88 points, pointed
// left and right. The physics shape "gem" uses the same corners.
void drawGems(PictureSet& out) {
  for (int n = 1; n <= kNeutralGemColour; ++n) {
    const bool neutral = n == kNeutralGemColour;
    // Gem numbers start at 1 but the colour table at 0, hence n - 1. The neutral number takes its
    // colour from neutralGemColour() and never indexes the table, here or for the symbol below.
    const Rgb col = neutral ? neutralGemColour() : bubbleColours()[n - 1].colour;
    Canvas c(190, 176);
    const double cx = 95, cy = 88, r = 88;
    double hex[12], inner[12];
    for (int i = 0; i < 6; ++i) {
      const double a = i * kPi / 3;
      // Corner 0 points right and the others follow clockwise on screen. The drawn outline is 0.98
      // of r, or 86.24, which puts corner 0 at (181.24, 88) and leaves room for the stroke inside
      // the 190 wide canvas.
      hex[2 * i] = cx + r * std::cos(a) * 0.98;
      hex[2 * i + 1] = cy + r * std::sin(a) * 0.98;
      inner[2 * i] = cx + r * 0.55 * std::cos(a);
      inner[2 * i + 1] = cy + r * 0.55 * std::sin(a);
    }
    c.glow(cx, cy, 90, col.lighter(0.4), 0.5);
    c.polygonPath(hex, 6);
    c.fillVertical(col.lighter(0.4), col.darker(0.25), 0, 176, true);
    c.stroke(col.darker(0.6), 4);
    for (int i = 0; i < 6; ++i) {  // facets between the outer and inner hexagon
      // The wrap joins the last corner, 5, back to corner 0. The four points go along the outer
      // edge and return along the inner one; another order would make the facet cross itself.
      const int j = (i + 1) % 6;
      const double f[] = {hex[2 * i], hex[2 * i + 1], hex[2 * j], hex[2 * j + 1],
                          inner[2 * j], inner[2 * j + 1], inner[2 * i], inner[2 * i + 1]};
      c.polygonPath(f, 4);
      // Facets 0 to 2 cover angles 0 to pi, the lower half since y runs down, so they are darkened
      // while the upper three are lightened, as if lit from above.
      c.fill(i < 3 ? col.darker(0.15) : col.lighter(0.3), 0.55);
    }
    c.polygonPath(inner, 6);
    c.fillPreserve(col.lighter(0.15));
    c.stroke(col.darker(0.4), 2);
    if (neutral) {
      c.text("?", cx, cy + 2, 44, {1, 1, 1}, col.darker(0.6), 3);
    } else {
      drawSymbol(c, bubbleColours()[n - 1].symbol, cx, cy + 2, 24, col.darker(0.6));
    }
    const std::string dir = "Baoshi/gem" + std::to_string(n) + "/gem" + std::to_string(n);
    out.save(c, dir + ".png");
    drawPop(out, dir + "_pop.png", col);
  }
}

void drawCloud(PictureSet& out) {
  for (int puff = 0; puff < 2; ++puff) {
    Canvas c(84, 64);
    // The puff picture uses the same blobs at 1.15 times the radius, so 20 becomes 23, with
    // fainter outlines and fills.
    const double k = puff ? 1.15 : 1.0;
    const double blobs[][3] = {{22, 38, 16}, {42, 28, 20}, {62, 38, 16}, {42, 44, 16}};
    for (const auto& b : blobs) {
      c.circlePath(b[0], b[1], b[2] * k);
      c.stroke(rgb(120, 150, 200), 4, puff ? 0.4 : 1.0);
    }
    // The fills wait until every outline is drawn, so they cover the outlines that run through
    // neighbouring blobs and the four circles read as one cloud. An outline 4 wide spans r - 2 to
    // r + 2 and the fill stops at r - 1, so a rim of 3 stays visible. Merging the two loops would
    // bring the inner lines back.
    for (const auto& b : blobs) {
      c.circlePath(b[0], b[1], b[2] * k - 1);
      c.fill(rgb(250, 252, 255), puff ? 0.5 : 0.96);
    }
    c.circlePath(36, 24, 7);
    c.fill({1, 1, 1}, 0.8);
    out.save(c, puff ? "Bubble/yunduo/yunduo_puff.png" : "Bubble/yunduo/yunduo.png");
  }
}

void drawStarTile(PictureSet& out) {
  for (int lit = 0; lit < 2; ++lit) {
    Canvas c(kBubbleSize, kBubbleSize);
    double hex[12];
    for (int i = 0; i < 6; ++i) {
      // Starting at 30 degrees puts corner 1 at 90 degrees, so this hexagon points up and down,
      // unlike the gem's.
      const double a = kPi / 6 + i * kPi / 3;
      hex[2 * i] = kCentre + 31 * std::cos(a);
      hex[2 * i + 1] = kCentre + 31 * std::sin(a);
    }
    c.polygonPath(hex, 6);
    c.fillVertical(rgb(120, 80, 200), rgb(70, 40, 140), 0, kBubbleSize, true);
    c.stroke(rgb(40, 20, 90), 3);
    // The glow goes on before the star, so it brightens the tile around the star without washing
    // over it.
    if (lit) c.glow(kCentre, kCentre, 30, goldColour().lighter(0.5), 0.9);
    c.starPath(kCentre, kCentre + 2, 20, 9, 5);
    c.fillPreserve(lit ? rgb(255, 250, 180) : goldColour());
    c.stroke(rgb(150, 90, 0), 2);
    out.save(c, lit ? "Tile/star/star_hit.png" : "Tile/star/star.png");
  }
}

void drawBoosterBubbles(PictureSet& out) {
  {  // fireball
    Canvas c(kBubbleSize, kBubbleSize);
    c.glow(kCentre, kCentre, 32, rgb(255, 200, 40), 0.9);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, kCentre, 4);
    cairo_curve_to(cr, 58, 26, 58, 40, 52, 50);
    cairo_curve_to(cr, 44, 62, 20, 62, 13, 50);
    cairo_curve_to(cr, 6, 38, 14, 24, 22, 18);
    cairo_curve_to(cr, 22, 28, 26, 32, 30, 30);
    cairo_curve_to(cr, 26, 20, 28, 12, kCentre, 4);
    // The last curve already ends at the starting point; closing the path makes the stroke join
    // there as a corner instead of ending in two loose caps.
    cairo_close_path(cr);
    c.fillVertical(rgb(255, 240, 90), rgb(230, 50, 10), 4, 60, true);
    c.stroke(rgb(140, 20, 0), 2.5);
    c.circlePath(kCentre, 45, 10);
    c.fill(rgb(255, 250, 200), 0.9);
    out.save(c, "Skill/fireball/fireball.png");
    drawPop(out, "Skill/fireball/fireball_burst.png", rgb(255, 120, 20));
  }
  {  // bomb
    Canvas c(kBubbleSize, kBubbleSize);
    c.glossyBall(kCentre, 36, 26, rgb(60, 60, 76));
    c.roundRectPath(26, 6, 13, 10, 3);
    c.fillPreserve(rgb(120, 120, 130));
    c.stroke(inkColour(), 2);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, kCentre, 6);
    cairo_curve_to(cr, 36, 0, 44, 0, 48, 4);
    c.stroke(rgb(180, 140, 80), 3);
    c.starPath(50, 5, 6, 2.5, 6);
    c.fill(rgb(255, 220, 60));
    out.save(c, "Skill/zhadan/zhadan.png");
    // The bomb has a blast of its own, 200 x 200 with a star of radius 90, where the other two
    // boosters use the 112 x 112 burst from drawPop.
    Canvas blast(200, 200);
    blast.glow(100, 100, 98, rgb(255, 200, 60), 0.9);
    blast.starPath(100, 100, 90, 45, 12);
    blast.fillPreserve(rgb(255, 140, 30), 0.85);
    blast.stroke(rgb(200, 60, 0), 4);
    blast.starPath(100, 100, 50, 25, 10, 0.3);
    blast.fill(rgb(255, 250, 200));
    out.save(blast, "Skill/zhadan/zhadan_blast.png");
  }
  {  // rainbow
    Canvas c(kBubbleSize, kBubbleSize);
    c.circlePath(kCentre, kCentre, kRadius);
    cairo_pattern_t* p = cairo_pattern_create_linear(4, 4, 60, 60);
    for (int i = 0; i < kBubbleColourCount; ++i) {
      const Rgb col = bubbleColours()[i].colour;
      // Dividing by 5 spreads six colours over the whole gradient, at 0, 0.2 and so on up to 1.
      // The divisor has to stay one less than the number of colours, or the last stop misses the
      // end.
      cairo_pattern_add_color_stop_rgb(p, i / 5.0, col.r, col.g, col.b);
    }
    cairo_set_source(c.cr(), p);
    cairo_fill_preserve(c.cr());
    cairo_pattern_destroy(p);
    c.stroke(inkColour(), 2.5);
    c.starPath(kCentre, kCentre + 2, 15, 6, 5);
    c.fillPreserve({1, 1, 1});
    c.stroke(inkColour(), 1.5);
    c.circlePath(22, 18, 6);
    c.fill({1, 1, 1}, 0.6);
    out.save(c, "Skill/caiqiu/caiqiu.png");
    drawPop(out, "Skill/caiqiu/caiqiu_burst.png", rgb(255, 240, 255));
  }
  Canvas red(18, 18);
  red.glossyBall(9, 9, 8, rgb(255, 40, 40));
  out.save(red, "Dots/hong.png");
  // The three boosters share the red of Dots/hong.png, but each gets a dot file under its own art
  // name.
  for (const char* art : {"fireball", "zhadan", "caiqiu"}) drawDot(out, art, rgb(255, 40, 40));
}

}  // namespace

// The entry point for all the pictures here. The helpers share no canvas and only hand finished
// pictures to out, so their order decides nothing but the order of the saves. A new bubble kind
// needs its call added here.
void drawBubbleArt(PictureSet& out) {
  drawColourBubbles(out);
  drawCat(out);
  drawAir(out);
  drawLightning(out);
  drawRock(out);
  drawBlackHole(out);
  drawGems(out);
  drawCloud(out);
  drawStarTile(out);
  drawBoosterBubbles(out);
}

}  // namespace art
