// The interface: digit fonts, panels, title ribbons, buttons, check boxes, sliders, bars,
// stars, booster and goal icons, the level map rows, the gift box, coins and loading marks.

#include <cmath>
#include <string>

#include "Palette.h"
#include "Pictures.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;
const Rgb kWhite{1, 1, 1};

// A character map of eleven cells, '0' to '9' and then the cell of ':', left to right in one
// row. The game writes ':' between two numbers ("4:8", the goal counter: a count of a target,
// so drawn as a slash) and before a reward (":50", drawn as a plus).
void digitFont(PictureSet& out, const std::string& rel, int cw, int ch, Rgb fillColour,
               Rgb outline, char separator = '/') {
  // The separator must stay last, so that it lands in cell 10, right after '9'.
  const std::string glyphs = std::string("0123456789") + separator;
  Canvas c(cw * 11, ch);
  for (int i = 0; i < 11; ++i) {
    const std::string g(1, glyphs[size_t(i)]);
    // Text is centred in its cell: with cw 41, the digit 2 is centred at x 82 + 20.5 = 102.5. Size
    // and outline follow the cell height, so 58 gives text of about 45 and an outline of about
    // 3.5. The floor of 1.5 takes effect only in cells lower than 25.
    c.text(g, cw * i + cw / 2.0, ch / 2.0, ch * 0.78, fillColour, outline, std::max(1.5, ch * 0.06));
  }
  out.save(c, rel);
}

// The cell sizes are the layout of each sheet: whatever cuts one into digits has to use the same
// width and height, so change them together.
void drawFonts(PictureSet& out) {
  const Rgb ink = inkColour();
  digitFont(out, "UI/UI/font/font_level.png", 41, 58, kWhite, rgb(90, 40, 160));
  digitFont(out, "UI/UI/font/font_score.png", 29, 44, goldColour(), rgb(120, 60, 0));
  // This font passes '+', because its numbers are rewards; the others keep the default slash.
  digitFont(out, "UI/coins_reward/coins_font.png", 34, 38, goldColour(), rgb(120, 60, 0), '+');
  digitFont(out, "UI/Font/num_white.png", 24, 34, kWhite, ink);
  digitFont(out, "UI/Font/num_shots.png", 30, 40, kWhite, ink);
  digitFont(out, "UI/Font/score_small.png", 22, 30, kWhite, ink);
  digitFont(out, "UI/Font/score_big.png", 32, 44, goldColour(), rgb(140, 50, 0));
  digitFont(out, "UI/Font/combo_num.png", 40, 54, rgb(255, 240, 80), rgb(200, 40, 60));
  digitFont(out, "UI/Font/num_dialog.png", 36, 48, kWhite, rgb(90, 40, 160));
  digitFont(out, "UI/Font/num_price.png", 22, 30, kWhite, ink);
}

// Writes a button and its greyed disabled twin ("_off").
template <typename Draw>
void twinPictures(PictureSet& out, const std::string& base, int w, int h, Draw draw) {
  // Each pass gets a fresh canvas, so nothing drawn for the normal picture shows in the disabled
  // one. The callback receives true for the grey version and must choose its colours by that.
  for (int off = 0; off < 2; ++off) {
    Canvas c(w, h);
    draw(c, off != 0);
    out.save(c, base + (off ? "_off.png" : ".png"));
  }
}

// Returns the colour unchanged, or a grey of its weighted brightness. The last step squeezes the
// grey into 0.1 to 0.9, so black and white both stay visible; rgb(70, 200, 90) has a brightness of
// about 0.58 and becomes about 0.57.
Rgb greyIf(bool grey, Rgb c) {
  if (!grey) return c;
  const double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
  return {l * 0.8 + 0.1, l * 0.8 + 0.1, l * 0.8 + 0.1};
}

// Draws a panel filling the picture with a centred label, both scaled from the height: h 110 gives
// a corner radius of 44 and text of about 42. The label's width is not measured, so a longer word
// needs a wider button.
void labelButton(PictureSet& out, const std::string& base, int w, int h, Rgb body,
                 const std::string& label) {
  twinPictures(out, base, w, h, [&](Canvas& c, bool off) {
    c.panel(2, 2, w - 4, h - 4, h * 0.4, greyIf(off, body), inkColour());
    // The outline is darkened from the greyed body, so it loses its hue together with the button.
    c.text(label, w / 2.0, h / 2.0 + 1, h * 0.38, kWhite, greyIf(off, body).darker(0.6), 3);
  });
}

void iconButton(PictureSet& out, const std::string& base, int size, Rgb body,
                void (*icon)(Canvas&, double, double, double)) {
  // The icon is a plain function taking a canvas, a centre and a half-size. It is not told about
  // the disabled state, so the icon keeps its colours in both pictures and only the disc turns
  // grey.
  twinPictures(out, base, size, size, [&](Canvas& c, bool off) {
    const double r = size / 2.0;
    c.circlePath(r, r, r - 3);
    c.fillVertical(greyIf(off, body).lighter(0.3), greyIf(off, body).darker(0.15), 0, size, true);
    c.stroke(inkColour(), 4);
    // The icon's half-size is half the radius: an 84-wide button has r 42 and passes 21.
    icon(c, r, r, r * 0.5);
  });
}

// Draws the same two lines twice, first wide in ink and then narrower in white, which leaves an
// ink border of 0.125 s on each side. The path is built again because stroking consumes it.
void iconCross(Canvas& c, double cx, double cy, double s) {
  cairo_new_path(c.cr());
  cairo_move_to(c.cr(), cx - s * 0.7, cy - s * 0.7);
  cairo_line_to(c.cr(), cx + s * 0.7, cy + s * 0.7);
  cairo_move_to(c.cr(), cx + s * 0.7, cy - s * 0.7);
  cairo_line_to(c.cr(), cx - s * 0.7, cy + s * 0.7);
  c.stroke(inkColour(), s * 0.55);
  cairo_new_path(c.cr());
  cairo_move_to(c.cr(), cx - s * 0.7, cy - s * 0.7);
  cairo_line_to(c.cr(), cx + s * 0.7, cy + s * 0.7);
  cairo_move_to(c.cr(), cx + s * 0.7, cy - s * 0.7);
  cairo_line_to(c.cr(), cx - s * 0.7, cy + s * 0.7);
  c.stroke(kWhite, s * 0.3);
}

