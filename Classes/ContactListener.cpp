/*
 * Sorts the physics world's contacts into queues by what met what. BeginContact resolves both ends
 * to marker nodes and bubbles, then tries the rules in a fixed order: pet, wall, rim, jar,
 * boosters, special bubbles, and last the plain shot. Nearly every rule ends the search; the jar
 * rule lets it go on, so one contact can stand in two queues. PreSolve and PostSolve adjust the
 * physical response and hide shots, without queueing anything. Records hold bare fixture pointers,
 * so they are emptied when a contact ends or a fixture is destroyed.
 */
#include "ContactListener.h"

#include "GameBubble.h"
#include "atlasMapLayer.h"
#include "engine/anim/Armature.h"
#include "engine/core/Node.h"
#include "engine/physics/Box2DAdapter.h"
#include "engine/services/Log.h"

namespace {

bool isJar(int tag) {
  return tag >= ContactListener::kFirstJarTag && tag <= ContactListener::kLastJarTag;
}
bool isRim(int tag) {
  return tag >= ContactListener::kFirstRimTag && tag <= ContactListener::kLastRimTag;
}

void queue(ContactQueue& q, b2Fixture* a, b2Fixture* b) { q.push_back(Contact{a, b}); }

/// What the world filters with when no listener is installed.
b2ContactFilter defaultPairFilter;

}  // namespace

// The watcher keeps a pointer back to this object, one reason the class is not copyable: a copied
// watcher would still report to the first listener.
ContactListener::ContactListener() : bodyWatch(this) {}

ContactListener::~ContactListener() {
  // The playfield deletes the listener before the world: leave the world no pointer to us.
  if (watchedWorld) {
    watchedWorld->SetDestructionListener(nullptr);
    watchedWorld->SetContactListener(nullptr);
    // A plain filter object is installed rather than null, because Box2D without a filter lets
    // every pair collide, whatever the fixtures' category and mask bits say.
    watchedWorld->SetContactFilter(&defaultPairFilter);
  }
}

// Moves the destruction watch and the pair filter from the old world to the new one; a null layer
// only detaches them. The contact listener itself is not installed here. With an unchanged world
// just the layer pointer is replaced.
void ContactListener::SetMapLayer(atlasMapLayer* layer) {
  mapLayer = layer;
  b2World* world = layer ? layer->getWorld() : nullptr;
  if (world == watchedWorld) return;
  if (watchedWorld) {
    watchedWorld->SetDestructionListener(nullptr);
    watchedWorld->SetContactFilter(&defaultPairFilter);
  }
  watchedWorld = world;
  if (watchedWorld) {
    watchedWorld->SetDestructionListener(&bodyWatch);
    watchedWorld->SetContactFilter(&pairFilter);
  }
}

// The one list that forgetFixture, clearAll and allQueues walk. A queue left out of it would keep
// records of destroyed fixtures.
std::array<ContactQueue*, 12> ContactListener::queues() {
  return {&shotContacts,      &jarContacts,       &airContacts,      &blackHoleContacts,
          &gemContacts,       &lightningContacts, &fireballContacts, &bombContacts,
          &rainbowContacts,   &petContacts,       &wallContacts,     &rimContacts};
}

std::vector<ContactQueue*> ContactListener::allQueues() {
  const auto all = queues();
  return std::vector<ContactQueue*>(all.begin(), all.end());
}

// Reached through the watcher while Box2D is destroying a body, when the fixture is still valid to
// compare. All queues are searched, since a contact may be recorded in more than one.
void ContactListener::forgetFixture(const b2Fixture* fixture) {
  // Emptied in place rather than erased: a drain may be walking the queue right now (the body
  // goes from inside it).
  for (ContactQueue* q : queues())
    for (Contact& c : *q)
      if (c.names(fixture)) c = Contact{};
}

void ContactListener::clearAll() {
  for (ContactQueue* q : queues()) q->clear();
}

// ---- the pair filter ----------------------------------------------------------------------------

