// The demo scene drawn off-screen, checked pixel by pixel where its layout says what must be.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/backend/OffscreenRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Scene.h"
#include "engine/demo/DemoScene.h"
#include "engine/services/TextureCache.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265f;

class DemoSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director& d = Director::instance();
    d.reset();
    d.setView(std::make_unique<View>(Size(720, 1280)));
    d.getView()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    renderer_ = OffscreenRenderer::create(720, 1280, Size(720, 1280));
    ASSERT_TRUE(renderer_);
    d.setRenderer(renderer_.get());
    d.runWithScene(demo::createDemoScene());
    d.tick(1.f / 60.f);
  }
  void TearDown() override {
    Director::instance().reset();
    Director::instance().setRenderer(nullptr);
    TextureCache::instance().removeAllTextures();
  }

  Color4B at(Vec2 p) const { return renderer_->pixelAtDesign(p); }
  Node* tagged(int tag) const { return Director::instance().getRunningScene()->getChildByTag(tag); }

  std::unique_ptr<OffscreenRenderer> renderer_;
};

MATCHER_P3(IsRGB, r, g, b, "") {
  return std::abs(int(arg.r) - r) <= 3 && std::abs(int(arg.g) - g) <= 3 &&
         std::abs(int(arg.b) - b) <= 3;
}

const int kRed[3] = {220, 30, 30};
const int kBlue[3] = {30, 60, 230};
const int kGreen[3] = {40, 180, 60};
#define EXPECT_RGB(pixel, c) EXPECT_THAT(pixel, IsRGB(c[0], c[1], c[2]))

TEST_F(DemoSceneTest, BackgroundIsWhite) {
  EXPECT_THAT(at({690, 1100}), IsRGB(255, 255, 255));
}

TEST_F(DemoSceneTest, HigherZDrawsOnTopAndEqualZInInsertionOrder) {
  EXPECT_RGB(at({150, 950}), kRed);    // red alone
  EXPECT_RGB(at({210, 950}), kBlue);   // blue (z 2) over red (z 1, added after it)
  EXPECT_RGB(at({340, 1050}), kBlue);  // blue alone
  EXPECT_RGB(at({250, 1040}), kGreen); // green over blue: same z, added later
}

// Positions worked out by hand from the layout: parent at (500, 700), 200x100, anchor in the
// middle, scale 1.2, 30 degrees clockwise.
Vec2 parentToWorld(float x, float y) {
  float dx = (x - 100) * 1.2f, dy = (y - 50) * 1.2f;
  float c = std::cos(30 * kPi / 180), s = std::sin(30 * kPi / 180);
  return {500 + dx * c + dy * s, 700 - dx * s + dy * c};
}

TEST_F(DemoSceneTest, NestedSpritesFollowRotationAndScaleOfTheirParents) {
  EXPECT_THAT(at({500, 700}), IsRGB(250, 140, 20));          // the parent over its z -1 child
  EXPECT_THAT(at(parentToWorld(180, 80)), IsRGB(130, 40, 170));  // the child's centre
  // The child turns 45 more degrees (75 in all) and has half-sides of 0.5 * 1.2 * 20 = 12
  // points: one of its corners points 30 degrees below the +x axis, 17 points out. Along that
  // line 15 points are inside only if both turns were applied clockwise; 20 are outside.
  Vec2 c = parentToWorld(180, 80);
  Vec2 corner(std::cos(-30 * kPi / 180), std::sin(-30 * kPi / 180));
  EXPECT_THAT(at(c + corner * 15), IsRGB(130, 40, 170));
  EXPECT_THAT(at(c + corner * 20), IsRGB(250, 140, 20));
}

TEST_F(DemoSceneTest, NegativeZChildShowsOnlyBesideItsParentAndClockwiseIsClockwise) {
  Vec2 cyan = parentToWorld(-15, 50);  // the part of the cyan bar left of the parent
  EXPECT_THAT(at(cyan), IsRGB(20, 200, 210));
  // The same point turned the other way round the parent's centre is empty.
  EXPECT_THAT(at({cyan.x, 700 - (cyan.y - 700)}), IsRGB(255, 255, 255));
}

TEST_F(DemoSceneTest, TitleIsDrawnInsideItsBoxInBlack) {
  Node* title = tagged(demo::kTitle);
  ASSERT_NE(title, nullptr);
  Rect box = title->boundingBox();
  EXPECT_GT(box.size.width, 200);
  EXPECT_GT(box.size.height, 40);
  int dark = 0;
  for (float y = box.minY(); y < box.maxY(); y += 2) {
    for (float x = box.minX(); x < box.maxX(); x += 2) {
      if (at({x, y}).r < 60) ++dark;
    }
  }
  EXPECT_GT(dark, 100);
  EXPECT_THAT(at({box.midX(), box.maxY() + 10}), IsRGB(255, 255, 255));
}

TEST_F(DemoSceneTest, DigitLabelDrawsEachCharacterFromItsCell) {
  const float x0 = 40, top = 400 + demo::kDigitHeight;
  auto cell = [&](int i, float localX, float fromTop) {
    return at({x0 + i * demo::kDigitWidth + localX, top - fromTop});
  };
  const unsigned char* ink = demo::kDigitRGB;
  EXPECT_THAT(cell(8, 16, 24.5f), IsRGB(ink[0], ink[1], ink[2]));  // 8's middle bar
  EXPECT_THAT(cell(1, 16, 24.5f), IsRGB(255, 255, 255));           // 1 has none
  EXPECT_THAT(cell(0, 16, 24.5f), IsRGB(255, 255, 255));           // nor has 0 ...
  EXPECT_THAT(cell(0, 6.5f, 14), IsRGB(ink[0], ink[1], ink[2]));   // ... but a left side
  EXPECT_THAT(cell(1, 6.5f, 14), IsRGB(255, 255, 255));            // which 1 lacks
}

TEST_F(DemoSceneTest, ColourLayerAtOpacity200DarkensWhatIsBelow) {
  // 55/255 of what lies below remains.
  EXPECT_THAT(at({360, 100}), IsRGB(55, 55, 0));   // yellow square under the shade
  EXPECT_THAT(at({100, 100}), IsRGB(55, 55, 55));  // white background under the shade
  EXPECT_THAT(at({360, 230}), IsRGB(255, 255, 255));
}

TEST_F(DemoSceneTest, ScreenshotOfTheSceneCanBeSaved) {
  testsupport::TempDir dir;
  EXPECT_TRUE(renderer_->saveScreenshot(dir.file("demo.png")));
  EXPECT_GT(std::filesystem::file_size(dir.file("demo.png")), 1000u);
}

}  // namespace
