/*
 * Tests what text labels measure, what they draw and when a cached text may serve another label. A
 * label is visited with a recording NullRenderer, which gives the list of draws, while pixel
 * comparisons read the surface behind the label's own texture. The texture cache, the text cache,
 * the release pool and the list of content misses are shared by the whole process, so the fixture
 * empties them between tests. The atlas tests run on the same fixture, with a generated strip of
 * digits added to the texture cache.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/backend/NullRenderer.h"
#include "engine/core/Label.h"
#include "engine/core/TextCache.h"
#include "engine/services/Log.h"
#include "engine/services/TextureCache.h"
#include "engine/services/TexturePixels.h"

using namespace engine;

namespace {

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clearContentMisses();
    setLogSink([](const std::string&) {});
  }
  // Autoreleased labels go first, so that they let go of their textures before the two caches are
  // emptied.
  void TearDown() override {
    ReleasePool::instance().drain();
    TextureCache::instance().removeAllTextures();
    TextCache::instance().clear();
    clearContentMisses();
    setLogSink(nullptr);
  }
  // Draws the node as the director would and returns what the renderer was asked to draw.
  std::vector<NullRenderer::Draw> drawn(Node* node) {
    // The renderer lives for this one call, so the draws are handed back by value. Identity, 255
    // and white leave the node's own position, opacity and colour unchanged.
    NullRenderer r;
    r.setRecording(true);
    r.beginFrame(Color3B::white());
    node->visit(r, AffineTransform::identity(), 255, Color3B::white());
    r.endFrame();
    return r.lastFrameDraws();
  }
};

TEST_F(LabelTest, TtfTextIsMeasuredWithoutADisplay) {
  LabelTTF* shortText = LabelTTF::create("Level 1", "Arial", 30);
  LabelTTF* longText = LabelTTF::create("Level 1 of many more", "Arial", 30);
  // The bounds are loose because the exact widths depend on the font in use: seven characters at
  // size 30 merely have to exceed 60 points.
  EXPECT_GT(shortText->getContentSize().width, 60);
  EXPECT_GE(shortText->getContentSize().height, 30);
  EXPECT_GT(longText->getContentSize().width, shortText->getContentSize().width);
  EXPECT_EQ(longText->getContentSize().height, shortText->getContentSize().height);
  EXPECT_EQ(shortText->getAnchorPoint(), Vec2(0.5f, 0.5f));

  float before = shortText->getContentSize().width;
  // The size is read with no draw in between, so both setters have to lead to a new measurement by
  // themselves.
  shortText->setString("Level 10");
  EXPECT_GT(shortText->getContentSize().width, before);
  shortText->setFontSize(60);
  EXPECT_GT(shortText->getContentSize().height, 60);
  // A family name such as "Arial" must not count as a missing font file.
  EXPECT_TRUE(contentMisses().empty());
}

TEST_F(LabelTest, NewlinesAndFixedWidthMakeMoreLines) {
  float one = LabelTTF::create("one line", "Arial", 24)->getContentSize().height;
  EXPECT_EQ(LabelTTF::create("two\nlines", "Arial", 24)->getContentSize().height, 2 * one);
  // A height of 0 leaves the height open: the width stays at 120 and the text takes as many lines
  // as it needs.
  LabelTTF* wrapped = LabelTTF::create("a few words that cannot fit", "Arial", 24,
                                       Size(120, 0), TextAlignment::Left);
  EXPECT_EQ(wrapped->getContentSize().width, 120);
  EXPECT_GE(wrapped->getContentSize().height, 3 * one);
  LabelTTF* boxed = LabelTTF::create("x", "Arial", 24, Size(200, 90), TextAlignment::Right);
  EXPECT_EQ(boxed->getContentSize(), Size(200, 90));
}

TEST_F(LabelTest, MissingFontFileFallsBackAndIsReported) {
  LabelTTF* label = LabelTTF::create("score", "fonts/missing.ttf", 30);
  EXPECT_GT(label->getContentSize().width, 0);
  // Fatal on purpose, since the next line indexes the list.
  ASSERT_EQ(contentMisses().size(), 1u);
  EXPECT_EQ(contentMisses()[0].kind, "font");
}

TEST_F(LabelTest, TtfLabelDrawsOneTextureOfItsContentSize) {
  LabelTTF* label = LabelTTF::create("123", "Arial", 30);
  // The whole string is one texture, so three characters give one draw; LabelAtlas below draws per
  // character.
  EXPECT_EQ(drawn(label).size(), 1u);
  ASSERT_NE(label->getTexture(), nullptr);
  EXPECT_EQ(label->getTexture()->contentSize(), label->getContentSize());
  EXPECT_TRUE(drawn(LabelTTF::create("", "Arial", 30)).empty());
}

// The pixels of a label's texture, row by row.
std::string pixelBytes(LabelTTF* label) {
  TexturePixels* p = label->getTexture() ? pixelsOf(*label->getTexture()) : nullptr;
  if (!p) return {};
  SDL_Surface* s = p->surface();
  std::string out;
  // Copies w * 4 bytes of each row but steps by the pitch, because a row may end in padding, whose
  // bytes could make equal pictures compare as different.
  for (int y = 0; y < s->h; ++y)
    out.append(static_cast<const char*>(s->pixels) + y * s->pitch, size_t(s->w) * 4u);
  return out;
}

struct TextCase {
  const char* name;
  const char* text;
  float size;
  Size dimensions;
  TextAlignment alignment;
};

TEST_F(LabelTest, AMeasuredOrDrawnTextIsReusedOnlyByALabelThatWouldLookTheSame) {
  const char* words = "Join three or more bubbles of one colour";
  // After the first, each case differs from an earlier one in a single property (size, width,
  // alignment, box height or text), so a cache that ignored that property would hand out the wrong
  // picture.
  const TextCase cases[] = {
      {"plain", words, 24, Size(), TextAlignment::Center},
      {"larger", words, 30, Size(), TextAlignment::Center},
      {"wrapped", words, 24, Size(200, 0), TextAlignment::Center},
      {"wrapped narrower", words, 24, Size(150, 0), TextAlignment::Center},
      {"wrapped left", words, 24, Size(200, 0), TextAlignment::Left},
      {"wrapped in a fixed box", words, 24, Size(200, 200), TextAlignment::Left},
      {"another text", "Join three", 24, Size(200, 0), TextAlignment::Center},
  };
  // Each drawn from scratch first, then again once all are cached, in the other order.
  std::vector<std::string> fresh;
  std::vector<Size> freshSize;
  for (const TextCase& c : cases) {
    // Cleared for each case, so that the reference pixels cannot come from another case's entry.
    TextCache::instance().clear();
    LabelTTF* label = LabelTTF::create(c.text, "Arial", c.size, c.dimensions, c.alignment);
    drawn(label);
    fresh.push_back(pixelBytes(label));
    freshSize.push_back(label->getContentSize());
    // Two labels without a texture would both give an empty string, and the comparison further
    // down would then prove nothing.
    ASSERT_FALSE(fresh.back().empty()) << c.name;
  }
  for (const TextCase& c : cases) drawn(LabelTTF::create(c.text, "Arial", c.size, c.dimensions, c.alignment));
  for (int i = int(std::size(cases)) - 1; i >= 0; --i) {
    SCOPED_TRACE(cases[i].name);
    // Built the way a layout builds its text: empty, then sized, then given the text.
    LabelTTF* label = LabelTTF::create("", "Arial", cases[i].size);
    // A size or texture kept from before one of these setters would show up in the comparisons
    // below.
    label->setDimensions(cases[i].dimensions);
    label->setHorizontalAlignment(cases[i].alignment);
    label->setString(cases[i].text);
    drawn(label);
    EXPECT_EQ(label->getContentSize(), freshSize[size_t(i)]);
    EXPECT_EQ(pixelBytes(label), fresh[size_t(i)]);
  }
}

TEST_F(LabelTest, TheTextCacheKeepsToItsBudgetAndLabelsKeepWhatTheyShow) {
  LabelTTF* first = LabelTTF::create("the first text", "Arial", 40);
  // Keeps the label alive through the drains in the loop; the release at the end balances it.
  first->retain();
  drawn(first);
  const std::string shown = pixelBytes(first);
  // Each text is different and its label is let go at once, and the limits are checked after each
  // one, so even a brief overrun fails.
  for (int i = 0; i < 2000; ++i) {
    drawn(LabelTTF::create("a wide line of text number " + std::to_string(i), "Arial", 40));
    ReleasePool::instance().drain();
    ASSERT_LE(TextCache::instance().pixelBytes(), TextCache::kMaxPixelBytes);
    ASSERT_LE(TextCache::instance().shapeCount(), TextCache::kMaxShapes);
  }
  // Long evicted from the cache, its own texture is still intact.
  EXPECT_EQ(pixelBytes(first), shown);
  first->release();
}

class AtlasTest : public LabelTest {
 protected:
  void SetUp() override {
    LabelTest::SetUp();
    // Ten 10x20 cells in one row: "0" to "9".
    std::vector<unsigned char> rgba(100 * 20 * 4, 255);
    // LabelAtlas::create later takes this key in place of a file path.
    TextureCache::instance().addImageFromRGBA("map:digits", 100, 20, rgba.data());
  }
};

TEST_F(AtlasTest, ContentSizeFollowsTheText) {
  LabelAtlas* label = LabelAtlas::create("1234", "map:digits", 10, 20, '0');
  EXPECT_EQ(label->getContentSize(), Size(40, 20));
  EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 0));
  label->setString("7");
  EXPECT_EQ(label->getContentSize(), Size(10, 20));
}

TEST_F(AtlasTest, OneCellPerCharacterAndNothingForCharactersOutsideTheMap) {
  std::vector<NullRenderer::Draw> draws = drawn(LabelAtlas::create("40:", "map:digits", 10, 20, '0'));
  ASSERT_EQ(draws.size(), 2u);  // ':' follows '9' and is not in the map
  // Cell centres: half of 10 across and half of 20 up, then one cell width further right.
  EXPECT_EQ(draws[0].worldCenter, Vec2(5, 10));
  EXPECT_EQ(draws[1].worldCenter, Vec2(15, 10));
}

TEST_F(AtlasTest, MissingMapKeepsTheSizeDrawsNothingAndIsReported) {
  LabelAtlas* label = LabelAtlas::create("99", "UI/no-such-map.png", 10, 20, '0');
  // The size comes from the text and the given cell size, 2 * 10 by 20, and so does not need the
  // picture.
  EXPECT_EQ(label->getContentSize(), Size(20, 20));
  EXPECT_TRUE(drawn(label).empty());
  ASSERT_FALSE(contentMisses().empty());
  EXPECT_EQ(contentMisses().back().kind, "picture");
}

}  // namespace
