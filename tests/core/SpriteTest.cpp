// Sprites: what they hand the renderer, and pictures that cannot be loaded.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/core/Sprite.h"
#include "engine/services/Log.h"
#include "engine/services/Texture.h"

using namespace engine;

namespace {

// Puts sprites on the scene, runs a frame and checks the rectangle, colour and transform that
// reach the renderer. The fixture holds its own reference to a 64 x 32 texture and gives it up
// only after the base class has torn down, so the texture outlasts that step.
class SpriteTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    texture = new Texture("test/picture.png", 64, 32);
  }
  void TearDown() override {
    CoreTest::TearDown();
    texture->release();
  }
  Texture* texture = nullptr;
};

TEST_F(SpriteTest, DrawsItsTextureRectangleCentredOnItsPosition) {
  Sprite* s = Sprite::createWithTexture(texture);
  EXPECT_EQ(s->getContentSize(), Size(64, 32));
  s->setPosition(100, 200);
  s->setOpacity(100);
  s->setColor(Color3B(10, 20, 30));
  scene->addChild(s);
  frames(1);
  ASSERT_EQ(renderer.calls.size(), 1u);
  const coretest::DrawCall& c = renderer.calls[0];
  EXPECT_EQ(c.kind, "texture");
  EXPECT_EQ(c.rect.size, Size(64, 32));
  EXPECT_EQ(c.color, Color4B(10, 20, 30, 100));
  Vec2 corner = c.toWorld.apply(Vec2(0, 0));
  // The sprite hangs from its centre, so half its size comes off the position: 100 - 32 = 68 and
  // 200 - 16 = 184.
  EXPECT_FLOAT_EQ(corner.x, 68.f);
  EXPECT_FLOAT_EQ(corner.y, 184.f);
}

TEST_F(SpriteTest, ASubRectangleSetsTheContentSize) {
  Sprite* s = Sprite::createWithTexture(texture);
  s->setTextureRect(Rect(16, 0, 16, 32));
  EXPECT_EQ(s->getContentSize(), Size(16, 32));
  scene->addChild(s);
  frames(1);
  ASSERT_EQ(renderer.calls.size(), 1u);
  // The renderer is given the part of the texture to draw, so the origin is the offset inside the
  // picture and not a place on the stage.
  EXPECT_EQ(renderer.calls[0].rect.origin, Vec2(16, 0));
}

TEST_F(SpriteTest, EmptyAndFullyTransparentSpritesDrawNothing) {
  Sprite* empty = Sprite::create();
  empty->addChild(Sprite::createWithTexture(texture));
  Sprite* clear = Sprite::createWithTexture(texture);
  // At opacity 0 the draw call is left out altogether. The sprite without a texture draws nothing
  // either, but its child still does.
  clear->setOpacity(0);
  scene->addChild(empty);
  scene->addChild(clear);
  frames(1);
  EXPECT_EQ(renderer.calls.size(), 1u);  // only the child of the empty sprite
}

TEST_F(SpriteTest, AMissingPictureGivesAnEmptySpriteAndIsReported) {
  // The list of misses is shared beyond this test, so it is emptied before and after.
  clearContentMisses();
  Sprite* s = Sprite::create("no/such/picture.png");
  // A failed load still gives a usable sprite, without texture or size, that can be added to the
  // tree.
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getTexture(), nullptr);
  EXPECT_EQ(s->getContentSize(), Size(0, 0));
  ASSERT_FALSE(contentMisses().empty());
  EXPECT_EQ(contentMisses().back().kind, "picture");
  EXPECT_EQ(contentMisses().back().name, "no/such/picture.png");
  scene->addChild(s);
  frames(1);
  EXPECT_TRUE(renderer.calls.empty());
  clearContentMisses();
}

}  // namespace
