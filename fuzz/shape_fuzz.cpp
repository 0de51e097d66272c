// Physics shape files: parsed, and every body's fixtures added to a Box2D body.

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/physics/ShapeCache.h"
#include "engine/physics/ShapeData.h"

namespace {
const char kFile[] = "box2d/fuzz.plist";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::setUp();
  std::vector<engine::ShapeBody> bodies;
  // Bytes the parser refuses end here, before a file is written. The bodies parsed here only
  // supply names below; the fixtures come from the cache's own reading of the file.
  if (!engine::parseShapeFile(fuzzsupport::text(data, size), kFile, bodies)) return 0;
  fuzzsupport::writeContent(kFile, data, size);
  engine::ShapeCache& cache = engine::ShapeCache::instance();
  cache.removeAllShapes();
  if (cache.addShapesWithFile(kFile)) {
    b2World world(b2Vec2(0.f, -15.f));
    for (const engine::ShapeBody& shape : bodies) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      b2Body* body = world.CreateBody(&def);
      cache.addFixturesToBody(body, shape.name);
      cache.anchorPointForShape(shape.name);
    }
    // Every body starts at the default position, the origin, so one step is enough to bring
    // overlapping fixtures into contact.
    world.Step(1.f / 60.f, 12, 1);
  }
  fuzzsupport::forgetBetweenInputs();
  return 0;
}
