#pragma once
// The one place that speaks Box2D 2.4 on behalf of code written for the older interface:
// user data through GetUserData().pointer, springs given as frequency and damping ratio, and
// two-sided edges. The rest of the program calls these instead of touching those details.

#include <box2d/box2d.h>

#include <cstdint>

namespace engine {

class Node;

/// The node a body stands for (its display), or nullptr.
inline Node* bodyNode(b2Body* body) {
  return body ? reinterpret_cast<Node*>(body->GetUserData().pointer) : nullptr;
}
inline void setBodyNode(b2Body* body, Node* node) {
  body->GetUserData().pointer = reinterpret_cast<uintptr_t>(node);
}

/// Fixtures carry either a node or a small integer marker (a wall's tag, say).
inline Node* fixtureNode(b2Fixture* fixture) {
  return fixture ? reinterpret_cast<Node*>(fixture->GetUserData().pointer) : nullptr;
}
inline void setFixtureNode(b2Fixture* fixture, Node* node) {
  fixture->GetUserData().pointer = reinterpret_cast<uintptr_t>(node);
}
inline intptr_t fixtureMarker(b2Fixture* fixture) {
  return fixture ? static_cast<intptr_t>(fixture->GetUserData().pointer) : 0;
}
inline void setFixtureMarker(b2Fixture* fixture, intptr_t marker) {
  fixture->GetUserData().pointer = static_cast<uintptr_t>(marker);
}

/// A dynamic body whose fixtures carry no density weighs 1 kg (centre at its origin, no
/// rotational inertia), as the older interface gave it; 2.4 leaves such a body massless, and a
/// spring on it then divides by zero. Other bodies are left as they are.
void giveDefaultMass(b2Body* body);

/// A distance joint between world points `anchorA` (on a) and `anchorB` (on b), rest length
/// their present distance (massless dynamic bodies get their default mass first). With
/// frequencyHz > 0 it is a spring that may stretch and shrink freely around that length; with 0
/// it is a rigid rod. Not while the world is locked.
b2DistanceJoint* createDistanceJoint(b2World* world, b2Body* a, b2Body* b, const b2Vec2& anchorA,
                                     const b2Vec2& anchorB, float frequencyHz, float dampingRatio,
                                     bool collideConnected);

/// A weld joint at world point `anchor`; with frequencyHz > 0 the angle is springy.
b2WeldJoint* createWeldJoint(b2World* world, b2Body* a, b2Body* b, const b2Vec2& anchor,
                             float frequencyHz, float dampingRatio, bool collideConnected);

/// An edge that collides on both sides.
inline b2EdgeShape makeEdge(const b2Vec2& v1, const b2Vec2& v2) {
  b2EdgeShape edge;
  edge.SetTwoSided(v1, v2);
  return edge;
}

}  // namespace engine
