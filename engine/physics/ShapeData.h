#pragma once
// Physics shape files as plain data: named bodies with an anchor point and fixtures
// (property-list XML, docs/formats.md). Geometry is kept in points.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

struct ShapeFixture {
  enum class Type { Polygon, Circle };
  Type type = Type::Polygon;
  float density = 0.f;
  float friction = 0.2f;
  float restitution = 0.f;
  uint16_t category = 1;
  uint16_t mask = 0xFFFF;
  int16_t group = 0;
  bool sensor = false;
  std::vector<std::vector<Vec2>> polygons;  // convex, 3 to 8 points each
  Vec2 center;
  float radius = 0.f;
};

struct ShapeBody {
  std::string name;
  Vec2 anchor{0.5f, 0.5f};
  float pointsPerMeter = 32.f;
  std::vector<ShapeFixture> fixtures;
};

/// Parses the text of shape file `file`. On a fault logs one line naming the file and the place
/// and returns false (out is then empty).
bool parseShapeFile(const std::string& text, const std::string& file, std::vector<ShapeBody>& out);

}  // namespace engine
