#pragma once
// The row of five jars at the bottom of the playfield and the six pet slots above them. Each jar
// is a mouth that catches falling bubbles (a sensor body tagged 50001..50005) and a rim that only
// deflects them (tagged 50011..50015), with a tube that sprays when the jar scores. The rules
// engine drains the catches and calls `playTubeBall`; after every settled shot it adds, improves
// or takes away a pet here.
//
// The sprites, tubes and bodies live in the playfield (its coordinates); the pets are children
// of this node, which stands at the playfield's origin.

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Node.h"

class ScroeMaoqiu;
class atlasMapLayer;
class b2Body;
class b2World;

namespace engine {
class Armature;
class Sprite;
}  // namespace engine

class bottomLayer : public engine::Node {
 public:
  static constexpr int kJarCount = 5;
  static constexpr int kPetSlots = 6;
  static constexpr int kTubeZ = 2;
  static constexpr int kRimZ = 5001;
  /// Scores are shown this far below the tube of the jar that caught.
  static constexpr float kScoreDrop = 30.f;
  /// A roll (0..99) at or below this makes a pet skip a level.
  static constexpr int kLuckyRoll = 10;
  static constexpr const char* kTubeArmature = "tube";
  static constexpr const char* kTubeMovement = "tube_emit";

  /// One jar: its markers, pictures and shape names, and what a catch scores.
  struct Jar {
    int mouthTag;
    int rimTag;
    const char* mouthName;  // shape name; the picture is "box2d/<name>.png"
    const char* rimName;
    int score;
  };
  /// The jars from left to right on screen (far left, left, centre, right, far right).
  static const Jar kJars[kJarCount];
  /// The jar (0..4, left to right) with that mouth tag, or -1.
  static int jarOfMouthTag(int tag);
  /// Every picture the jars show (mouths and rims).
  static std::vector<std::string> pictures();

  /// The catchers of a playfield whose world and shape files are ready. Autoreleased.
  static bottomLayer* create(atlasMapLayer* layer);
  bool Init(atlasMapLayer* layer);
  /// The five mouths with their tubes and bodies.
  void GatherBodyinit();
  /// The five rims with their bodies.
  void CollideBodyinit();

  /// A bubble caught by the mouth tagged `tag`: the drop sound, the tube (unless it already
  /// sprays) and the jar's score; only the sound for a tag that is no mouth.
  void playTubeBall(int tag);

  // ---- pets -----------------------------------------------------------------------------------
  /// After a shot that removed a group: a new pet in a random empty slot, else a level-1 or
  /// level-2 pet may move up. Uses lrand48.
  void tianjiaMaoQiu();
  /// After a shot that removed nothing: the highest-level pets lose one, picked at random.
  void shanchuMaoQiu();
  /// Empties the pet contact queue, so no bounce on a pet about to go is scored.
  void removeMaoQiuCheck(ScroeMaoqiu* pet);

  // ---- what tests and the rules read ----------------------------------------------------------
  ScroeMaoqiu* getMaoQiu(int slot) const;
  int petCount() const;
  /// The tube of jar `jar` (0..4, left to right), or nullptr.
  engine::Armature* getTube(int jar) const;
  engine::Sprite* getMouth(int jar) const;
  engine::Sprite* getRim(int jar) const;
  /// Where jar `jar` (0..4) stands, in playfield points; rims use the rim pictures' widths.
  engine::Vec2 jarCentre(int jar, bool rim) const;
  float getBaseY() const { return baseY; }

 protected:
  bottomLayer() = default;

 private:
  /// Content width of a jar picture ("box2d/<name>.png").
  static float pictureWidth(const char* name);
  /// The centre x of the play strip in playfield points.
  static float centreX();
  b2Body* createStaticBody(const engine::Vec2& centre, engine::Sprite* userData);
  /// A random position among `count` candidates (a draw of 1 counts as 0).
  static int pick(int count);
  static int roll();
  void hudDropSound();
  void hudBigScore(int points, const engine::Vec2& position);
  void hudPetRemoveHook();

  engine::Armature* tubes[kJarCount] = {};
  engine::Sprite* mouths[kJarCount] = {};
  engine::Sprite* rims[kJarCount] = {};
  float baseY = 0.f;
  atlasMapLayer* mapLayer = nullptr;
  b2World* world = nullptr;
  ScroeMaoqiu* pets[kPetSlots] = {};
};