void iconPlus(Canvas& c, double cx, double cy, double s) {
  c.roundRectPath(cx - s, cy - s * 0.3, 2 * s, s * 0.6, s * 0.2);
  c.fillPreserve(kWhite);
  c.stroke(inkColour(), 2);
  // The upright bar comes second and without an outline, so its white covers the ink where the
  // bars cross.
  c.roundRectPath(cx - s * 0.3, cy - s, s * 0.6, 2 * s, s * 0.2);
  c.fill(kWhite);
}

void iconPause(Canvas& c, double cx, double cy, double s) {
  for (int k = -1; k <= 1; k += 2) {
    c.roundRectPath(cx + k * s * 0.45 - s * 0.25, cy - s * 0.8, s * 0.5, s * 1.6, s * 0.15);
    c.fillPreserve(kWhite);
    c.stroke(inkColour(), 2);
  }
}

void iconHome(Canvas& c, double cx, double cy, double s) {
  // Corners run clockwise from the roof's peak; the eaves reach out to s while the walls stand at
  // 0.7 s.
  const double p[] = {cx, cy - s, cx + s, cy, cx + s * 0.7, cy, cx + s * 0.7, cy + s * 0.9,
                      cx - s * 0.7, cy + s * 0.9, cx - s * 0.7, cy, cx - s, cy};
  c.polygonPath(p, 7);
  c.fillPreserve(kWhite);
  c.stroke(inkColour(), 2.5);
}

void iconBack(Canvas& c, double cx, double cy, double s) {
  // Corners run from the tip at the left, up over the head and around the shaft, which is 0.8 s
  // thick.
  const double p[] = {cx - s, cy, cx, cy - s, cx, cy - s * 0.4, cx + s, cy - s * 0.4,
                      cx + s, cy + s * 0.4, cx, cy + s * 0.4, cx, cy + s};
  c.polygonPath(p, 7);
  c.fillPreserve(kWhite);
  c.stroke(inkColour(), 2.5);
}

void iconHeart(Canvas& c, double cx, double cy, double s) {
  c.heartPath(cx, cy, s);
  c.fillPreserve(rgb(255, 80, 110));
  c.stroke(kWhite, 3);
}

void iconShare(Canvas& c, double cx, double cy, double s) {
  const double pts[][2] = {{cx + s * 0.6, cy - s * 0.6}, {cx - s * 0.6, cy}, {cx + s * 0.6, cy + s * 0.6}};
  cairo_new_path(c.cr());
  cairo_move_to(c.cr(), pts[0][0], pts[0][1]);
  cairo_line_to(c.cr(), pts[1][0], pts[1][1]);
  cairo_line_to(c.cr(), pts[2][0], pts[2][1]);
  c.stroke(kWhite, s * 0.22);
  // The discs come after the line, so they cover its ends and its bend.
  for (const auto& p : pts) {
    c.circlePath(p[0], p[1], s * 0.32);
    c.fillPreserve(kWhite);
    c.stroke(inkColour(), 2);
  }
}

void iconVideo(Canvas& c, double cx, double cy, double s) {
  c.roundRectPath(cx - s, cy - s * 0.6, s * 1.4, s * 1.2, s * 0.2);
  c.fillPreserve(kWhite);
  c.stroke(inkColour(), 2);
  // The lens touches the camera body at cx + 0.4 s, which is the body's right edge: -s + 1.4 s.
  const double p[] = {cx + s * 0.4, cy, cx + s, cy - s * 0.5, cx + s, cy + s * 0.5};
  c.polygonPath(p, 3);
  c.fill(kWhite);
}

// Draws a coin centred on (cx, cy), from the rim inward, with every width derived from r. The
// floors keep thin lines visible on small coins: the two ring widths hit theirs below r 12.5, and
// the sign's outline below about r 16.7. For r 32 the rim is 3.84 wide.
void coinAt(Canvas& c, double cx, double cy, double r) {
  c.circlePath(cx, cy, r);
  c.fillVertical(rgb(255, 230, 100), rgb(230, 150, 20), cy - r, cy + r, true);
  c.stroke(rgb(150, 80, 0), std::max(1.5, r * 0.12));
  c.circlePath(cx, cy, r * 0.68);
  c.stroke(rgb(200, 120, 10), std::max(1.0, r * 0.08));
  c.text("$", cx, cy + r * 0.05, r * 1.0, rgb(255, 240, 150), rgb(170, 90, 0), std::max(1.0, r * 0.06));
}

void iconCoinPlus(Canvas& c, double cx, double cy, double s) {
  // The coin is shifted left to make room for the plus, which is drawn later and overlaps its
  // lower right.
  coinAt(c, cx - s * 0.2, cy, s * 0.8);
  iconPlus(c, cx + s * 0.65, cy + s * 0.55, s * 0.35);
}

void iconMusic(Canvas& c, double cx, double cy, double s) {
  // The note heads overlap the feet of the stems, so heads, stems and beam, all white, read as one
  // shape.
  c.circlePath(cx - s * 0.45, cy + s * 0.55, s * 0.32);
  c.fill(kWhite);
  c.circlePath(cx + s * 0.5, cy + s * 0.4, s * 0.32);
  c.fill(kWhite);
  // One outline traces both stems and the slanted beam: out along the outer edge, then back along
  // the inner one.
  const double beam[] = {cx - s * 0.2, cy + s * 0.55, cx - s * 0.2, cy - s * 0.7,
                         cx + s * 0.75, cy - s * 0.9, cx + s * 0.75, cy + s * 0.4,
                         cx + s * 0.6, cy + s * 0.4, cx + s * 0.6, cy - s * 0.55,
                         cx - s * 0.05, cy - s * 0.4, cx - s * 0.05, cy + s * 0.55};
  c.polygonPath(beam, 8);
  c.fill(kWhite);
}

