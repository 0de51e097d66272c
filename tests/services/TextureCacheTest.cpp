/*
 * Checks how the shared picture cache ties file names and keys to textures, when it lets go of
 * them, and what it reports for a picture it cannot load. The cache, the search paths, the list of
 * misses and the log sink are global, so the fixture resets them around each test and makes a
 * temporary folder the only search path. Tests write small PNGs into that folder and then load
 * them by relative name.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/services/FileUtils.h"
#include "engine/services/ImageWriter.h"
#include "engine/services/Log.h"
#include "engine/services/Texture.h"
#include "engine/services/TextureCache.h"
#include "support/TestSupport.h"

using engine::RefPtr;
using engine::Texture;
using engine::TextureCache;
using testsupport::TempDir;

namespace {

class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be read before the next line overwrites the paths; TearDown puts these back.
    saved_ = engine::FileUtils::instance().getSearchPaths();
    engine::FileUtils::instance().setSearchPaths({dir_.path()});
    cache().removeAllTextures();
    engine::clearContentMisses();
    engine::setLogSink([](const std::string&) {});
  }
  void TearDown() override {
    cache().removeAllTextures();
    engine::FileUtils::instance().setSearchPaths(saved_);
    engine::clearContentMisses();
    engine::setLogSink(nullptr);
  }
  TextureCache& cache() { return TextureCache::instance(); }
  void picture(const std::string& name, int w, int h) {
    // Four bytes per pixel, so 37 x 12 needs 1776 bytes. The cast comes first so that the whole
    // product is computed in size_t.
    std::vector<unsigned char> rgba(size_t(w) * h * 4, 200);
    // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
    // checks.
    ASSERT_TRUE(engine::writePNG(dir_.file(name), w, h, rgba.data()));
  }

  TempDir dir_;
  std::vector<std::string> saved_;
};

TEST_F(TextureCacheTest, KnowsThePixelSizeOfEveryPictureWithoutARenderer) {
  picture("UI/wide.png", 37, 12);
  picture("tall.png", 3, 90);
  struct Case { const char* path; int w, h; } cases[] = {{"UI/wide.png", 37, 12}, {"tall.png", 3, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Texture* t = cache().addImage(c.path);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelWidth(), c.w);
    EXPECT_EQ(t->pixelHeight(), c.h);
    EXPECT_EQ(t->contentSize(), engine::Size(float(c.w), float(c.h)));
  }
}

TEST_F(TextureCacheTest, OneTexturePerFileWhateverTheSpelling) {
  picture("a.png", 4, 4);
  Texture* t = cache().addImage("a.png");
  EXPECT_EQ(cache().addImage("a.png"), t);
  EXPECT_EQ(cache().addImage(dir_.file("a.png")), t);
  EXPECT_EQ(cache().textureForKey("a.png"), t);
  EXPECT_EQ(cache().count(), 1);
}

TEST_F(TextureCacheTest, MissingOrUndecodablePictureIsAReportedMiss) {
  // The PNG signature is intact but no chunks follow it, so the file is found and fails only in
  // decoding.
  testsupport::writeFile(dir_.file("broken.png"), "\x89PNG\r\n\x1a\n truncated");
  for (const char* path : {"missing.png", "broken.png"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(cache().addImage(path), nullptr);
    // back() on an empty list is undefined, hence ASSERT. The list grows over both passes, and the
    // newest entry is the one compared.
    ASSERT_FALSE(engine::contentMisses().empty());
    EXPECT_EQ(engine::contentMisses().back().kind, "picture");
    EXPECT_EQ(engine::contentMisses().back().name, path);
  }
  EXPECT_EQ(cache().count(), 0);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsOnlyTexturesSomebodyHolds) {
  picture("held.png", 2, 2);
  picture("loose.png", 2, 2);
  RefPtr<Texture> held = cache().addImage("held.png");
  // The returned pointer is not kept in a RefPtr, so only the cache refers to this texture.
  cache().addImage("loose.png");
  cache().removeUnusedTextures();
  EXPECT_EQ(cache().count(), 1);
  EXPECT_TRUE(cache().contains("held.png"));
  EXPECT_FALSE(cache().contains("loose.png"));
}

TEST_F(TextureCacheTest, RemoveAllLeavesHeldTexturesAlive) {
  picture("held.png", 5, 6);
  RefPtr<Texture> held = cache().addImage("held.png");
  cache().removeAllTextures();
  EXPECT_EQ(cache().count(), 0);
  // One reference remains, the one in held: the cache has given up its own.
  EXPECT_EQ(held->referenceCount(), 1);
  EXPECT_EQ(held->pixelWidth(), 5);
  // Loading again decodes a new texture.
  EXPECT_NE(cache().addImage("held.png"), held.get());
}

TEST_F(TextureCacheTest, PicturesMadeInCodeAreCachedUnderTheirKey) {
  std::vector<unsigned char> rgba(8 * 3 * 4, 255);
  Texture* t = cache().addImageFromRGBA("generated:white", 8, 3, rgba.data());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(cache().textureForKey("generated:white"), t);
  // No file has this name, so the lookup can succeed only through the cached key.
  EXPECT_EQ(cache().addImage("generated:white"), t);
  EXPECT_EQ(t->pixelWidth(), 8);
  EXPECT_EQ(cache().addImageFromRGBA("bad", 0, 3, rgba.data()), nullptr);
}

}  // namespace
