#pragma once
// The contact listener of the match's physics world. During a world step it only classifies
// each new contact by the marker tags of the two bodies and appends a `Contact` record to one of
// twelve queues, adjusts some contacts for the solver, and records the cell where a shot that
// struck the field will settle. It never creates or destroys a body. After the step the rules
// engine (`ShiftLogic`) drains the queues.
//
// A body destroyed after the step (a shot swallowed or settled, a fireball gone, a caught bubble)
// takes its records with it: the listener also watches the world's body destruction and empties
// every queued record that names one of the body's fixtures, so no later drain of the frame reads
// a fixture that is gone.
//
// It is also the world's contact filter, which keeps out the pairs nobody hears of: a sensor
// whose body and fixture carry no marker node (the anchors' screen-sized boxes) pushes nothing
// and is passed over by every rule, yet would touch every bubble on the screen each step.

#include <box2d/box2d.h>

#include <array>
#include <vector>

#include "Contact.h"

class BubbleGameScene;
class GameBubble;
class atlasMapLayer;

namespace engine {
class Node;
}

/// Records in order of arrival.
using ContactQueue = std::vector<Contact>;

class ContactListener : public b2ContactListener {
 public:
  // Marker tags of the bodies that take part in the rules.
  static constexpr int kBubbleTag = 8888;
  static constexpr int kPetTag = 75682;
  static constexpr int kWallTag = 65824;
  static constexpr int kCeilingTag = 9999;
  static constexpr int kFirstJarTag = 50001;  // jar mouths 50001..50005
  static constexpr int kLastJarTag = 50005;
  static constexpr int kFirstRimTag = 50011;  // jar rims 50011..50015
  static constexpr int kLastRimTag = 50015;

  // Bubble kinds the listener tells apart (catalogue column 11).
  static constexpr int kKindAir = 1;
  static constexpr int kKindLightning = 2;
  static constexpr int kKindBlackHole = 4;
  static constexpr int kKindGem = 6;

  ContactListener();
  ~ContactListener() override;
  ContactListener(const ContactListener&) = delete;
  ContactListener& operator=(const ContactListener&) = delete;

  /// The playfield whose target cell the listener writes; also starts watching its world's
  /// body destruction. Call once, right after creation, while the world exists.
  void SetMapLayer(atlasMapLayer* layer);
  void SetGameScene(BubbleGameScene* scene) { gameScene = scene; }

  /// Classifies a new contact into one queue (first rule that applies).
  void BeginContact(b2Contact* contact) override;
  /// Drops the ending contact's first record from `shotContacts` (the other queues keep theirs).
  void EndContact(b2Contact* contact) override;
  /// Shots pass through air bubbles and stop at black holes; falling bubbles pass each other.
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

  /// Empties, in every queue, each record that names `fixture`.
  void forgetFixture(const b2Fixture* fixture);
  /// Empties every queue.
  void clearAll();
  /// All twelve queues, for walks over every one of them.
  std::vector<ContactQueue*> allQueues();

  ContactQueue shotContacts;
  ContactQueue jarContacts;
  ContactQueue airContacts;
  ContactQueue blackHoleContacts;
  ContactQueue gemContacts;
  ContactQueue lightningContacts;
  ContactQueue fireballContacts;
  ContactQueue bombContacts;
  ContactQueue rainbowContacts;
  ContactQueue petContacts;
  ContactQueue wallContacts;
  ContactQueue rimContacts;

 private:
  /// Hears of every fixture that goes with a destroyed body.
  class BodyWatch : public b2DestructionListener {
   public:
    explicit BodyWatch(ContactListener* owner) : owner(owner) {}
    void SayGoodbye(b2Joint*) override {}
    void SayGoodbye(b2Fixture* fixture) override { owner->forgetFixture(fixture); }

   private:
    ContactListener* owner;
  };

  /// The default pair filter, except that a sensor no rule hears of meets nothing.
  class UnheardSensorFilter : public b2ContactFilter {
   public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    /// A sensor whose body and fixture carry no marker node.
    static bool unheard(b2Fixture* fixture);
  };

  /// The two ends of a contact: marker nodes, and the bubbles when the nodes are bubble displays.
  struct Ends {
    b2Fixture* fixtureA = nullptr;
    b2Fixture* fixtureB = nullptr;
    engine::Node* nodeA = nullptr;
    engine::Node* nodeB = nullptr;
    GameBubble* bubbleA = nullptr;
    GameBubble* bubbleB = nullptr;
    int tagA = 0;
    int tagB = 0;
  };
  /// `useFixtureNodes`: a body without a node may be named by its fixture (the side walls).
  static Ends resolve(b2Contact* contact, bool useFixtureNodes);
  static bool inFlight(const GameBubble* bubble);
  static int kindOf(const GameBubble* bubble);

  enum class Booster { Fireball, Bomb, Rainbow };
  /// A booster shot in flight against what it met, for one order of the ends; true when the
  /// contact was classified.
  bool classifyBooster(const Ends& e, Booster booster, bool aIsShot);
  /// Rules 9 and 10: an in-flight bubble against a special field bubble.
  bool classifySpecial(const Ends& e, bool aIsShot);
  /// Rule 11: the shot queue, and the first contact of a shot that settles.
  void classifyShot(b2Contact* contact, const Ends& e);
  /// The cell where `shot` settles after meeting `other`, written to the playfield.
  void computeTargetCell(engine::Node* shotNode, engine::Node* otherNode);
  static void hideDisplay(GameBubble* bubble);
  /// The twelve queues without allocating: bodies go by the thousand at a finale.
  std::array<ContactQueue*, 12> queues();

  atlasMapLayer* mapLayer = nullptr;
  BubbleGameScene* gameScene = nullptr;
  b2World* watchedWorld = nullptr;
  BodyWatch bodyWatch;
  UnheardSensorFilter pairFilter;
};
