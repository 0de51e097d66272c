/*
 * Tests the two renderers that need no window: OffscreenRenderer by reading back pixels,
 * NullRenderer by the list of draws it records. Pictures are generated in memory and put into the
 * texture cache under a key; a test then draws them between beginFrame and endFrame and looks at
 * the result afterwards. Drawing and at() use design points with y up, while pixelAt counts rows
 * from the top, so the same spot has a different y in each.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/NullRenderer.h"
#include "engine/backend/OffscreenRenderer.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Texture.h"
#include "engine/services/TextureCache.h"
#include "support/TestSupport.h"

using namespace engine;

namespace engine {
// How failed colour checks print.
void PrintTo(const Color4B& c, std::ostream* os) {
  *os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace engine

namespace {

constexpr Color3B kWhite(255, 255, 255);
// As a tint this leaves a picture's colours and opacity as they are.
const Color4B kOpaque(255, 255, 255, 255);

// The six numbers map a point as x' = a*x + c*y + tx and y' = b*x + d*y + ty, so 1, 0, 0, 1 keeps
// its shape and size.
AffineTransform translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
// Clockwise by `degrees` (the engine's sense of rotation) about the origin.
AffineTransform rotateClockwise(float degrees) {
  // At 90 degrees the x axis (1, 0) becomes (0, -1), which points down because y is up.
  float r = degrees * 3.14159265f / 180.f;
  return {std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0, 0};
}

// A picture of w x h pixels: the left half red, the right half blue (top to bottom the same).
Texture* halves(const char* key, int w, int h) {
  std::vector<unsigned char> rgba(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &rgba[(size_t(y) * w + x) * 4];
      // With w = 40, columns 0 to 19 are red and 20 to 39 blue.
      bool left = x < w / 2;
      p[0] = left ? 255 : 0; p[1] = 0; p[2] = left ? 0 : 255; p[3] = 255;
    }
  }
  return TextureCache::instance().addImageFromRGBA(key, w, h, rgba.data());
}

// Top half green, bottom half black.
Texture* topGreen(const char* key, int w, int h) {
  std::vector<unsigned char> rgba(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &rgba[(size_t(y) * w + x) * 4];
      // Row 0 is the top of the picture: with h = 20, rows 0 to 9 are green.
      p[0] = 0; p[1] = y < h / 2 ? 255 : 0; p[2] = 0; p[3] = 255;
    }
  }
  return TextureCache::instance().addImageFromRGBA(key, w, h, rgba.data());
}

// Allows a difference of 2 per channel for rounding and leaves alpha out of the comparison.
MATCHER_P(IsColor, expected, "") {
  return std::abs(arg.r - expected.r) <= 2 && std::abs(arg.g - expected.g) <= 2 &&
         std::abs(arg.b - expected.b) <= 2;
}

class OffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // As many pixels as design points, so one point is one pixel in these tests.
    renderer_ = OffscreenRenderer::create(100, 200, Size(100, 200));
    // A fatal failure in SetUp makes googletest skip the test body, so the tests can use renderer_
    // without checking it.
    ASSERT_TRUE(renderer_);
  }
  void TearDown() override { TextureCache::instance().removeAllTextures(); }
  Color4B at(float x, float y) const { return renderer_->pixelAtDesign(Vec2(x, y)); }

  std::unique_ptr<OffscreenRenderer> renderer_;
};

TEST_F(OffscreenTest, DesignYPointsUp) {
  renderer_->beginFrame(kWhite);
  renderer_->fillRect(Rect(0, 0, 100, 20), AffineTransform::identity(), Color4B(0, 0, 0, 255));
  renderer_->endFrame();
  // Design y from 0 to 20 is the last 20 of the 200 rows, 180 to 199.
  EXPECT_THAT(renderer_->pixelAt(50, 195), IsColor(Color4B(0, 0, 0, 255)));  // bottom rows
  EXPECT_THAT(renderer_->pixelAt(50, 5), IsColor(Color4B(255, 255, 255, 255)));
}

TEST_F(OffscreenTest, QuadFollowsItsExactAffineTransform) {
  Texture* t = halves("t:halves", 40, 20);
  renderer_->beginFrame(kWhite);
  // Rotated 90 degrees clockwise about its own origin, then moved to (30, 150): the quad's
  // x axis now points down, so the red half lies above the blue half.
  renderer_->drawTexture(*t, Rect(0, 0, 40, 20), Size(40, 20),
                         translate(30, 150).concat(rotateClockwise(90)), kOpaque, false, false);
  renderer_->endFrame();
  // The turn is applied before the move: node (10, 10) becomes (10, -10) and lands on (40, 140).
  // Going backwards, (60, 140) would be node (10, 30), above the quad's height of 20.
  EXPECT_THAT(at(40, 140), IsColor(Color4B(255, 0, 0, 255)));   // node (10, 10)
  EXPECT_THAT(at(40, 120), IsColor(Color4B(0, 0, 255, 255)));   // node (30, 10)
  EXPECT_THAT(at(60, 140), IsColor(Color4B(255, 255, 255, 255)));  // beyond the 20-point side
}

TEST_F(OffscreenTest, SourceRectangleAndFlipsPickTheRightPixels) {
  Texture* t = topGreen("t:top", 20, 20);
  renderer_->beginFrame(kWhite);
  // Only the top half of the picture, stretched over a 20x20 quad: all green.
  renderer_->drawTexture(*t, Rect(0, 0, 20, 10), Size(20, 20), translate(0, 0), kOpaque, false, false);
  // The whole picture flipped vertically: green at the bottom.
  renderer_->drawTexture(*t, Rect(0, 0, 20, 20), Size(20, 20), translate(50, 0), kOpaque, false, true);
  renderer_->endFrame();
  // If the source rectangle were ignored, this spot near the bottom would show the black half.
  EXPECT_THAT(at(10, 3), IsColor(Color4B(0, 255, 0, 255)));
  EXPECT_THAT(at(60, 3), IsColor(Color4B(0, 255, 0, 255)));
  EXPECT_THAT(at(60, 17), IsColor(Color4B(0, 0, 0, 255)));
}

TEST_F(OffscreenTest, TintMultipliesColourAndBlendsByOpacity) {
  // One white pixel stretched over the quad shows the tint alone.
  Texture* white = TextureCache::instance().addImageFromRGBA(
      "t:white", 1, 1, std::vector<unsigned char>{255, 255, 255, 255}.data());
  renderer_->beginFrame(Color3B(0, 0, 255));
  renderer_->drawTexture(*white, Rect(0, 0, 1, 1), Size(50, 50), translate(0, 0),
                         Color4B(255, 255, 0, 255), false, false);
  renderer_->fillRect(Rect(50, 0, 50, 50), AffineTransform::identity(), Color4B(255, 0, 0, 128));
  renderer_->endFrame();
  EXPECT_THAT(at(25, 25), IsColor(Color4B(255, 255, 0, 255)));
  // Opacity 128 of 255 is about 0.502: red becomes 255 * 0.502 = 128, and the blue background
  // keeps 255 * 0.498 = 127.
  EXPECT_THAT(at(75, 25), IsColor(Color4B(128, 0, 127, 255)));
}

TEST_F(OffscreenTest, DesignAreaIsStretchedOntoTheTarget) {
  auto half = OffscreenRenderer::create(100, 200, Size(50, 100));
  ASSERT_TRUE(half);
  half->beginFrame(kWhite);
  half->fillRect(Rect(0, 0, 25, 50), AffineTransform::identity(), Color4B(0, 0, 0, 255));
  half->endFrame();
  // Each point covers 2 x 2 pixels, so the rectangle fills columns 0 to 49 and rows 100 to 199.
  // The two samples lie 5 pixels inside and outside its corner.
  EXPECT_THAT(half->pixelAt(45, 105), IsColor(Color4B(0, 0, 0, 255)));
  EXPECT_THAT(half->pixelAt(55, 95), IsColor(Color4B(255, 255, 255, 255)));
}

TEST_F(OffscreenTest, ConsecutiveDrawsOfOneTextureShareABatch) {
  Texture* a = halves("t:a", 4, 4);
  Texture* b = halves("t:b", 4, 4);
  // A change of texture ends a batch: a, a, a, b, b makes two, while six alternating quads make
  // six.
  struct Case { const char* name; std::vector<Texture*> order; int batches; } cases[] = {
      {"one texture", std::vector<Texture*>(100, a), 1},
      {"two runs", {a, a, a, b, b}, 2},
      {"alternating", {a, b, a, b, a, b}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    renderer_->beginFrame(kWhite);
    for (size_t i = 0; i < c.order.size(); ++i) {
      // Lays the quads out 20 to a row, 5 points apart: quad 47 goes to (35, 10). Both i % 20 and
      // i / 20 are whole numbers before the conversion to float.
      renderer_->drawTexture(*c.order[i], Rect(0, 0, 4, 4), Size(4, 4),
                             translate(float(i % 20) * 5, float(i / 20) * 5), kOpaque, false, false);
    }
    renderer_->endFrame();
    EXPECT_EQ(renderer_->lastFrameBatches(), c.batches);
    EXPECT_EQ(renderer_->lastFrameQuads(), int(c.order.size()));
  }
}

// A texture outlives the renderer that uploaded it (the runner replaces renderers; tests make
// many): a later renderer must upload afresh, and nothing may touch the dead one's data.
TEST(RendererLifetime, TextureDrawnByASecondRendererAfterTheFirstIsGone) {
  Texture* t = halves("t:shared", 8, 8);
  // Our own reference, so that the texture survives its removal from the cache until the release
  // below.
  t->retain();
  // The renderer is destroyed at the end of each round, so round 1 draws a texture that the dead
  // renderer of round 0 has already used.
  for (int round = 0; round < 2; ++round) {
    auto r = OffscreenRenderer::create(16, 16, Size(16, 16));
    r->beginFrame(kWhite);
    r->drawTexture(*t, Rect(0, 0, 8, 8), Size(16, 16), AffineTransform::identity(), kOpaque,
                   false, false);
    r->endFrame();
    EXPECT_THAT(r->pixelAt(2, 8), IsColor(Color4B(255, 0, 0, 255))) << "round " << round;
  }
  // By now no renderer is left, so letting the texture go must work without one.
  TextureCache::instance().removeAllTextures();
  t->release();
}

TEST_F(OffscreenTest, ScreenshotIsAPngOfTheTargetSize) {
  testsupport::TempDir dir;
  renderer_->beginFrame(kWhite);
  renderer_->endFrame();
  ASSERT_TRUE(renderer_->saveScreenshot(dir.file("shot.png")));
  // Loading the file through the texture cache shows that it can be decoded, not merely that
  // something was written.
  Texture* shot = TextureCache::instance().addImage(dir.file("shot.png"));
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->pixelWidth(), 100);
  EXPECT_EQ(shot->pixelHeight(), 200);
}

TEST(NullRendererTest, RecordsDrawsInOrderWhenAsked) {
  Texture* t = halves("t:null", 2, 2);
  NullRenderer r;
  r.setRecording(true);
  r.beginFrame(kWhite);
  r.drawTexture(*t, Rect(0, 0, 2, 2), Size(10, 10), translate(5, 5), kOpaque, false, false);
  r.fillRect(Rect(0, 0, 4, 4), AffineTransform::identity(), Color4B(1, 2, 3, 4));
  r.endFrame();
  ASSERT_EQ(r.lastFrameDraws().size(), 2u);
  EXPECT_EQ(r.lastFrameDraws()[0].texture, "t:null");
  // The quad's centre, half of 10, moved by 5 on both axes.
  EXPECT_EQ(r.lastFrameDraws()[0].worldCenter, Vec2(10, 10));
  // A filled rectangle has no texture, so its recorded name is empty.
  EXPECT_EQ(r.lastFrameDraws()[1].texture, "");
  EXPECT_FALSE(r.saveScreenshot("/nonexistent/x.png"));
  TextureCache::instance().removeAllTextures();
}

}  // namespace
