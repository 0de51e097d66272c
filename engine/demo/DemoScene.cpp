/*
 * Paints the demo's pictures into byte buffers, hands them to the texture cache under fixed keys,
 * and builds a scene from them. Each picture function asks the cache first, so rebuilding the
 * scene reuses what is still cached. The application chooses the resolution policy from the
 * frame's shape, then builds and runs the scene, in that order because the scene reads the window
 * size.
 */
#include "engine/demo/DemoScene.h"

#include <cmath>
#include <vector>

#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/services/TextureCache.h"

namespace engine {
namespace demo {
namespace {

struct Rgba {
  unsigned char r, g, b, a;
};

// An RGBA picture in memory, four bytes per pixel, with row 0 at the top. It starts with all bytes
// zero, so pixels that are not painted stay fully transparent.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), bytes_(size_t(w) * h * 4, 0) {}
  // The right and bottom edges are exclusive, so fill(0, 0, w, h, c) covers the whole canvas.
  // Parts outside the canvas are clipped.
  void fill(int x0, int y0, int x1, int y1, Rgba c) {
    for (int y = std::max(0, y0); y < std::min(h_, y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) set(x, y, c);
    }
  }
  // The caller must keep x and y inside the canvas, since only fill clips. On a 96-pixel-wide
  // canvas, (2, 1) starts at byte (96 + 2) * 4 = 392.
  void set(int x, int y, Rgba c) {
    unsigned char* p = &bytes_[(size_t(y) * w_ + x) * 4];
    p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
  }
  Texture* cache(const char* key) const {
    return TextureCache::instance().addImageFromRGBA(key, w_, h_, bytes_.data());
  }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  int w_, h_;
  std::vector<unsigned char> bytes_;
};

// The key alone decides a hit: a cached picture is returned whatever size and colour are asked
// for, so each key must stand for one size and colour.
Texture* solid(const char* key, int w, int h, Rgba c) {
  if (Texture* t = TextureCache::instance().textureForKey(key)) return t;
  Canvas canvas(w, h);
  canvas.fill(0, 0, w, h, c);
  return canvas.cache(key);
}

// A shaded disc with a highlight: something round to watch spin.
Texture* bubble() {
  const char* key = "demo:bubble";
  if (Texture* t = TextureCache::instance().textureForKey(key)) return t;
  const int size = 96;
  Canvas canvas(size, size);
  float r = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distances are taken from pixel centres, which keeps the disc symmetric: with r = 48,
      // column 0 gives -47.5 and column 95 gives 47.5.
      float dx = x + 0.5f - r, dy = y + 0.5f - r;
      float d = std::sqrt(dx * dx + dy * dy) / r;
      if (d > 1.f) continue;
      // The highlight is centred 0.35 r (16.8 pixels) left of and above the middle, and fades to
      // zero at a distance of r from there.
      float light = std::max(0.f, 1.f - std::hypot(dx + r * 0.35f, dy + r * 0.35f) / r);
      auto channel = [&](float base) {
        // The base colour falls from full strength at the centre to 0.6 at the rim, where 255
        // becomes 153, before the highlight is added. The cap at 255 keeps the sum within a byte.
        return static_cast<unsigned char>(std::min(255.f, base * (0.6f + 0.4f * (1 - d)) + 200 * light * light));
      };
      canvas.set(x, y, {channel(40), channel(140), channel(255), 255});
    }
  }
  canvas.fill(size / 2 - 4, 4, size / 2 + 4, 20, {255, 255, 255, 255});  // a marker to see the turn
  return canvas.cache(key);
}

// Seven-segment digits 0-9 side by side, each cell kDigitWidth x kDigitHeight.
Texture* digitMap() {
  const char* key = "demo:digits";
  if (Texture* t = TextureCache::instance().textureForKey(key)) return t;
  // Segments a (top), b (top right), c (bottom right), d (bottom), e (bottom left),
  // f (top left), g (middle), as bits 0..6.
  const int segments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
  const int w = kDigitWidth, h = kDigitHeight, t = 5, m = 4;
  Rgba ink{kDigitRGB[0], kDigitRGB[1], kDigitRGB[2], 255};
  Canvas canvas(w * 10, h);
  for (int digit = 0; digit < 10; ++digit) {
    // Digit 1 has its strokes between x 36 and 60 and y 4 and 44, with the middle at 24. Its bits
    // 0x06 light only the two right-hand segments.
    int x0 = digit * w + m, x1 = (digit + 1) * w - m, y0 = m, y1 = h - m, ym = h / 2;
    int s = segments[digit];
    if (s & 0x01) canvas.fill(x0, y0, x1, y0 + t, ink);
    if (s & 0x02) canvas.fill(x1 - t, y0, x1, ym, ink);
    if (s & 0x04) canvas.fill(x1 - t, ym, x1, y1, ink);
    if (s & 0x08) canvas.fill(x0, y1 - t, x1, y1, ink);
    if (s & 0x10) canvas.fill(x0, ym, x0 + t, y1, ink);
    if (s & 0x20) canvas.fill(x0, y0, x0 + t, ym, ink);
    // The integer halving puts the 5-pixel bar on rows 22 to 26, centred on row 24.
    if (s & 0x40) canvas.fill(x0, ym - t / 2, x1, ym - t / 2 + t, ink);
  }
  return canvas.cache(key);
}