bool ContactListener::UnheardSensorFilter::unheard(b2Fixture* fixture) {
  // All three conditions matter: a solid fixture must still push, and a node on the body or user
  // data on the fixture means some rule may want to hear of it.
  return fixture->IsSensor() && !engine::bodyNode(fixture->GetBody()) &&
         fixture->GetUserData().pointer == 0;
}

bool ContactListener::UnheardSensorFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  // Such a contact reaches no queue (either end without a node is ignored) and, being a
  // sensor's, neither pushes nor joins an island: leaving it out changes no step.
  if (unheard(a) || unheard(b)) return false;
  return b2ContactFilter::ShouldCollide(a, b);
}

// ---- resolving a contact ------------------------------------------------------------------------

ContactListener::Ends ContactListener::resolve(b2Contact* contact, bool useFixtureNodes) {
  // The body's node takes precedence, and the fixture's is consulted only when the body has none.
  // An end without a node keeps tag 0 and a null bubble.
  Ends e;
  e.fixtureA = contact->GetFixtureA();
  e.fixtureB = contact->GetFixtureB();
  auto nodeOf = [useFixtureNodes](b2Fixture* f) {
    engine::Node* node = engine::bodyNode(f->GetBody());
    if (!node && useFixtureNodes) node = engine::fixtureNode(f);
    return node;
  };
  e.nodeA = nodeOf(e.fixtureA);
  e.nodeB = nodeOf(e.fixtureB);
  auto bubbleOf = [](engine::Node* node) -> GameBubble* {
    if (!node || node->getTag() != kBubbleTag) return nullptr;
    // The tag sits on the bubble's display, so the bubble is its parent. A parent of another type
    // gives null, which means that an end can carry the bubble tag and still have no bubble.
    return dynamic_cast<GameBubble*>(node->getParent());
  };
  if (e.nodeA) e.tagA = e.nodeA->getTag();
  if (e.nodeB) e.tagB = e.nodeB->getTag();
  e.bubbleA = bubbleOf(e.nodeA);
  e.bubbleB = bubbleOf(e.nodeB);
  return e;
}

bool ContactListener::inFlight(const GameBubble* bubble) {
  // Row -1 marks a bubble that has no place in the grid; a null bubble is not in flight.
  return bubble && bubble->getRowIndex() == -1;
}

int ContactListener::kindOf(const GameBubble* bubble) {
  // -1 equals none of the kind constants, so callers can compare without a null check.
  return bubble ? bubble->bubbleData.kind : -1;
}

void ContactListener::hideDisplay(GameBubble* bubble) {
  if (bubble && bubble->display) bubble->display->setVisible(false);
}

// ---- new contacts -------------------------------------------------------------------------------

void ContactListener::BeginContact(b2Contact* contact) {
  const Ends e = resolve(contact, true);
#ifndef NDEBUG
  if (e.nodeA) engine::trace(" sprite a tag is %d", e.tagA);
  if (e.nodeB) engine::trace(" sprite b tag is %d", e.tagB);
#endif
  if (!e.nodeA || !e.nodeB) return;

  // A pet's contact ends here whatever it met: a bubble is queued, anything else is dropped and
  // reaches no later rule.
  if (e.tagA == kPetTag || e.tagB == kPetTag) {
    const int other = e.tagA == kPetTag ? e.tagB : e.tagA;
    if (other == kBubbleTag) queue(petContacts, e.fixtureA, e.fixtureB);
    return;
  }
  if (e.tagA == kWallTag || e.tagB == kWallTag) {
    const int other = e.tagA == kWallTag ? e.tagB : e.tagA;
    if (other == kBubbleTag) queue(wallContacts, e.fixtureA, e.fixtureB);
    return;
  }
  if (isRim(e.tagA)) {
    if (e.tagB == kBubbleTag) queue(rimContacts, e.fixtureA, e.fixtureB);
    return;
  }
  if (isRim(e.tagB)) {
    if (e.tagA == kBubbleTag) queue(rimContacts, e.fixtureA, e.fixtureB);
    return;
  }
  // Box2D puts the polygon first in a polygon-circle contact: the jar mouth is fixture A. The
  // contact goes on through the rules below.
  if (isJar(e.tagA) && e.bubbleB && e.bubbleB->getIsfall())
    queue(jarContacts, e.fixtureA, e.fixtureB);

  // The jar rule has already run, so a skipped bubble can still be caught. A falling bubble that
  // meets jar 50003 without being skipped goes on from here and can land in `shotContacts` as
  // well.
  if ((e.bubbleA && e.bubbleA->getIsSkip()) || (e.bubbleB && e.bubbleB->getIsSkip())) return;

  // The order sets the priority: each booster is tried with either end as the shot before the next
  // booster is considered.
  for (Booster booster : {Booster::Fireball, Booster::Bomb, Booster::Rainbow})
    if (classifyBooster(e, booster, true) || classifyBooster(e, booster, false)) return;
  if (classifySpecial(e, true) || classifySpecial(e, false)) return;
  classifyShot(contact, e);
}

