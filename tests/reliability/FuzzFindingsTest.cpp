// Inputs the fuzz targets found faults with, kept so that the faults stay mended.

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/base/Ref.h"
#include "engine/physics/ShapeData.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "support/TestSupport.h"

namespace {

std::string fixture(const std::string& relative) {
  std::ifstream in(testsupport::sourceDir() + "/tests/fixtures/reliability/" + relative,
                   std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class FuzzFindings : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
  }
  void TearDown() override { engine::setLogSink(nullptr); }
  bool logged(const std::string& part) const {
    for (const std::string& l : log_)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> log_;
};

// A polygon with a coordinate of 4e67 points passed the convexity check in float and then
// tripped Box2D's assertion on its area when added to a body.
TEST_F(FuzzFindings, ShapeWithAHugeCoordinateIsRejectedWithALine) {
  std::string text = fixture("shape/huge-coordinate.plist");
  ASSERT_FALSE(text.empty());
  std::vector<engine::ShapeBody> bodies;
  EXPECT_FALSE(engine::parseShapeFile(text, "box2d/jar.plist", bodies));
  EXPECT_TRUE(logged("box2d/jar.plist")) << "no line names the file";

  // The same polygon far from the origin but well formed is also refused; near it is kept.
  const std::string square = R"(<plist><dict><key>bodies</key><dict><key>b</key><dict>
      <key>fixtures</key><array><dict><key>type</key><string>polygon</string>
      <key>polygons</key><array><array>
      <string>{X,0}</string><string>{X+,0}</string><string>{X+,10}</string><string>{X,10}</string>
      </array></array></dict></array></dict></dict></dict></plist>)";
  auto at = [&](const std::string& x, const std::string& x2) {
    std::string s = square;
    for (size_t p; (p = s.find("X+")) != std::string::npos;) s.replace(p, 2, x2);
    for (size_t p; (p = s.find("X")) != std::string::npos;) s.replace(p, 1, x);
    return s;
  };
  bodies.clear();
  EXPECT_FALSE(engine::parseShapeFile(at("1e9", "1.00000001e9"), "far.plist", bodies));
  bodies.clear();
  EXPECT_TRUE(engine::parseShapeFile(at("100", "110"), "near.plist", bodies));
}

// Text or numbers beyond an int in the store (from an older or damaged file) were converted
// without a bound: undefined, and on this machine INT_MIN.
TEST_F(FuzzFindings, StoredNumbersBeyondTheirTypeClamp) {
  engine::SettingsStore& store = engine::SettingsStore::instance();
  store.setStringForKey("FUZZ_A", fixture("store_value/huge-number.txt"));
  EXPECT_EQ(store.getIntegerForKey("FUZZ_A", 6), INT_MAX);
  store.setStringForKey("FUZZ_A", "-1e300");
  EXPECT_EQ(store.getIntegerForKey("FUZZ_A", 6), INT_MIN);
  store.setStringForKey("FUZZ_A", "nan");
  EXPECT_EQ(store.getIntegerForKey("FUZZ_A", 6), 0);
  store.setStringForKey("FUZZ_A", "1e39");
  EXPECT_EQ(store.getFloatForKey("FUZZ_A", 0.f), FLT_MAX);
  store.setFloatForKey("FUZZ_A", FLT_MAX);
  EXPECT_EQ(store.getStringForKey("FUZZ_A").substr(0, 6), "3.4028");
  store.removeKey("FUZZ_A");
}

// A looping movement at a huge frame rate never left its update: taking one lap off a step of
// 1e29 frames does not change it.
TEST_F(FuzzFindings, LoopingMovementAtAHugeFrameRateEndsItsUpdate) {
  testsupport::TempDir dir;
  ASSERT_TRUE(testsupport::writeFile(dir.file("fast.ExportJson"), R"({
    "type": "armature", "fps": 1e30,
    "armatures": [ { "name": "fast", "bones": [ { "name": "b" } ],
      "movements": [ { "name": "spin", "duration": 1, "loop": true,
                       "events": [ { "frame": 1, "name": "tick" } ] } ] } ] })"));
  engine::ArmatureRegistry& registry = engine::ArmatureRegistry::instance();
  ASSERT_TRUE(registry.addArmatureFile(dir.file("fast.ExportJson")));
  engine::RefPtr<engine::Armature> armature(engine::Armature::create("fast"));
  ASSERT_TRUE(armature);
  int laps = 0;
  armature->getAnimation()->setMovementEventCallback(
      [&](engine::Armature*, engine::MovementEventType type, const std::string&) {
        if (type == engine::MovementEventType::LoopComplete) ++laps;
      });
  armature->getAnimation()->play("spin");
  armature->getAnimation()->update(0.1f);
  EXPECT_TRUE(armature->getAnimation()->isPlaying());
  EXPECT_GE(laps, 1);
  EXPECT_LE(laps, 64);
  armature->getAnimation()->update(1.f / 60.f);
  registry.removeAll();
  engine::ReleasePool::instance().drain();
}

}  // namespace
