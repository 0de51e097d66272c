#pragma once
// One contact reported by the physics world, as the contact listener queues it for the rules
// engine: the two fixtures of the Box2D contact, in the contact's own order.

class b2Fixture;

struct Contact {
  b2Fixture* fixtureA = nullptr;
  b2Fixture* fixtureB = nullptr;

  /// A record whose body was destroyed during the frame is emptied in place (both fixtures
  /// null); every drain passes such a record over.
  bool isDead() const { return fixtureA == nullptr && fixtureB == nullptr; }
  bool names(const b2Fixture* f) const { return f && (fixtureA == f || fixtureB == f); }
  bool operator==(const Contact& o) const {
    return fixtureA == o.fixtureA && fixtureB == o.fixtureB;
  }
};