void iconSound(Canvas& c, double cx, double cy, double s) {
  const double p[] = {cx - s, cy - s * 0.35, cx - s * 0.5, cy - s * 0.35, cx, cy - s * 0.85,
                      cx, cy + s * 0.85, cx - s * 0.5, cy + s * 0.35, cx - s, cy + s * 0.35};
  c.polygonPath(p, 6);
  c.fill(kWhite);
  for (int i = 1; i <= 2; ++i) {
    cairo_new_path(c.cr());
    // The angles lie around 0, so both waves open to the right, at radii 0.4 s and 0.8 s.
    cairo_arc(c.cr(), cx, cy, s * 0.4 * i, -0.8, 0.8);
    c.stroke(kWhite, s * 0.16);
  }
}

// Writes every button in a normal and a grey version, then the check boxes and the small slider
// icons. The base names carry no extension, as twinPictures appends it.
void drawButtons(PictureSet& out) {
  const Rgb green = rgb(70, 200, 90), orange = rgb(255, 150, 40), blue = rgb(60, 150, 245),
            pink = rgb(240, 90, 150), purple = rgb(150, 90, 230);
  labelButton(out, "UI/Dialog/btn_play", 280, 110, green, "PLAY");
  labelButton(out, "UI/Dialog/btn_next", 260, 100, green, "NEXT");
  labelButton(out, "UI/Dialog/btn_restart", 260, 100, orange, "RETRY");
  labelButton(out, "UI/Dialog/btn_resume", 300, 100, green, "RESUME");
  labelButton(out, "UI/Dialog/btn_rate", 260, 100, orange, "RATE");
  labelButton(out, "UI/Dialog/btn_later", 220, 90, blue, "LATER");
  labelButton(out, "UI/Dialog/btn_restart_wide", 300, 100, orange, "RESTART");
  // The panel repeats labelButton's measures for 300 x 110 by hand: an inset of 2 and a radius of
  // 0.4 * 110 = 44. Changing the picture size means changing these numbers too.
  twinPictures(out, "UI/Dialog/btn_video", 300, 110, [&](Canvas& c, bool off) {
    c.panel(2, 2, 296, 106, 44, greyIf(off, pink), inkColour());
    iconVideo(c, 62, 55, 26);
    c.text("+5", 190, 56, 48, kWhite, greyIf(off, pink).darker(0.6), 3);
  });
  twinPictures(out, "UI/Dialog/btn_watch", 300, 110, [&](Canvas& c, bool off) {
    c.panel(2, 2, 296, 106, 44, greyIf(off, pink), inkColour());
    iconVideo(c, 62, 55, 26);
    // Same layout as the button above, with smaller text for the longer word.
    c.text("FREE", 190, 56, 42, kWhite, greyIf(off, pink).darker(0.6), 3);
  });
  // Only the coin is drawn, at the left; the rest of the panel stays empty. The coin keeps its
  // gold in the grey version.
  twinPictures(out, "UI/Dialog/btn_buy", 200, 84, [&](Canvas& c, bool off) {
    c.panel(2, 2, 196, 80, 32, greyIf(off, green), inkColour());
    coinAt(c, 40, 42, 22);
  });
  iconButton(out, "UI/Dialog/btn_close", 84, rgb(240, 70, 70), iconCross);
  iconButton(out, "UI/Dialog/btn_menu", 110, blue, iconHome);
  iconButton(out, "UI/Dialog/btn_back", 90, blue, iconBack);
  iconButton(out, "UI/Dialog/btn_like", 120, pink, iconHeart);
  iconButton(out, "UI/Dialog/btn_share", 120, blue, iconShare);
  iconButton(out, "UI/Dialog/btn_coins", 90, orange, iconCoinPlus);
  iconButton(out, "UI/Dialog/btn_freecoins", 100, pink, iconVideo);
  iconButton(out, "UI/Dialog/btn_add", 60, green, iconPlus);
  iconButton(out, "UI/GameUI/btn_pause", 84, purple, iconPause);
  iconButton(out, "UI/GameUI/btn_skill_buy", 56, green, iconPlus);
  // Check boxes: the plain picture is "switched on"; the selected one is crossed out (off).
  for (int crossed = 0; crossed < 2; ++crossed) {
    // Two symbols times two states give four pictures, each on its own canvas.
    for (int kind = 0; kind < 2; ++kind) {
      Canvas c(100, 100);
      c.circlePath(50, 50, 46);
      c.fillVertical(blue.lighter(0.3), blue.darker(0.15), 0, 100, true);
      c.stroke(inkColour(), 4);
      if (kind == 0) iconMusic(c, 50, 50, 26); else iconSound(c, 52, 50, 26);
      if (crossed) {
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), 22, 22);
        cairo_line_to(c.cr(), 78, 78);
        // The ink line is 12 wide and the red one over it 7, which leaves 2.5 of dark edge on each
        // side.
        c.stroke(inkColour(), 12);
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), 22, 22);
        cairo_line_to(c.cr(), 78, 78);
        c.stroke(rgb(255, 70, 70), 7);
      }
      // Here "_off" is the full-colour picture with a red slash, not a grey version like the one
      // twinPictures writes under the same suffix.
      out.save(c, std::string("UI/Dialog/check_") + (kind ? "sound" : "music") +
                      (crossed ? "_off.png" : "_on.png"));
    }
  }
  for (int kind = 0; kind < 2; ++kind) {
    Canvas c(70, 70);
    c.circlePath(35, 35, 32);
    c.fill(blue);
    if (kind == 0) iconMusic(c, 35, 35, 20); else iconSound(c, 37, 35, 20);
    out.save(c, kind ? "UI/Dialog/icon_sound.png" : "UI/Dialog/icon_music.png");
  }
}