bool ContactListener::classifyBooster(const Ends& e, Booster booster, bool aIsShot) {
  GameBubble* shot = aIsShot ? e.bubbleA : e.bubbleB;
  engine::Node* shotNode = aIsShot ? e.nodeA : e.nodeB;
  engine::Node* otherNode = aIsShot ? e.nodeB : e.nodeA;
  const bool otherIsBubble = (aIsShot ? e.tagB : e.tagA) == kBubbleTag;
  if (!inFlight(shot)) return false;
  switch (booster) {
    case Booster::Fireball:
      if (!shot->getIsHuoQiu()) return false;
      // A fireball is classified here whatever it meets.
      if (otherIsBubble) queue(fireballContacts, e.fixtureA, e.fixtureB);
      // True even when nothing was queued: otherwise classifyShot would mark the fireball as
      // collided and hide it at its first contact with something that is no bubble.
      return true;
    case Booster::Bomb:
      if (!shot->getIsZhaDan() || !otherIsBubble) return false;  // no bubble met: goes on
      // The cell must be worked out now, from the positions at the moment of contact; by the time
      // the queue is drained the shot may have moved.
      computeTargetCell(shotNode, otherNode);
      queue(bombContacts, e.fixtureA, e.fixtureB);
      return true;
    case Booster::Rainbow:
      if (!shot->getIsCaiQiu() || !otherIsBubble) return false;
      computeTargetCell(shotNode, otherNode);
      queue(rainbowContacts, e.fixtureA, e.fixtureB);
      shot->setIsSkip(true);  // no further contacts of the rainbow count
      return true;
  }
  return false;
}

bool ContactListener::classifySpecial(const Ends& e, bool aIsShot) {
  GameBubble* shot = aIsShot ? e.bubbleA : e.bubbleB;
  GameBubble* struck = aIsShot ? e.bubbleB : e.bubbleA;
  engine::Node* shotNode = aIsShot ? e.nodeA : e.nodeB;
  engine::Node* otherNode = aIsShot ? e.nodeB : e.nodeA;
  if (!inFlight(shot) || !struck) return false;
  // Only black holes and gems record a target cell. Air and lightning leave the playfield's
  // `targetCell` as it was.
  switch (kindOf(struck)) {
    case kKindAir:
      queue(airContacts, e.fixtureA, e.fixtureB);
      return true;
    case kKindBlackHole:
      computeTargetCell(shotNode, otherNode);
      queue(blackHoleContacts, e.fixtureA, e.fixtureB);
      return true;
    case kKindGem:
      computeTargetCell(shotNode, otherNode);
      queue(gemContacts, e.fixtureA, e.fixtureB);
      return true;
    case kKindLightning:
      queue(lightningContacts, e.fixtureA, e.fixtureB);
      return true;
    default:
      return false;
  }
}

