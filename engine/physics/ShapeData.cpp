/*
 * Turns the XML text of a shape file into plain bodies and fixtures, all or nothing.
 * parseShapeFile checks the raw bytes and the outer structure, then readBody and readFixture walk
 * down the nested dicts, fetching values by key and putting each polygon through polygonProblem.
 * One Fault travels through all of them: it keeps the first error, the loops over bodies, fixtures
 * and polygons stop on it, and the output is emptied at the end. Geometry stays in points; metres
 * serve only to check limits.
 */
#include "engine/physics/ShapeData.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "engine/services/Log.h"

namespace engine {
namespace {

// XML 1.0 allows tab, line feed and carriage return of the control bytes, and nothing else.
size_t firstControlByte(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because UTF-8 bytes from 0x80 up may be negative as plain char and would then pass
    // for control bytes.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return i;
  }
  return std::string::npos;
}

// Numbers are read as doubles and kept as floats; anything a float cannot hold is rejected.
constexpr double kLargestNumber = 1e30;
// Box2D is tuned for bodies of centimetres to tens of metres; geometry this far from the body's
// origin loses the precision its checks rely on (and trips its assertions).
constexpr double kFarthestMeters = 10000.0;

/// Collects the first fault of a file, with its place ("bodies.gem.fixtures[0]").
struct Fault {
  std::string place;
  std::string message;
  bool failed = false;
  void set(const std::string& p, const std::string& m) {
    // Later faults are dropped, so readers may carry on after an error without hiding its cause.
    if (failed) return;
    failed = true;
    place = p;
    message = m;
  }
};

std::string join(const std::string& place, const char* key) {
  // The top level has an empty place, which gives "pointsPerMeter" and not ".pointsPerMeter".
  return place.empty() ? std::string(key) : place + "." + key;
}

/// The value element that follows <key>name</key> in a <dict>, or an empty node.
pugi::xml_node dictValue(pugi::xml_node dict, const char* name) {
  // The first key of that name wins if a dict repeats it. pugixml by default drops comments and
  // blank text, so the next sibling is normally the value element itself.
  for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
    if (std::strcmp(k.child_value(), name) == 0) {
      pugi::xml_node v = k.next_sibling();
      return v && std::strcmp(v.name(), "key") != 0 ? v : pugi::xml_node();
    }
  }
  return pugi::xml_node();
}

// The whole text has to be one number: "1.5 " passes, while "", "1.5x", "inf" and "nan" fail.
// strtod skips leading blanks itself, so only trailing ones are skipped here.
bool parseNumber(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  if (end == text) return false;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  return *end == '\0' && std::isfinite(out) && std::fabs(out) <= kLargestNumber;
}

/// <real> or <integer>.
bool readNumber(pugi::xml_node v, double& out) {
  if (std::strcmp(v.name(), "real") != 0 && std::strcmp(v.name(), "integer") != 0) return false;
  return parseNumber(v.child_value(), out);
}

/// "{x,y}" (spaces allowed).
bool parsePoint(const char* text, Vec2& out) {
  // Each step fails at the terminating zero before moving beyond it, so a cut-off text such as
  // "{1," is never read past its end. `out` is written only on success; "{ 12 , 3.5 }" gives (12,
  // 3.5).
  const char* p = text;
  while (*p == ' ') ++p;
  if (*p++ != '{') return false;
  char* end = nullptr;
  double x = std::strtod(p, &end);
  if (end == p) return false;
  p = end;
  while (*p == ' ') ++p;
  if (*p++ != ',') return false;
  double y = std::strtod(p, &end);
  if (end == p) return false;
  p = end;
  while (*p == ' ') ++p;
  if (*p++ != '}') return false;
  while (*p == ' ') ++p;
  if (*p != '\0' || !std::isfinite(x) || !std::isfinite(y)) return false;
  if (std::fabs(x) > kLargestNumber || std::fabs(y) > kLargestNumber) return false;
  out = Vec2(float(x), float(y));
  return true;
}

float numberOr(pugi::xml_node dict, const char* key, float def, const std::string& place,
               Fault& fault) {
  pugi::xml_node v = dictValue(dict, key);
  // A missing key is no fault and yields the default; a value of the wrong kind is one, and what
  // is returned then is discarded with the rest of the file.
  if (!v) return def;
  double d = 0;
  if (!readNumber(v, d)) fault.set(join(place, key), "expected <real> or <integer>");
  return float(d);
}