// Draws either the filled part of a bar or its empty trough. The body colour is used only for the
// filled part, so callers pass {} for a trough.
void bar(PictureSet& out, const std::string& rel, int w, int h, Rgb body, bool fillPart) {
  Canvas c(w, h);
  // The radius equals half the inset height, so the ends are full half circles: h 26 gives a
  // 24-high shape with radius 12.
  c.roundRectPath(1, 1, w - 2, h - 2, h / 2.0 - 1);
  if (fillPart) {
    // This fill consumes the path, and the next shape is the sheen. The trough branch preserves
    // its path instead, because an outline follows.
    c.fillVertical(body.lighter(0.35), body.darker(0.1), 0, h);
    c.roundRectPath(6, 3, w - 12, h * 0.35, h * 0.15);
    c.fill(kWhite, 0.35);
  } else {
    c.fillPreserve(rgb(50, 30, 90), 0.85);
    c.stroke(inkColour(), 3);
  }
  out.save(c, rel);
}

// Trough and fill of a pair share one size, so they line up when laid over each other; change both
// together.
void drawBars(PictureSet& out) {
  bar(out, "UI/GameUI/progress_bg.png", 300, 26, {}, false);
  bar(out, "UI/GameUI/progress_fill.png", 300, 26, goldColour(), true);
  bar(out, "UI/Dialog/bar_bg.png", 420, 36, {}, false);
  bar(out, "UI/Dialog/bar_fill.png", 420, 36, rgb(90, 220, 110), true);
  bar(out, "UI/Dialog/slider_track.png", 340, 30, {}, false);
  bar(out, "UI/Dialog/slider_fill.png", 340, 30, skyColour(), true);
  Canvas thumb(54, 54);
  // White cannot get lighter, so the ball's shading comes only from the darker outer stop and the
  // rim.
  thumb.glossyBall(27, 27, 24, rgb(255, 255, 255));
  out.save(thumb, "UI/Dialog/slider_thumb.png");
}

void star(PictureSet& out, const std::string& rel, int size, bool lit) {
  Canvas c(size, size);
  const double r = size / 2.0;
  // The glow goes first, so it stays behind the star; an unlit star has none.
  if (lit) c.glow(r, r, r, goldColour().lighter(0.5), 0.5);
  // A five-pointed star reaches higher above its centre than below it, so the centre is moved down
  // by 6 % of r. At size 130 the top point is at about y 9 and the lower points at about y 117,
  // nearly even margins.
  c.starPath(r, r * 1.06, r * 0.92, r * 0.42, 5);
  if (lit) c.fillVertical(rgb(255, 245, 140), rgb(255, 170, 20), 0, size, true);
  else c.fillPreserve(rgb(90, 70, 130));
  c.stroke(lit ? rgb(170, 90, 0) : rgb(50, 30, 80), std::max(2.0, size * 0.05));
  out.save(c, rel);
}

void drawStars(PictureSet& out) {
  star(out, "UI/GameUI/star_on.png", 46, true);
  star(out, "UI/GameUI/star_off.png", 46, false);
  star(out, "UI/Dialog/star_big_on.png", 130, true);
  star(out, "UI/Dialog/star_big_off.png", 130, false);
  star(out, "UI/UI/level/level_star1.png", 50, true);
  // The number in the name is no count: level_star1 is the lit star and level_star2 the unlit one.
  star(out, "UI/UI/level/level_star2.png", 50, false);
  star(out, "UI/GoalPic/GoalStar/goal_star.png", 60, true);
  Canvas burst(220, 220);
  burst.glow(110, 110, 108, rgb(255, 250, 190), 0.95);
  for (int i = 0; i < 12; ++i) {
    const double a = i * kPi / 6;
    // The sparkle is turned by its own angle on the circle. It has points every 90 degrees, so one
    // of them faces straight outward.
    burst.starPath(110 + 80 * std::cos(a), 110 + 80 * std::sin(a), 12, 4, 4, a);
    burst.fill(kWhite, 0.9);
  }
  out.save(burst, "UI/GoalPic/win_star/burst.png");
}

// Builds a dialog background in layers: body, fading sheen, then a lighter inner area. The fixed
// margins need a height well above 140.
void panelPicture(PictureSet& out, const std::string& rel, int w, int h, Rgb body) {
  Canvas c(w, h);
  c.roundRectPath(6, 6, w - 12, h - 12, 48);
  c.fillVertical(body.lighter(0.25), body.darker(0.1), 4, h - 4, true);
  c.stroke(inkColour(), 4);
  // The sheen fades out instead of ending in an edge: a dialog's rows and labels sit anywhere
  // on the panel, and a band's edge would cut through one of them.
  cairo_pattern_t* sheen = cairo_pattern_create_linear(0, 10, 0, h * 0.45);
  cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.22);
  cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0);
  c.roundRectPath(12, 10, w - 24, h * 0.45, 40);
  cairo_set_source(c.cr(), sheen);
  cairo_fill(c.cr());
  cairo_pattern_destroy(sheen);
  // The inner area starts at y 110 and ends 30 above the bottom edge: a 780-high panel gets one
  // 640 high. The strip above it stays clear.
  c.roundRectPath(28, 110, w - 56, h - 140, 30);
  c.fill(kWhite, 0.22);
  out.save(c, rel);
}

void ribbon(PictureSet& out, const std::string& rel, const std::string& title, Rgb body) {
  Canvas c(500, 100);
  // The tails come first because the centre panel, which starts at x 30, must cover their inner
  // ends up to x 40. The point at x 20 cuts the notch; the second polygon mirrors this about x
  // 250.
  const double p[] = {0, 20, 40, 20, 40, 80, 0, 80, 20, 50};
  c.polygonPath(p, 5);
  c.fill(body.darker(0.3));
  const double q[] = {500, 20, 460, 20, 460, 80, 500, 80, 480, 50};
  c.polygonPath(q, 5);
  c.fill(body.darker(0.3));
  c.panel(30, 6, 440, 88, 30, body, inkColour());
  // The size is fixed and the title is not measured, so a longer one has to be checked against the
  // 440-wide panel.
  c.text(title, 250, 50, 40, kWhite, body.darker(0.6), 3.5);
  out.save(c, rel);
}

