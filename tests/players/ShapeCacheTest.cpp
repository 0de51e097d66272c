// Shape files become Box2D fixtures on bodies of a real world.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PlayersFixtures.h"
#include "engine/physics/Box2DAdapter.h"
#include "engine/physics/ShapeCache.h"

using namespace engine;
using players::LogCapture;
using players::missed;

namespace {

// The world is new for each test and owns the bodies and fixtures made in it. The cache is a
// shared singleton, which PlayersTest::SetUp empties, so each test must load the shapes it needs.
class ShapeCacheTest : public players::PlayersTest {
 protected:
  b2Body* staticBody() {
    // The body stands away from the origin, so fixture points wrongly given in world coordinates
    // would show up in the vertex checks.
    b2BodyDef def;
    def.position.Set(10, 5);
    return world.CreateBody(&def);
  }
  std::vector<b2Fixture*> fixturesOf(b2Body* body) {
    std::vector<b2Fixture*> out;
    // Box2D puts a new fixture at the head of the body's list, so inserting at the front turns the
    // list back into the order of adding.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) out.insert(out.begin(), f);
    return out;  // in the order they were added
  }
  ShapeCache& cache = ShapeCache::instance();
  b2World world{b2Vec2(0, -15)};
};

}  // namespace

TEST_F(ShapeCacheTest, PolygonsBecomeFixturesWithTheFilesDensitiesAndFilters) {
  ASSERT_TRUE(cache.addShapesWithFile("box2d/jar.plist"));
  b2Body* body = staticBody();
  ASSERT_TRUE(cache.addFixturesToBody(body, "jar_gold"));
  std::vector<b2Fixture*> f = fixturesOf(body);
  ASSERT_EQ(f.size(), 3u);  // two polygons of the first fixture, then the circle
  // Both polygons come from one fixture of the file, so each must carry its full settings.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(f[i]->GetType(), b2Shape::e_polygon);
    EXPECT_FLOAT_EQ(f[i]->GetDensity(), 2.5f);
    EXPECT_FLOAT_EQ(f[i]->GetFriction(), 0.3f);
    EXPECT_FLOAT_EQ(f[i]->GetRestitution(), 0.1f);
    EXPECT_EQ(f[i]->GetFilterData().categoryBits, 1);
    EXPECT_EQ(f[i]->GetFilterData().maskBits, 4);
    EXPECT_EQ(f[i]->GetFilterData().groupIndex, -2);
    EXPECT_TRUE(f[i]->IsSensor());
  }
  // Points become metres at 32 points per metre: the first polygon is 4 m x 1 m.
  auto* box = static_cast<b2PolygonShape*>(f[0]->GetShape());
  ASSERT_EQ(box->m_count, 4);
  // Starting from 0 works because the box reaches left of and above the body's origin.
  float minX = 0, maxY = 0;
  for (int i = 0; i < box->m_count; ++i) {
    minX = std::min(minX, box->m_vertices[i].x);
    maxY = std::max(maxY, box->m_vertices[i].y);
  }
  EXPECT_FLOAT_EQ(minX, -2.f);
  EXPECT_FLOAT_EQ(maxY, 1.f);
  EXPECT_EQ(static_cast<b2PolygonShape*>(f[1]->GetShape())->m_count, 3);
  auto* circle = static_cast<b2CircleShape*>(f[2]->GetShape());
  // The file's 16 points divided by 32 give 0.5 m.
  EXPECT_FLOAT_EQ(circle->m_radius, 0.5f);
  EXPECT_FLOAT_EQ(circle->m_p.y, 2.f);
  EXPECT_FALSE(f[2]->IsSensor());
  EXPECT_FLOAT_EQ(f[2]->GetDensity(), 1.f);
}

TEST_F(ShapeCacheTest, TheAnchorPointIsReadBackAndDefaultsToTheMiddle) {
  ASSERT_TRUE(cache.addShapesWithFile("box2d/jar.plist"));
  EXPECT_EQ(cache.anchorPointForShape("jar_gold"), Vec2(0.5f, 0.25f));
  EXPECT_EQ(cache.anchorPointForShape("gem"), Vec2(0.5f, 0.5f));
  // A shape that leaves out its anchor is no content miss; only an unknown shape is, as tested
  // further down.
  EXPECT_TRUE(contentMisses().empty());
}