long integerOr(pugi::xml_node dict, const char* key, long def, long min, long max,
               const std::string& place, Fault& fault) {
  pugi::xml_node v = dictValue(dict, key);
  if (!v) return def;
  double d = 0;
  // Judged by value and not by element, so <real>3.0</real> counts as 3 while 1.5 is refused. The
  // range check comes before the conversion to long.
  if (!readNumber(v, d) || d != std::floor(d) || d < double(min) || d > double(max)) {
    fault.set(join(place, key),
              "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return def;
  }
  return long(d);
}

bool boolOr(pugi::xml_node dict, const char* key, bool def, const std::string& place,
            Fault& fault) {
  pugi::xml_node v = dictValue(dict, key);
  if (!v) return def;
  // The element's name is the value; its content is not looked at.
  if (std::strcmp(v.name(), "true") == 0) return true;
  if (std::strcmp(v.name(), "false") == 0) return false;
  fault.set(join(place, key), "expected <true/> or <false/>");
  return def;
}

/// Box2D takes only convex polygons of 3 to 8 distinct points with an area; anything else
/// would be silently replaced (or trip an assertion) inside the library.
std::string polygonProblem(const std::vector<Vec2>& pts, float pointsPerMeter) {
  // An empty result means the polygon is accepted. The size check has to come first, since the
  // code below uses pts[0] and wraps indices by the size.
  if (pts.size() < 3 || pts.size() > 8)
    return "needs 3 to 8 points, has " + std::to_string(pts.size());
  for (const Vec2& p : pts)
    if (std::fabs(p.x / pointsPerMeter) > kFarthestMeters ||
        std::fabs(p.y / pointsPerMeter) > kFarthestMeters)
      return "has a point too far from the body's origin";
  // In points, like the coordinates: 0.08 at 32 points per metre.
  const float weld = 0.0025f * pointsPerMeter;  // Box2D merges points closer than this
  for (size_t i = 0; i < pts.size(); ++i)
    for (size_t j = i + 1; j < pts.size(); ++j)
      if (pts[i].distance(pts[j]) < weld) return "has two points at the same place";
  // In double and relative to the first point, so that large coordinates keep the precision of
  // the small differences that make the area and the turns.
  double area = 0.0;
  int positive = 0, negative = 0;
  size_t n = pts.size();
  auto rel = [&](size_t i, double& x, double& y) {
    x = double(pts[i % n].x) - pts[0].x;
    y = double(pts[i % n].y) - pts[0].y;
  };
  for (size_t i = 0; i < n; ++i) {
    double ax, ay, bx, by, cx, cy;
    rel(i, ax, ay);
    rel(i + 1, bx, by);
    rel(i + 2, cx, cy);
    // Sums to twice the signed area, the sign depending on the winding. A 32 by 32 square gives
    // 2048 in size, so 1024 square points, or 1 square metre at 32 points per metre.
    area += ax * by - bx * ay;
    // Cross product telling which way the outline bends over three successive points. Points in a
    // straight line give about 0 and count for neither side, so an extra point along an edge is
    // allowed.
    double turn = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (turn > 1e-6) ++positive;
    if (turn < -1e-6) ++negative;
  }
  double areaMeters = std::fabs(area) * 0.5 / (double(pointsPerMeter) * pointsPerMeter);
  if (areaMeters < 1e-6) return "encloses no area";
  // Either winding will do, but bends in both directions mean a dent.
  if (positive > 0 && negative > 0) return "is not convex";
  return "";
}

void readFixture(pugi::xml_node fx, const std::string& place, float ppm, ShapeFixture& f,
                 Fault& fault) {
  if (std::strcmp(fx.name(), "dict") != 0) {
    fault.set(place, "expected a <dict>");
    return;
  }
  pugi::xml_node type = dictValue(fx, "type");
  std::string t = type && std::strcmp(type.name(), "string") == 0 ? type.child_value() : "";
  if (t == "polygon")
    f.type = ShapeFixture::Type::Polygon;
  else if (t == "circle")
    f.type = ShapeFixture::Type::Circle;
  else
    return fault.set(place + ".type", "expected <string>polygon</string> or circle");
  // The defaults repeat the initial values in ShapeFixture; change both together.
  f.density = numberOr(fx, "density", 0.f, place, fault);
  f.friction = numberOr(fx, "friction", 0.2f, place, fault);
  f.restitution = numberOr(fx, "restitution", 0.f, place, fault);
  // The limits passed here and for mask and group are those of the target types, so the casts lose
  // nothing.
  f.category = uint16_t(integerOr(fx, "category", 1, 0, 0xFFFF, place, fault));
  f.mask = uint16_t(integerOr(fx, "mask", 0xFFFF, 0, 0xFFFF, place, fault));
  f.group = int16_t(integerOr(fx, "group", 0, -32768, 32767, place, fault));
  f.sensor = boolOr(fx, "sensor", false, place, fault);
  if (f.density < 0.f) fault.set(place + ".density", "must not be negative");

  if (f.type == ShapeFixture::Type::Circle) {
    pugi::xml_node c = dictValue(fx, "center");
    if (c && (std::strcmp(c.name(), "string") != 0 || !parsePoint(c.child_value(), f.center)))
      return fault.set(place + ".center", "expected <string>{x,y}</string>");
    // Asked for separately because numberOr would quietly turn a missing radius into 0 and the
    // message would mislead.
    if (!dictValue(fx, "radius")) return fault.set(place + ".radius", "missing");
    f.radius = numberOr(fx, "radius", 0.f, place, fault);
    if (!fault.failed && !(f.radius > 0.f)) fault.set(place + ".radius", "must be above 0");
    if (!fault.failed &&
        std::fmax(std::fmax(std::fabs(f.center.x), std::fabs(f.center.y)), f.radius) / ppm >
            kFarthestMeters)
      fault.set(place, "circle reaches too far from the body's origin");
    return;
  }
  pugi::xml_node polys = dictValue(fx, "polygons");
  if (!polys || std::strcmp(polys.name(), "array") != 0)
    return fault.set(place + ".polygons", "expected an <array> of polygons");
  size_t index = 0;
  // Each polygon is checked by itself, so a concave outline has to be split into convex pieces,
  // which share this fixture's material and filter.
  for (pugi::xml_node poly = polys.first_child(); poly && !fault.failed;
       poly = poly.next_sibling(), ++index) {
    std::string pp = place + ".polygons[" + std::to_string(index) + "]";
    if (std::strcmp(poly.name(), "array") != 0)
      return fault.set(pp, "expected an <array> of points");
    std::vector<Vec2> pts;
    for (pugi::xml_node p = poly.first_child(); p; p = p.next_sibling()) {
      Vec2 v;
      if (std::strcmp(p.name(), "string") != 0 || !parsePoint(p.child_value(), v))
        return fault.set(pp, "expected <string>{x,y}</string> points");
      pts.push_back(v);
    }
    std::string problem = polygonProblem(pts, ppm);
    if (!problem.empty()) return fault.set(pp, "polygon " + problem);
    f.polygons.push_back(std::move(pts));
  }
  if (!fault.failed && f.polygons.empty()) fault.set(place + ".polygons", "no polygon");
}

void readBody(pugi::xml_node bd, const std::string& place, ShapeBody& body, Fault& fault) {
  if (std::strcmp(bd.name(), "dict") != 0) return fault.set(place, "expected a <dict>");
  pugi::xml_node anchor = dictValue(bd, "anchor");
  if (anchor &&
      (std::strcmp(anchor.name(), "string") != 0 || !parsePoint(anchor.child_value(), body.anchor)))
    return fault.set(place + ".anchor", "expected <string>{x,y}</string>");
  pugi::xml_node fixtures = dictValue(bd, "fixtures");
  if (!fixtures || std::strcmp(fixtures.name(), "array") != 0)
    return fault.set(place + ".fixtures", "expected an <array> of fixtures");
  // An empty array is accepted and gives a body without fixtures.
  size_t index = 0;
  for (pugi::xml_node fx = fixtures.first_child(); fx && !fault.failed;
       fx = fx.next_sibling(), ++index) {
    // Added first and filled in place; a half-read fixture goes away when parseShapeFile clears
    // its output.
    body.fixtures.emplace_back();
    readFixture(fx, place + ".fixtures[" + std::to_string(index) + "]", body.pointsPerMeter,
                body.fixtures.back(), fault);
  }
}

}  // namespace