void drawPanels(PictureSet& out) {
  const Rgb lilac = rgb(130, 100, 230), rose = rgb(240, 110, 160), teal = rgb(60, 180, 200);
  panelPicture(out, "UI/Dialog/panel_big.png", 620, 780, lilac);
  panelPicture(out, "UI/Dialog/panel_mid.png", 620, 620, lilac);
  panelPicture(out, "UI/Dialog/panel_small.png", 580, 460, teal);
  panelPicture(out, "UI/Dialog/panel_rose.png", 620, 620, rose);
  ribbon(out, "UI/Dialog/title_paused.png", "PAUSED", rgb(90, 150, 245));
  ribbon(out, "UI/Dialog/title_win.png", "LEVEL CLEAR!", rgb(70, 200, 90));
  ribbon(out, "UI/Dialog/title_lose.png", "OUT OF SHOTS", rgb(240, 90, 90));
  ribbon(out, "UI/Dialog/title_continue.png", "CONTINUE?", rgb(240, 90, 150));
  ribbon(out, "UI/Dialog/title_shop.png", "BOOSTERS", rgb(255, 150, 40));
  ribbon(out, "UI/Dialog/title_rate.png", "LIKE IT?", rgb(255, 150, 40));
  ribbon(out, "UI/Dialog/title_free.png", "FREE COINS", rgb(255, 180, 30));
  ribbon(out, "UI/Dialog/title_gift.png", "GIFT BOX", rgb(240, 90, 150));
  ribbon(out, "UI/Dialog/title_level.png", "LEVEL", rgb(130, 100, 230));
  // Small framed holders used behind counters.
  Canvas holder(200, 60);
  holder.roundRectPath(2, 2, 196, 56, 28);
  // The fill is partly transparent, so whatever lies behind a counter shows through.
  holder.fillPreserve(rgb(40, 20, 80), 0.75);
  holder.stroke(kWhite, 3, 0.8);
  out.save(holder, "UI/Dialog/holder.png");
}

void drawHud(PictureSet& out) {
  {  // the top panel: goal on the left, score in the middle, pause on the right
    Canvas c(720, 150);
    // The shape starts at -40 and is 800 wide, so its top and side outlines fall outside the
    // picture. Only the bottom edge at y 146 is seen, which makes the panel look attached to the
    // screen's top.
    c.roundRectPath(-40, -40, 800, 186, 46);
    c.fillVertical(rgb(150, 110, 240), rgb(90, 60, 190), 0, 150, true);
    c.stroke(inkColour(), 5);
    c.roundRectPath(14, 14, 190, 120, 24);
    c.fill(rgb(40, 20, 90), 0.55);
    c.roundRectPath(224, 14, 330, 120, 24);
    c.fill(rgb(40, 20, 90), 0.35);
    out.save(c, "UI/GameUI/top_panel.png");
  }
  Canvas slot(112, 112);
  slot.circlePath(56, 56, 52);
  slot.fillVertical(rgb(255, 255, 255), rgb(200, 190, 240), 0, 112, true);
  slot.stroke(inkColour(), 4);
  out.save(slot, "UI/GameUI/skill_slot.png");
  Canvas badge(44, 44);
  badge.circlePath(22, 22, 20);
  badge.fillPreserve(rgb(240, 60, 80));
  badge.stroke(kWhite, 3);
  out.save(badge, "UI/GameUI/skill_badge.png");
  Canvas bottom(720, 60);
  // cairo_rectangle adds to the current path instead of replacing it; that works here because the
  // canvas is new and its path is empty.
  cairo_rectangle(bottom.cr(), 0, 0, 720, 60);
  bottom.fillVertical(rgb(90, 60, 190), rgb(60, 40, 140), 0, 60);
  out.save(bottom, "UI/GameUI/bottom_band.png");
}

// Booster icons, used by the match's slots and the purchase dialog's packs.
void drawBoosterIcons(PictureSet& out) {
  // The name both picks the decoration and becomes part of the file name, so a renamed entry also
  // needs its branch below changed.
  struct Icon { const char* name; Rgb body; };
  const Icon icons[] = {{"zhadan", rgb(70, 70, 90)}, {"fireball", rgb(255, 120, 20)},
                        {"caiqiu", rgb(200, 90, 230)}};
  for (const Icon& i : icons) {
    Canvas c(96, 96);
    c.glossyBall(48, 50, 40, i.body);
    // As a std::string the name is compared by its characters; comparing two const char* would
    // compare addresses.
    const std::string n = i.name;
    if (n == "zhadan") {
      // The cap overlaps the ball, whose top is at y 10, so the two join without a gap.
      c.roundRectPath(40, 4, 16, 12, 3);
      c.fill(rgb(150, 150, 160));
      c.starPath(62, 8, 8, 3, 6);
      c.fill(rgb(255, 220, 60));
    } else if (n == "fireball") {
      c.starPath(48, 50, 26, 12, 7);
      c.fill(rgb(255, 240, 100));
    } else {
      for (int k = 0; k < kBubbleColourCount; ++k) {
        cairo_new_path(c.cr());
        // Nested upper half circles: each is 4 wide and 4 smaller than the last, so the bands
        // touch without gaps. The radius stays positive up to k = 8, so nine colours are the
        // limit.
        cairo_arc(c.cr(), 48, 66, 34 - 4 * k, kPi, 2 * kPi);
        const Rgb col = bubbleColours()[k].colour;
        c.stroke(col, 4);
      }
    }
    out.save(c, "UI/Skill/icon_" + n + ".png");
  }
}