TEST_F(ShapeCacheTest, ADynamicBodyWithShapeFixturesFallsWithItsMass) {
  ASSERT_TRUE(cache.addShapesWithFile("box2d/jar.plist"));
  b2BodyDef def;
  def.type = b2_dynamicBody;
  b2Body* gem = world.CreateBody(&def);
  ASSERT_TRUE(cache.addFixturesToBody(gem, "gem"));
  // A diamond of half-diagonals 30 and 32 points: 2 * 30 * 32 / 32^2 m^2 at density 1.2.
  EXPECT_NEAR(gem->GetMass(), 1.2f * 2.f * 30.f * 32.f / 1024.f, 1e-3f);
  // Half a second under gravity of 15 is a fall of about 1.9 m, well past the limit checked below.
  for (int i = 0; i < 30; ++i) world.Step(1.f / 60.f, 12, 1);
  EXPECT_LT(gem->GetPosition().y, -0.5f);
}

TEST_F(ShapeCacheTest, UnknownShapesAreReportedAndAddNothing) {
  b2Body* body = staticBody();
  // Nothing has been loaded in this test, so even a name the fixture file defines is unknown.
  EXPECT_FALSE(cache.addFixturesToBody(body, "jar_gold"));
  EXPECT_EQ(body->GetFixtureList(), nullptr);
  EXPECT_EQ(cache.anchorPointForShape("jar_gold"), Vec2(0.5f, 0.5f));
  EXPECT_TRUE(missed("shape", "jar_gold"));
}

TEST_F(ShapeCacheTest, EmptyingForgetsEveryShapeAndReloadingReplaces) {
  ASSERT_TRUE(cache.addShapesWithFile("box2d/jar.plist"));
  ASSERT_TRUE(cache.addShapesWithFile("box2d/jar.plist"));
  // The file holds two shapes; loading it twice must give 2, not 4, since a shape replaces the one
  // of the same name.
  EXPECT_EQ(cache.shapeCount(), 2);
  cache.removeAllShapes();
  EXPECT_EQ(cache.shapeCount(), 0);
  EXPECT_FALSE(cache.hasShape("gem"));
}

TEST_F(ShapeCacheTest, MissingAndMalformedFilesLoadNothingAndNameTheFile) {
  LogCapture log;
  EXPECT_FALSE(cache.addShapesWithFile("box2d/nowhere.plist"));
  // A file that isn't found goes into the content-miss record, while a malformed one is told by
  // its log line.
  EXPECT_TRUE(missed("shape file", "box2d/nowhere.plist"));
  EXPECT_FALSE(cache.addShapesWithFile("box2d/broken.plist"));
  EXPECT_TRUE(log.has({"box2d/broken.plist", "arrow", "not convex"}));
  EXPECT_EQ(cache.shapeCount(), 0);
}

TEST(Box2DAdapter, SpringsStretchAndUserDataRoundTrips) {
  b2World world(b2Vec2(0, -10));
  b2BodyDef def;
  b2Body* ground = world.CreateBody(&def);
  def.type = b2_dynamicBody;
  b2Body* ball = world.CreateBody(&def);
  b2CircleShape circle;
  circle.m_radius = 0.5f;
  ball->CreateFixture(&circle, 1.f);
  b2DistanceJoint* spring =
      createDistanceJoint(&world, ground, ball, b2Vec2(0, 1), b2Vec2(0, 0), 2.8f, 0.f, true);
  // Both bodies sit at the origin, so the anchors (0, 1) and (0, 0) are 1 m apart, and that
  // becomes the rest length.
  EXPECT_FLOAT_EQ(spring->GetLength(), 1.f);
  EXPECT_GT(spring->GetStiffness(), 0.f);
  for (int i = 0; i < 10; ++i) world.Step(1.f / 60.f, 12, 1);
  EXPECT_LT(ball->GetPosition().y, -0.01f);  // a spring gives way, a rod would not
  int marker = 0;
  // The address of an int stands in for a node; it is only compared here and must never be
  // dereferenced as a Node.
  setBodyNode(ball, reinterpret_cast<Node*>(&marker));
  EXPECT_EQ(bodyNode(ball), reinterpret_cast<Node*>(&marker));
  // 65824 doesn't fit in 16 bits, so a marker cut to that width would fail the check.
  setFixtureMarker(ball->GetFixtureList(), 65824);
  EXPECT_EQ(fixtureMarker(ball->GetFixtureList()), 65824);
}
