#pragma once
// A fuzzball pet above the jars: a static circle body that falling bubbles bounce off, shown by
// an armature of its level (blue, yellow, red) inside a holder sprite (tag 75682, the body's
// user data). Each bounce scores through the HUD: more for a higher level, for a running combo
// and for a bubble that has bounced before.

#include "engine/base/Types.h"
#include "engine/core/Node.h"

class GameBubble;
class atlasMapLayer;
class b2Body;
class b2World;

namespace engine {
class Armature;
class Sprite;
}  // namespace engine

class ScroeMaoqiu : public engine::Node {
 public:
  static constexpr int kHolderTag = 75682;
  static constexpr int kArmatureTag = 1;
  static constexpr int kArmatureZ = 2;
  static constexpr int kMaxLevel = 3;
  /// Above this combo count bounces score from the higher column.
  static constexpr int kBigCombo = 4;
  /// From this bounce on a bubble's points are doubled.
  static constexpr int kDoubleFromHit = 4;
  static constexpr float kRadiusMetres = 0.375f;
  /// Pets stand this much higher while the banner advert is shown.
  static constexpr float kAdsRaise = 100.f;

  /// The pet of slot `slot` (0..5) of the playfield's catchers, playing its arrival. Autoreleased.
  static ScroeMaoqiu* create(int slot, atlasMapLayer* layer);
  virtual bool init(int slot, atlasMapLayer* layer);
  virtual int getlevel() const { return level; }
  virtual void setlevel(int value) { level = value; }
  virtual int getIndex() const { return index; }
  virtual void setIndex(int value) { index = value; }

  /// One level up (blue to yellow to red), with the arrival movement; nothing looks new at 3.
  void LevelUp();
  /// Straight to red; from blue with the special arrival "Add02".
  void changeColor();
  void playHitAction();
  /// Plays "<armature>_<suffix>", then the idle loop.
  void playArmature(const char* suffix);
  /// The body goes now; the pet leaves the scene when its "Remove" movement ends.
  void removeMaoQiu();
  /// Destroys the body with its joints; a second call does nothing. Not while the world steps.
  void Bodyremove();
  /// A bounce of `bubble`: its hit counter grows and the HUD adds the points here.
  void addScore(GameBubble* bubble);

  /// Points of the n-th bounce (n >= 1) on a pet of `level` at `combo`.
  static int bouncePoints(int level, int combo, int n);
  /// Base points of a level (1..3), from the higher column during a big combo.
  static int basePoints(int level, bool bigCombo);
  /// Armature name of a level (1..3).
  static const char* armatureName(int level);
  /// Body centre of slot 0..5, in playfield points.
  static engine::Vec2 slotPlace(int slot, bool showAds);

  b2Body* getBody() const { return body; }
  engine::Sprite* getHolder() const { return holder; }
  engine::Armature* getArmature() const { return armature; }

 protected:
  ScroeMaoqiu() = default;

 private:
  void createBody(const engine::Vec2& centre);
  /// The holder shows armature `name` instead of the current one.
  void replaceArmature(const char* name);
  /// Idle loop after every movement; the pet leaves at the end of "Remove".
  void onMovementEnd(const std::string& movement);
  int comboCount() const;

  int level = 1;
  int index = -1;
  b2World* world = nullptr;
  atlasMapLayer* mapLayer = nullptr;
  b2Body* body = nullptr;
  engine::Sprite* holder = nullptr;
  engine::Armature* armature = nullptr;
  bool leaving = false;
};