// Writes one icon per bubble colour, then the cat, star and gem. Only the first group follows the
// palette; the others have their colours set here.
void drawGoalIcons(PictureSet& out) {
  for (int i = 0; i < kBubbleColourCount; ++i) {
    const BubbleColour& b = bubbleColours()[i];
    Canvas c(80, 80);
    c.glossyBall(40, 40, 36, b.colour);
    drawSymbol(c, b.symbol, 40, 42, 15, b.colour.darker(0.6));
    // The palette's artName is part of the file name, so changing it there renames the picture.
    out.save(c, std::string("UI/GoalPic/goal_") + b.artName + ".png");
  }
  Canvas cat(80, 80);
  cat.glossyBall(40, 40, 36, rgb(255, 200, 220));
  // Both ears are one polygon, joined by a band across the forehead; it is drawn after the ball
  // and lies on top of it.
  const double ears[] = {18, 34, 22, 12, 36, 26, 44, 26, 58, 12, 62, 34};
  cat.polygonPath(ears, 6);
  cat.fill(rgb(255, 150, 190));
  cat.circlePath(40, 44, 20);
  cat.fill(rgb(255, 150, 190));
  cat.circlePath(32, 42, 3.5);
  cat.fill(inkColour());
  cat.circlePath(48, 42, 3.5);
  cat.fill(inkColour());
  out.save(cat, "UI/GoalPic/goal_cat.png");
  Canvas tile(80, 80);
  tile.starPath(40, 43, 36, 16, 5);
  tile.fillVertical(rgb(255, 245, 140), rgb(255, 170, 20), 0, 80, true);
  tile.stroke(rgb(170, 90, 0), 3);
  out.save(tile, "UI/GoalPic/goal_star.png");
  Canvas gem(80, 80);
  double hex[12];
  for (int k = 0; k < 6; ++k) {
    // Corners start at angle 0, so the gem points left and right. Radius 36 leaves a margin of 4
    // for the outline.
    hex[2 * k] = 40 + 36 * std::cos(k * kPi / 3);
    hex[2 * k + 1] = 40 + 36 * std::sin(k * kPi / 3);
  }
  gem.polygonPath(hex, 6);
  gem.fillVertical(rgb(140, 240, 255), rgb(40, 140, 220), 0, 80, true);
  gem.stroke(inkColour(), 3);
  out.save(gem, "UI/GoalPic/goal_gem.png");
}

void drawMap(PictureSet& out) {
  // The same row is drawn twice, in grey with a padlock or in white with an empty disc on the left
  // for the level's number.
  for (int locked = 0; locked < 2; ++locked) {
    Canvas c(600, 120);
    const Rgb body = locked ? rgb(150, 150, 170) : rgb(255, 255, 255);
    c.panel(4, 6, 592, 108, 40, body, inkColour());
    c.circlePath(72, 60, 46);
    c.fillPreserve(locked ? rgb(120, 120, 140) : rgb(130, 100, 230));
    c.stroke(inkColour(), 4);
    if (locked) {  // a padlock instead of the number
      cairo_new_path(c.cr());
      // The upper half circle forms the shackle; its ends at y 52 meet the top of the lock's body.
      cairo_arc(c.cr(), 72, 52, 16, kPi, 2 * kPi);
      c.stroke(kWhite, 7);
      c.roundRectPath(50, 52, 44, 32, 6);
      c.fill(kWhite);
      c.text("LOCKED", 360, 60, 38, rgb(230, 230, 240), rgb(90, 90, 110), 3);
    } else {
      // The row's score label (centred at 38 % of the width, 45 % of the height from the
      // bottom) is the level's best: "BEST 0" before a level is won, not a bare gold zero.
      c.text("BEST", 228, 27, 17, rgb(150, 130, 200), kWhite, 0);
    }
    out.save(c, locked ? "UI/UI/level/level_lock.png" : "UI/UI/level/level_unlock.png");
  }
  Canvas role(80, 90);
  role.circlePath(40, 36, 30);
  role.fillPreserve(rgb(255, 90, 120));
  role.stroke(inkColour(), 4);
  // The pin's point overlaps the lower edge of the disc and hides the outline there, so disc and
  // point merge.
  const double tip[] = {22, 56, 58, 56, 40, 88};
  role.polygonPath(tip, 3);
  role.fill(rgb(255, 90, 120));
  role.circlePath(40, 36, 13);
  role.fill(kWhite);
  out.save(role, "UI/UI/LevelUI/level_role.png");
  Canvas loading(320, 70);
  loading.text("LOADING...", 160, 35, 40, kWhite, rgb(90, 40, 160), 3.5);
  out.save(loading, "UI/UI/level/loading.png");
  Canvas spinner(80, 80);
  for (int i = 0; i < 8; ++i) {
    const double a = i * kPi / 4;
    // The discs grow from radius 4 to 11 clockwise, which gives the ring a direction when it is
    // turned.
    spinner.circlePath(40 + 28 * std::cos(a), 40 + 28 * std::sin(a), 4 + i);
    spinner.fill(bubbleColours()[i % kBubbleColourCount].colour);
  }
  out.save(spinner, "UI/UI/level/load_imge.png");
  Canvas bar(720, 110);
  cairo_rectangle(bar.cr(), 0, 0, 720, 110);
  bar.fillVertical(rgb(130, 100, 230), rgb(90, 60, 190), 0, 110);
  cairo_new_path(bar.cr());
  // The line is 4 wide and centred on y 108, so it fills the picture's last four rows.
  cairo_move_to(bar.cr(), 0, 108);
  cairo_line_to(bar.cr(), 720, 108);
  bar.stroke(inkColour(), 4);
  out.save(bar, "UI/LevelUI/top_bar.png");
}

void drawWelcome(PictureSet& out) {
  Canvas logo(640, 300);
  for (int i = 0; i < kBubbleColourCount; ++i) {
    const BubbleColour& b = bubbleColours()[i];
    // Balls stand 100 apart from x 70, every second one raised by 10. The 640-wide logo has room
    // for six; a seventh would be centred at x 670, outside it.
    logo.glossyBall(70 + i * 100, 266 - (i % 2) * 10, 30, b.colour);
    drawSymbol(logo, b.symbol, 70 + i * 100, 268 - (i % 2) * 10, 12, b.colour.darker(0.6));
  }
  logo.text("BUBBLE", 320, 70, 96, rgb(255, 230, 60), rgb(200, 40, 90), 7);
  logo.text("JAR", 320, 158, 92, rgb(120, 230, 255), rgb(60, 40, 160), 7);
  out.save(logo, "UI/Main/logo.png");
  Canvas promo(110, 110);
  promo.panel(4, 4, 102, 102, 26, rgb(255, 180, 40), inkColour());
  promo.starPath(55, 58, 34, 15, 5);
  promo.fill(kWhite);
  out.save(promo, "UI/Main/promo.png");
}

