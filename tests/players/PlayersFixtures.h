#pragma once
// Helpers of the players suite: fixture files, a captured log, and a fixture that runs a
// fresh director with the fixture folder (and a folder of generated pictures) as content.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/ArmatureRegistry.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/physics/ShapeCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/ImageWriter.h"
#include "engine/services/Log.h"
#include "engine/services/TextureCache.h"
#include "engine/ui/LayoutReader.h"
#include "support/TestSupport.h"

namespace players {

inline std::string fixtureDir() { return testsupport::sourceDir() + "/tests/fixtures/players"; }

inline std::string readFixture(const std::string& relative) {
  std::ifstream in(fixtureDir() + "/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Collects the log lines written while it lives.
class LogCapture {
 public:
  LogCapture() {
    engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
  }
  ~LogCapture() { engine::setLogSink(nullptr); }
  const std::vector<std::string>& lines() const { return lines_; }
  /// Whether some line holds every one of the parts.
  bool has(std::initializer_list<std::string> parts) const { return count(parts) > 0; }
  int count(std::initializer_list<std::string> parts) const {
    int n = 0;
    for (const std::string& l : lines_) {
      bool all = true;
      for (const std::string& p : parts) all = all && l.find(p) != std::string::npos;
      n += all;
    }
    return n;
  }

 private:
  std::vector<std::string> lines_;
};

/// Whether the content-miss record holds (kind, name).
inline bool missed(const std::string& kind, const std::string& name) {
  for (const engine::ContentMiss& m : engine::contentMisses())
    if (m.kind == kind && m.name == name) return true;
  return false;
}

/// A fresh director running a scene; content comes from the fixture folder and from a
/// temporary folder of plain pictures written by picture().
class PlayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::instance().reset();
    engine::FileUtils::instance().setSearchPaths({fixtureDir(), pictures_.path()});
    engine::LayoutReader::instance().purgeCache();
    engine::ArmatureRegistry::instance().removeAll();
    engine::ShapeCache::instance().removeAllShapes();
    engine::TextureCache::instance().removeAllTextures();
    scene = engine::Scene::create();
    engine::Director::instance().runWithScene(scene);
    engine::clearContentMisses();
  }
  void TearDown() override {
    engine::Director::instance().reset();
    engine::TextureCache::instance().removeAllTextures();
    engine::FileUtils::instance().setSearchPaths({});
  }
  /// Writes a plain w x h picture of one colour under the content path `relative`.
  void picture(const std::string& relative, int w, int h,
               engine::Color4B colour = engine::Color4B(200, 200, 200, 255)) {
    std::vector<unsigned char> rgba(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = colour.r;
      rgba[i + 1] = colour.g;
      rgba[i + 2] = colour.b;
      rgba[i + 3] = colour.a;
    }
    ASSERT_TRUE(engine::writePNG(pictures_.file(relative), w, h, rgba.data()));
  }
  /// Writes a file under the content path `relative`.
  void contentFile(const std::string& relative, const std::string& text) {
    ASSERT_TRUE(testsupport::writeFile(pictures_.file(relative), text));
  }
  /// Runs n frames of 1/60 s.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::instance().tick(1.f / 60.f);
  }
  engine::TouchDispatcher& touches() { return engine::TouchDispatcher::instance(); }

  engine::Scene* scene = nullptr;

 private:
  testsupport::TempDir pictures_;
};

}  // namespace players