bool parseShapeFile(const std::string& text, const std::string& file, std::vector<ShapeBody>& out) {
  out.clear();
  Fault fault;
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  // Works even after a failed parse: pugixml answers look-ups on empty nodes with empty nodes.
  pugi::xml_node top = doc.child("plist").first_child();
  float ppm = 32.f;
  // The parser takes control bytes as text, so garbage in a name would pass for another body.
  const size_t control = firstControlByte(text);
  if (control != std::string::npos) {
    fault.set("offset " + std::to_string(control), "a control byte, which XML text cannot hold");
  } else if (!parsed) {
    fault.set("offset " + std::to_string(parsed.offset), parsed.description());
  } else if (!top || std::strcmp(top.name(), "dict") != 0) {
    fault.set("plist", "expected <plist> holding a <dict>");
  } else {
    ppm = numberOr(top, "pointsPerMeter", 32.f, "", fault);
    // Written so that only a value above 0 passes. Bodies are read only after this, so the
    // divisions by it further down never meet 0.
    if (!fault.failed && !(ppm > 0.f)) fault.set("pointsPerMeter", "must be above 0");
    pugi::xml_node bodies = dictValue(top, "bodies");
    if (!fault.failed && (!bodies || std::strcmp(bodies.name(), "dict") != 0))
      fault.set("bodies", "expected a <dict> of bodies");
    for (pugi::xml_node k = bodies.child("key"); k && !fault.failed; k = k.next_sibling("key")) {
      ShapeBody body;
      body.name = k.child_value();
      body.pointsPerMeter = ppm;
      // A key without a value gives an empty node or the next <key>; readBody refuses both, as
      // neither is a <dict>.
      pugi::xml_node v = k.next_sibling();
      readBody(v, "bodies." + body.name, body, fault);
      // Repeated names are all kept, in file order.
      out.push_back(std::move(body));
    }
  }
  // One fault anywhere discards the bodies read before it too.
  if (fault.failed) {
    log("shape file %s: %s: %s", file.c_str(), fault.place.c_str(), fault.message.c_str());
    out.clear();
    return false;
  }
  return true;
}

}  // namespace engine