void drawTutorial(PictureSet& out) {
  // The text card of a page (tools/gen/layouts.py places the text and the OK button in it).
  Canvas panel(640, 230);
  panel.panel(4, 4, 632, 222, 36, rgb(255, 250, 235), inkColour());
  out.save(panel, "UI/Guid/guid_panel.png");
  Canvas skip(200, 80);
  skip.panel(2, 2, 196, 76, 30, rgb(70, 200, 90), inkColour());
  skip.text("OK  >", 100, 41, 34, kWhite, rgb(20, 90, 30), 3);
  out.save(skip, "UI/Guid/guid_skip.png");
  // A small arrow from the page's picture down to its text.
  Canvas flag(48, 44);
  // Corners start at the tip at the bottom and run around the head and shaft.
  const double arrow[] = {24, 41, 3, 20, 15, 20, 15, 3, 33, 3, 33, 20, 45, 20};
  flag.polygonPath(arrow, 7);
  flag.fillPreserve(rgb(255, 200, 40));
  flag.stroke(inkColour(), 3);
  out.save(flag, "UI/Guid/guid_flag.png");
  {  // page: aim and shoot
    Canvas c(kGuidePageWidth, kGuidePageHeight);
    beginGuidePage(c);
    c.glossyBall(160, 170, 26, bubbleColours()[2].colour);
    for (int i = 0; i < 6; ++i) {
      // The dots step 18 right and 22 up, from (160, 135) to (250, 25). The target ball is drawn
      // after them and covers the last one.
      c.circlePath(160 + i * 18, 135 - i * 22, 5);
      c.fill(kWhite);
    }
    c.glossyBall(270, 30, 26, bubbleColours()[2].colour);
    out.save(c, "UI/Guid/guid_aim.png");
  }
  {  // page: three alike pop
    Canvas c(kGuidePageWidth, kGuidePageHeight);
    beginGuidePage(c);
    for (int i = 0; i < 3; ++i) {
      c.glossyBall(90 + i * 70, 100, 32, bubbleColours()[0].colour);
      // The heart is named here and not read from the palette, so a new symbol for colour 0 would
      // not reach this picture.
      drawSymbol(c, Symbol::Heart, 90 + i * 70, 102, 12, bubbleColours()[0].colour.darker(0.6));
    }
    c.starPath(160, 40, 22, 9, 5);
    c.fill(goldColour());
    out.save(c, "UI/Guid/guid_match.png");
  }
  {  // page: boosters
    Canvas c(kGuidePageWidth, kGuidePageHeight);
    beginGuidePage(c);
    const char* icons[] = {"zhadan", "fireball", "caiqiu"};
    // These colours repeat the ones in drawBoosterIcons, so a change there has to be made here as
    // well.
    const Rgb bodies[] = {rgb(70, 70, 90), rgb(255, 120, 20), rgb(200, 90, 230)};
    for (int i = 0; i < 3; ++i) {
      c.glossyBall(70 + i * 90, 100, 36, bodies[i]);
      (void)icons[i];
    }
    out.save(c, "UI/Guid/guid_booster.png");
  }
  {  // page: jars
    Canvas c(kGuidePageWidth, kGuidePageHeight);
    beginGuidePage(c);
    const Rgb jars[] = {rgb(110, 220, 120), rgb(180, 110, 240), rgb(255, 200, 60)};
    for (int i = 0; i < 3; ++i) {
      c.roundRectPath(30 + i * 100, 90, 80, 100, 18);
      c.fillPreserve(jars[i]);
      c.stroke(inkColour(), 3);
    }
    c.glossyBall(170, 40, 24, bubbleColours()[3].colour);
    out.save(c, "UI/Guid/guid_jar.png");
  }
  {  // page: star tiles
    Canvas c(kGuidePageWidth, kGuidePageHeight);
    beginGuidePage(c);
    for (int i = 0; i < 3; ++i) {
      c.starPath(90 + i * 70, 110, 30, 13, 5);
      c.fillPreserve(goldColour());
      c.stroke(rgb(150, 90, 0), 3);
    }
    // The ball reaches down to y 86 and the middle star starts at y 80; at 0.7 alpha the star's
    // tip shows through.
    c.glossyBall(160, 60, 26, bubbleColours()[1].colour, 0.7);
    out.save(c, "UI/Guid/guid_tile.png");
  }
  Canvas finger(100, 120);
  const double hand[] = {40, 8, 56, 8, 58, 56, 84, 60, 88, 104, 36, 114, 22, 70, 38, 66};
  finger.polygonPath(hand, 8);
  finger.fillPreserve(rgb(255, 224, 190));
  finger.stroke(inkColour(), 4);
  out.save(finger, "UI/UI/Guid/tutorialFinger/finger.png");
  Canvas ring(120, 120);
  ring.circlePath(60, 60, 50);
  ring.stroke(kWhite, 6, 0.9);
  out.save(ring, "UI/UI/Guid/tutorialFinger/ring.png");
}

