/*
 * Builds distance and weld joints from a frequency and damping ratio, which it turns into the
 * stiffness and damping that Box2D 2.4 takes. Both creators first give massless dynamic bodies a
 * mass, because that conversion reads the masses, then hand a definition to the world, which owns
 * the joint.
 */
#include "engine/physics/Box2DAdapter.h"

#include <cfloat>

namespace engine {

void giveDefaultMass(b2Body* body) {
  if (!body || body->GetType() != b2_dynamicBody || body->GetMass() > 0.f) return;
  b2MassData md;
  md.mass = 1.f;
  md.center.SetZero();
  md.I = 0.f;
  body->SetMassData(&md);
}

b2DistanceJoint* createDistanceJoint(b2World* world, b2Body* a, b2Body* b, const b2Vec2& anchorA,
                                     const b2Vec2& anchorB, float frequencyHz, float dampingRatio,
                                     bool collideConnected) {
  giveDefaultMass(a);
  giveDefaultMass(b);
  b2DistanceJointDef def;
  def.Initialize(a, b, anchorA, anchorB);  // also pins min and max length to the rest length
  def.collideConnected = collideConnected;
  if (frequencyHz > 0.f) {
    // A spring acts only between min and max length; open them so it behaves like one.
    def.minLength = 0.f;
    def.maxLength = FLT_MAX;
    // Worked out once from the present masses (two 1 kg bodies count as 0.5 kg); a later change of
    // mass leaves the stiffness as it is.
    b2LinearStiffness(def.stiffness, def.damping, frequencyHz, dampingRatio, a, b);
  }
  return static_cast<b2DistanceJoint*>(world->CreateJoint(&def));
}

b2WeldJoint* createWeldJoint(b2World* world, b2Body* a, b2Body* b, const b2Vec2& anchor,
                             float frequencyHz, float dampingRatio, bool collideConnected) {
  giveDefaultMass(a);
  giveDefaultMass(b);
  b2WeldJointDef def;
  def.Initialize(a, b, anchor);
  def.collideConnected = collideConnected;
  // Without a frequency the stiffness stays 0, which Box2D takes as a rigid angle.
  if (frequencyHz > 0.f)
    b2AngularStiffness(def.stiffness, def.damping, frequencyHz, dampingRatio, a, b);
  return static_cast<b2WeldJoint*>(world->CreateJoint(&def));
}

}  // namespace engine