Sprite* square(Node* parent, const char* key, Rgba colour, Size size, Vec2 at, int z, int tag) {
  Sprite* s = Sprite::createWithTexture(solid(key, int(size.width), int(size.height), colour));
  s->setPosition(at);
  parent->addChild(s, z, tag);
  return s;
}

}  // namespace

Scene* createDemoScene() {
  Scene* scene = Scene::create();
  Size win = Director::instance().getWinSize();

  scene->addChild(ColorLayer::create(Color4B(255, 255, 255, 255), win.width, win.height), -100);

  // Equal z draws in insertion order; a higher z draws above whatever was added later.
  square(scene, "demo:blue", {30, 60, 230, 255}, {160, 160}, {280, 1000}, 2, kBlue);
  square(scene, "demo:green", {40, 180, 60, 255}, {160, 160}, {240, 1080}, 2, kGreen);
  // Added last, yet drawn beneath blue and green because its z is lower.
  square(scene, "demo:red", {220, 30, 30, 255}, {160, 160}, {200, 1000}, 1, kRed);

  Sprite* parent = square(scene, "demo:orange", {250, 140, 20, 255}, {200, 100}, {500, 700}, 0,
                          kOrangeParent);
  parent->setRotation(30);
  parent->setScale(1.2f);
  Sprite* child = square(parent, "demo:purple", {130, 40, 170, 255}, {40, 40}, {180, 80}, 1,
                         kPurpleChild);
  child->setRotation(45);
  child->setScale(0.5f);
  square(parent, "demo:cyan", {20, 200, 210, 255}, {260, 40}, {100, 50}, -1, kCyanBackChild);

  LabelTTF* title = LabelTTF::create("bubblejar engine", "DejaVuSans", 48);
  title->setColor(Color3B(0, 0, 0));
  title->setPosition(360, 1200);
  scene->addChild(title, 3, kTitle);

  // Called for its effect on the cache: the map has to be there under the key that the label names
  // next.
  digitMap();
  LabelAtlas* digits =
      LabelAtlas::create("0123456789", "demo:digits", kDigitWidth, kDigitHeight, '0');
  digits->setPosition(40, 400);
  scene->addChild(digits, 3, kDigits);

  square(scene, "demo:yellow", {255, 255, 0, 255}, {200, 100}, {360, 100}, 5, kYellow);
  ColorLayer* shade = ColorLayer::create(Color4B(0, 0, 0, 255), win.width, 200);
  shade->setOpacity(200);
  scene->addChild(shade, 10, kShade);

  Sprite* spinner = Sprite::createWithTexture(bubble());
  spinner->setPosition(620, 900);
  // A full turn ends at the angle it began with, so the repeats join without a jump.
  spinner->runAction(RepeatForever::create(RotateBy::create(2.f, 360.f)));
  scene->addChild(spinner, 4, kSpinner);
  return scene;
}

bool DemoApplication::applicationDidFinishLaunching() {
  Director& d = Director::instance();
  d.setAnimationInterval(1.0 / 60.0);
  // Taller than 1.6 keeps the width; exactly 1.6 (800x1280) keeps the height. The division is
  // done in double: 1280.f / 800.f rounds to a float just above 1.6 and would pick the wrong
  // branch.
  Size frame = d.getView()->getFrameSize();
  // A 1080 x 1920 frame (about 1.78) keeps the width and shows 720 x 1280 points; a 1536 x 2048
  // frame (about 1.33) keeps the height and shows 960 x 1280.
  bool tall = double(frame.height) / double(frame.width) > 1.6;
  ResolutionPolicy policy = tall ? ResolutionPolicy::FixedWidth : ResolutionPolicy::FixedHeight;
  d.getView()->setDesignResolutionSize(720, 1280, policy);
  d.runWithScene(createDemoScene());
  return true;
}

void DemoApplication::applicationDidEnterBackground() { Director::instance().stopAnimation(); }

void DemoApplication::applicationWillEnterForeground() { Director::instance().startAnimation(); }

}  // namespace demo
}  // namespace engine