void drawGiftAndCoins(PictureSet& out) {
  {
    Canvas c(220, 190);
    c.roundRectPath(20, 80, 180, 100, 16);
    c.fillVertical(rgb(240, 80, 120), rgb(170, 30, 80), 80, 180, true);
    c.stroke(inkColour(), 4);
    // The lid is drawn after the box and overlaps it from y 80 to 94. The ribbon comes next, to
    // run over both.
    c.roundRectPath(10, 50, 200, 44, 14);
    c.fillVertical(rgb(255, 110, 150), rgb(200, 50, 100), 50, 94, true);
    c.stroke(inkColour(), 4);
    c.roundRectPath(96, 50, 28, 130, 6);
    c.fill(goldColour());
    cairo_new_path(c.cr());
    cairo_arc(c.cr(), 88, 40, 20, 0, 2 * kPi);
    // Without a new sub-path, cairo_arc would draw a line from the end of the first loop to the
    // start of the second.
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), 132, 40, 20, 0, 2 * kPi);
    c.fillPreserve(goldColour());
    c.stroke(inkColour(), 3);
    out.save(c, "UI/UI/ADplay/gift/chest.png");
  }
  Canvas lizi(300, 300);
  lizi.glow(150, 150, 148, rgb(255, 250, 190), 0.9);
  for (int i = 0; i < 16; ++i) {
    const double a = i * kPi / 8;
    lizi.starPath(150 + 110 * std::cos(a), 150 + 110 * std::sin(a), 14, 5, 4, a);
    lizi.fill(bubbleColours()[i % kBubbleColourCount].colour.lighter(0.3));
  }
  out.save(lizi, "UI/UI/ADplay/gift/lizi.png");
  Canvas refresh(64, 64);
  cairo_new_path(refresh.cr());
  // The gap of 0.8 radians faces right. The arrowhead below covers the end of the arc, near (50,
  // 24).
  cairo_arc(refresh.cr(), 32, 32, 20, 0.4, 2 * kPi - 0.4);
  refresh.stroke(inkColour(), 10);
  cairo_new_path(refresh.cr());
  cairo_arc(refresh.cr(), 32, 32, 20, 0.4, 2 * kPi - 0.4);
  // White 6 over ink 10 leaves a dark edge of 2 on both sides of the arc.
  refresh.stroke(kWhite, 6);
  const double head[] = {52, 6, 58, 30, 36, 24};
  refresh.polygonPath(head, 3);
  refresh.fill(kWhite);
  out.save(refresh, "UI/UI/ADplay/gift/shuaxin.png");
  // A gift: bubbles and "+N". The redraw hint turns at 82 % of the width, 30 points from the
  // bottom, at 1.5 times its 64 points: the right third is left to it.
  for (int n : {1, 3, 5}) {
    Canvas c(300, 130);
    c.panel(4, 4, 292, 122, 40, rgb(255, 250, 235), inkColour());
    // At most three bubbles are drawn, so the gift of 5 shows three and leaves the count to its
    // "+5" text.
    for (int i = 0; i < std::min(n, 3); ++i) {
      const BubbleColour& b = bubbleColours()[i];
      c.glossyBall(42 + i * 14, 78 - i * 14, 22, b.colour);
    }
    c.text("+" + std::to_string(n), 128, 66, 60, rgb(255, 200, 40), rgb(160, 60, 0), 4);
    out.save(c, "UI/UI/ADplay/" + std::to_string(n) + ".png");
  }
  Canvas coin(72, 72);
  coinAt(coin, 36, 36, 32);
  out.save(coin, "coin/coin.png");
  Canvas pile(100, 80);
  coinAt(pile, 30, 52, 24);
  coinAt(pile, 70, 52, 24);
  // Drawn last, so the upper coin lies in front of the two below it.
  coinAt(pile, 50, 30, 24);
  out.save(pile, "UI/coins_reward/coins.png");
  Canvas bottom(380, 130);
  bottom.panel(4, 4, 372, 122, 44, rgb(130, 100, 230), inkColour());
  out.save(bottom, "UI/coins_reward/coins_reward_bottom.png");
}

void drawCombo(PictureSet& out) {
  Canvas word(220, 64);
  word.text("COMBO", 110, 32, 46, rgb(255, 240, 80), rgb(200, 40, 60), 4);
  out.save(word, "UI/Combo/combo_word.png");
  Canvas plate(140, 80);
  plate.roundRectPath(4, 4, 132, 72, 30);
  plate.fillPreserve(rgb(200, 40, 60), 0.85);
  plate.stroke(kWhite, 4);
  out.save(plate, "UI/Combo/combo_plate.png");
  Canvas ring(200, 200);
  ring.glow(100, 100, 98, rgb(255, 240, 120), 0.8);
  ring.circlePath(100, 100, 80);
  ring.stroke(kWhite, 8, 0.9);
  out.save(ring, "UI/Combo/pop_ring.png");
  // The three arrays are read with one index, so their order must agree. Another tier needs an
  // entry in each and a higher loop bound.
  const char* words[] = {"GOOD!", "GREAT!", "AMAZING!"};
  const Rgb colours[] = {rgb(90, 220, 110), rgb(60, 160, 255), rgb(255, 120, 200)};
  const char* names[] = {"good", "great", "amazing"};
  for (int i = 0; i < 3; ++i) {
    Canvas c(360, 100);
    c.text(words[i], 180, 50, 64, colours[i], inkColour(), 5);
    out.save(c, std::string("UI/Combo/tier_") + names[i] + ".png");
  }
}

}  // namespace

// Writes all interface pictures. Each helper builds its own canvases and passes them to out.save,
// so no drawing state goes from one to the next.
void drawInterfaceArt(PictureSet& out) {
  // A transparent picture: the resting display of armature bones that only show while a
  // movement plays, and the invisible anchor widgets of the layouts.
  Canvas blank(2, 2);
  // Nothing is drawn first: a new canvas is already fully transparent.
  out.save(blank, "UI/blank.png");
  drawFonts(out);
  drawButtons(out);
  drawBars(out);
  drawStars(out);
  drawPanels(out);
  drawHud(out);
  drawBoosterIcons(out);
  drawGoalIcons(out);
  drawMap(out);
  drawWelcome(out);
  drawTutorial(out);
  // These pages come from Guides.cpp; drawTutorial itself draws those for aiming, matching,
  // boosters, jars and star tiles.
  drawGuidePages(out);
  drawGiftAndCoins(out);
  drawCombo(out);
}

}  // namespace art