void ContactListener::classifyShot(b2Contact* contact, const Ends& e) {
  // Queued whether or not an end is a shot in flight. The rest applies to a shot's first contact
  // only: if it touches two bubbles in one step, both contacts are queued, but the first alone
  // sets the target cell.
  queue(shotContacts, e.fixtureA, e.fixtureB);
  GameBubble* shot = nullptr;
  engine::Node* shotNode = nullptr;
  engine::Node* otherNode = nullptr;
  if (inFlight(e.bubbleA) && !e.bubbleA->getIsCollision()) {
    shot = e.bubbleA;
    shotNode = e.nodeA;
    otherNode = e.nodeB;
  } else if (inFlight(e.bubbleB) && !e.bubbleB->getIsCollision()) {
    shot = e.bubbleB;
    shotNode = e.nodeB;
    otherNode = e.nodeA;
  }
  if (!shot) return;
  // The first contact of a shot decides where it settles; it is hidden until it is replaced.
  shot->setIsShootBubble(false);
  shot->setIsCollision(true);
  hideDisplay(shot);
  shot->setIsReadyShow(false);
  // Box2D enables a contact again at its next update, so this cancels the push for the current one
  // only.
  contact->SetEnabled(false);
  computeTargetCell(shotNode, otherNode);
}

void ContactListener::computeTargetCell(engine::Node* shotNode, engine::Node* otherNode) {
  // Without a playfield or either node, the previous target cell stays in place.
  if (!mapLayer || !shotNode || !otherNode) return;
  const engine::Vec2 p = shotNode->getPosition();
  // The shot's position is cut to whole units, toward zero, before the look-up: (123.9, 456.7) is
  // passed as (123, 456). The struck node's position goes in unrounded.
  mapLayer->targetCell = mapLayer->GetByPosRowCol(static_cast<float>(static_cast<int>(p.x)),
                                                  static_cast<float>(static_cast<int>(p.y)),
                                                  otherNode->getPosition());
}

// ---- ending contacts and the solver -------------------------------------------------------------

void ContactListener::EndContact(b2Contact* contact) {
  // Fixtures are compared in order, which works because a contact keeps its A and B for life.
  // Emptied records cannot match, as a live contact has no null fixture.
  const Contact ending{contact->GetFixtureA(), contact->GetFixtureB()};
  for (Contact& c : shotContacts) {
    if (c == ending) {
      c = Contact{};  // emptied in place: a drain may be walking this queue
      return;
    }
  }
}

void ContactListener::PreSolve(b2Contact* contact, const b2Manifold*) {
  // Fixture nodes are left out here, so a contact with a side wall named only by its fixture
  // returns below and keeps its normal bounce.
  const Ends e = resolve(contact, false);
  if (!e.nodeA || !e.nodeB) return;
  const bool flyingA = inFlight(e.bubbleA);
  const bool flyingB = inFlight(e.bubbleB);

  // Repeated at every PreSolve, since Box2D enables the contact anew each time; disabling it once
  // would let the shot bounce off the air bubble a step later.
  if ((flyingA && kindOf(e.bubbleB) == kKindAir) || (flyingB && kindOf(e.bubbleA) == kKindAir))
    contact->SetEnabled(false);
  if (e.bubbleA && e.bubbleB && e.bubbleA->getIsfall() && e.bubbleB->getIsfall())
    contact->SetEnabled(false);

  auto stopAtBlackHole = [](GameBubble* shot) {
    b2Body* body = shot->GetBody();
    // PreSolve comes before the contact is solved, so the solver starts from the zeroed velocity.
    // Unlike destroying a body, changing a velocity is allowed inside a callback.
    if (body && body->GetType() != b2_staticBody) body->SetLinearVelocity(b2Vec2(0.f, 0.f));
  };
  if (flyingA && kindOf(e.bubbleB) == kKindBlackHole) stopAtBlackHole(e.bubbleA);
  if (flyingB && kindOf(e.bubbleA) == kKindBlackHole) stopAtBlackHole(e.bubbleB);

  // Applies to any solid contact whose two bodies both carry nodes, also when the contact was
  // disabled above.
  if (flyingA) hideDisplay(e.bubbleA);
  if (flyingB) hideDisplay(e.bubbleB);
}

void ContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse*) {
  // Resolved like PreSolve, by body nodes alone, so a bounce off a fixture-named side wall does
  // not hide the shot here either.
  const Ends e = resolve(contact, false);
  if (!e.nodeA || !e.nodeB) return;
  if (inFlight(e.bubbleA)) hideDisplay(e.bubbleA);
  if (inFlight(e.bubbleB)) hideDisplay(e.bubbleB);
}
