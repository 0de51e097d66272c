/*
 * Keeps parsed shape bodies in a map by name and builds Box2D fixtures from them on request.
 * Loading reads and parses a whole file before the map is touched; lookups then scale the stored
 * points to metres for each body they serve. A file has to be loaded before its names are found.
 */
#include "engine/physics/ShapeCache.h"

#include <box2d/box2d.h>

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace engine {

ShapeCache& ShapeCache::instance() {
  static ShapeCache cache;
  return cache;
}

bool ShapeCache::addShapesWithFile(const std::string& path) {
  std::string text;
  if (!FileUtils::instance().getData(path, text)) {
    reportContentMiss("shape file", path);
    return false;
  }
  std::vector<ShapeBody> bodies;
  if (!parseShapeFile(text, path, bodies)) return false;
  // Of two bodies with one name, the later in the file wins; names this file lacks keep their
  // earlier shapes.
  for (ShapeBody& b : bodies) {
    std::string name = b.name;
    bodies_[name] = std::move(b);
  }
  return true;
}

void ShapeCache::removeAllShapes() { bodies_.clear(); }

bool ShapeCache::hasShape(const std::string& name) const { return bodies_.count(name) != 0; }

bool ShapeCache::addFixturesToBody(b2Body* body, const std::string& name) const {
  auto it = bodies_.find(name);
  if (it == bodies_.end()) {
    reportContentMiss("shape", name);
    return false;
  }
  if (!body) return false;
  const ShapeBody& shape = it->second;
  // With 32 points per metre, a point at x = 64 lands at 2 m.
  const float toMeters = 1.f / shape.pointsPerMeter;
  for (const ShapeFixture& f : shape.fixtures) {
    b2FixtureDef def;
    def.density = f.density;
    def.friction = f.friction;
    def.restitution = f.restitution;
    def.isSensor = f.sensor;
    def.filter.categoryBits = f.category;
    def.filter.maskBits = f.mask;
    def.filter.groupIndex = f.group;
    if (f.type == ShapeFixture::Type::Circle) {
      b2CircleShape circle;
      circle.m_p.Set(f.center.x * toMeters, f.center.y * toMeters);
      circle.m_radius = f.radius * toMeters;
      // CreateFixture clones the shape, so a local one will do, and removeAllShapes() leaves
      // existing fixtures intact.
      def.shape = &circle;
      body->CreateFixture(&def);
      continue;
    }
    for (const std::vector<Vec2>& poly : f.polygons) {
      // Cannot overflow with Box2D's usual limit of 8: the parser rejects longer polygons.
      b2Vec2 pts[b2_maxPolygonVertices];
      int32 n = 0;
      for (const Vec2& p : poly) pts[n++].Set(p.x * toMeters, p.y * toMeters);
      b2PolygonShape polygon;
      polygon.Set(pts, n);
      def.shape = &polygon;
      body->CreateFixture(&def);
    }
  }
  return true;
}

Vec2 ShapeCache::anchorPointForShape(const std::string& name) const {
  auto it = bodies_.find(name);
  if (it == bodies_.end()) {
    reportContentMiss("shape", name);
    return Vec2(0.5f, 0.5f);
  }
  return it->second.anchor;
}

}  // namespace engine
