#pragma once
// Physics shapes loaded from shape files, by body name: fixtures are added to Box2D bodies and
// the anchor point is read for the sprite that shows the body.

#include <map>
#include <string>

#include "engine/base/Types.h"
#include "engine/physics/ShapeData.h"

class b2Body;

namespace engine {

class ShapeCache {
 public:
  static ShapeCache& instance();

  /// Loads every body of the shape file at `path` (a content path); bodies already loaded under
  /// the same names are replaced. A file that cannot be read or is malformed loads nothing and
  /// is logged (naming the file); returns false then.
  bool addShapesWithFile(const std::string& path);
  /// Forgets every loaded body.
  void removeAllShapes();
  bool hasShape(const std::string& name) const;
  int shapeCount() const { return static_cast<int>(bodies_.size()); }

  /// Adds one Box2D fixture per polygon (or circle) of the named body, with the file's density,
  /// friction, restitution, filter and sensor flag. Unknown name: nothing added, reported as a
  /// missing "shape", false. Not while the world is locked.
  bool addFixturesToBody(b2Body* body, const std::string& name) const;
  /// The named body's anchor point; (0.5, 0.5) and a reported miss for an unknown name.
  Vec2 anchorPointForShape(const std::string& name) const;

 private:
  ShapeCache() = default;
  std::map<std::string, ShapeBody> bodies_;
};

}  // namespace engine
