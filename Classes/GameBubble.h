#pragma once
// One bubble of a match: a field bubble hanging in a grid cell, a launcher bubble, a shot in
// flight, or a bubble falling to the catchers. The node owns an armature display (tag 8888, the
// user data of its body) and a Box2D body held by four springs to an anchor body.
//
// The frame loop, the contact listener, the scroll logic and the rules engine read and write the
// flag properties below; the entity's own operations build, hide, remove and transform it.

#include <string>

#include "GameTypes.h"
#include "engine/base/Types.h"
#include "engine/core/Node.h"

class b2Body;
class b2World;
class atlasMapLayer;

namespace engine {
class Armature;
}

/// A plain flag or counter with a getter `getName` and a setter `setName`.
#define BUBBLE_PROPERTY(Type, Name, initial)            \
 public:                                                \
  Type get##Name() const { return m_##Name; }           \
  void set##Name(Type value) { m_##Name = value; }      \
                                                        \
 private:                                               \
  Type m_##Name = initial;

class GameBubble : public engine::Node {
 public:
  /// Tag of every bubble display node; the frame loop and the contact rules recognise bubble
  /// bodies by it.
  static constexpr int kDisplayTag = 8888;
  /// Tag of a bubble node whose removal animation runs.
  static constexpr int kRemovingTag = 75687;
  /// Action tag of a scripted move of a display; the frame loop leaves such a display alone.
  static constexpr int kScriptedMoveTag = 999999;
  /// Tag of the cloud overlay, a child of the display.
  static constexpr int kCloudTag = 1;
  /// Collision categories: ceiling and walls, hanging and flying bubbles, falling bubbles.
  static constexpr unsigned short kCategoryFrame = 0x0001;
  static constexpr unsigned short kCategoryBubble = 0x0002;
  static constexpr unsigned short kCategoryFalling = 0x0004;
  static constexpr unsigned short kMaskFalling = 0xFFFD;

  /// A field bubble from a level entry: catalogue row by the entry's key, I and C from the entry.
  static GameBubble* create(const LEVELDATA& entry, atlasMapLayer* layer);
  /// A bubble from a catalogue row (a shot fixed into the grid).
  static GameBubble* create(const BUBBLE_DATA& row, atlasMapLayer* layer);
  /// A launcher bubble of a kind chosen from the lowest rows of the field.
  static GameBubble* createReadyBubble(atlasMapLayer* layer);

  virtual bool init(const LEVELDATA& entry, atlasMapLayer* layer);
  /// Chooses the launcher bubble's catalogue row among the level's candidates that still hang
  /// in the eight rows above the first empty row (all candidates when none does).
  virtual bool initReadyBubble(atlasMapLayer* layer);
  virtual bool init(const BUBBLE_DATA& row, atlasMapLayer* layer);

  BUBBLE_PROPERTY(int, RowIndex, -1)
  BUBBLE_PROPERTY(int, ColumnIndex, -1)
  BUBBLE_PROPERTY(bool, IsMoving, false)
  BUBBLE_PROPERTY(bool, IsCollision, false)
  BUBBLE_PROPERTY(bool, IsRemoving, false)
  BUBBLE_PROPERTY(bool, IsRemove, false)
  BUBBLE_PROPERTY(bool, IsSleep, false)
  BUBBLE_PROPERTY(bool, IsShow, true)
  BUBBLE_PROPERTY(bool, Isfall, false)
  BUBBLE_PROPERTY(bool, IsFunction, false)
  BUBBLE_PROPERTY(int, Lefe, 3)
  BUBBLE_PROPERTY(bool, IsReadyMove, false)
  BUBBLE_PROPERTY(bool, IsHuoQiu, false)
  BUBBLE_PROPERTY(bool, IsZhaDan, false)
  BUBBLE_PROPERTY(bool, IsCaiQiu, false)
  BUBBLE_PROPERTY(bool, IsShanDianRemoving, false)
  BUBBLE_PROPERTY(int, IRemoveIndex, 0)
  BUBBLE_PROPERTY(bool, IsWaitRemove, false)
  BUBBLE_PROPERTY(bool, IsHuoQiuMoving, false)
  BUBBLE_PROPERTY(bool, IsNeedRemove, false)
  BUBBLE_PROPERTY(bool, IsReadyShow, true)
  BUBBLE_PROPERTY(bool, IsSkill, false)
  BUBBLE_PROPERTY(bool, IsSkip, false)
  BUBBLE_PROPERTY(bool, IsRemoveBack, false)
  BUBBLE_PROPERTY(int, Num, 0)
  BUBBLE_PROPERTY(bool, IsShootBubble, false)

 public:
  // ---- body, joints, display ----------------------------------------------------------------
  /// Gives the bubble its display and body at `cell` (or, for cell (-1, -1), at launcher slot
  /// `readySlot`), hung on four springs to `anchor`. A "1" body kind with a non-zero I gets
  /// neither display nor body. Not while the world is locked.
  void initBody(b2World* world, b2Body* anchor, RowCol cell, bool isFieldBody, int slot);
  /// Builds the body at the bubble's cell or launcher slot and hangs it on its springs.
  void createBody();
  /// Four spring joints between the anchor body around `point` (points) and the body.
  void addJoint(const engine::Vec2& point);
  /// Destroys every joint of the body.
  void removeJoint();
  /// Destroys the body (its joints go with it) and forgets it.
  void removeBody();
  b2Body* GetBody() const { return body; }
  void setRowColIndex(int row, int col);

  /// Takes the body away while the bubble is far above the view; a second call does nothing.
  void concealBody();
  /// Rebuilds a concealed bubble's body with its springs and shows it; otherwise nothing.
  void showBody();
  /// As showBody, but leaves the visibility of the display and the cloud alone.
  void showBody2();

  // ---- animations ---------------------------------------------------------------------------
  /// The launcher's idle movement, unless a shot animation runs.
  void playRound();
  /// Plays `<artName>_<name>` and then the static movement, unless a shot animation runs.
  void playArmature(const std::string& name);
  /// Starts the flight animation; marks the bubble moving.
  void playMoving();
  /// A gem takes colour `color`: its display is rebuilt for that colour.
  void changeBaoshiColor(int color);
  /// One hit on a black hole. False, and nothing changes, when its last life is left.
  bool reduceLife();
  /// Blows the cloud away (plays its removal), if one is attached.
  void removeYunduo();
  /// Attaches the cloud overlay named by the level entry's F key.
  void addFunction();

  // ---- removal, falling, transformation -------------------------------------------------------
  /// Animated removal with score and sound, after IRemoveIndex x 0.07 s; a second call does
  /// nothing.
  void removeBubble();
  /// Silent removal: the node leaves the scene graph at once; no score, sound or animation.
  void removeBubble2();
  void removeHuoQiu();
  void removeZhaDan();
  void removeCaiQiu();
  /// Turns the launcher bubble into a fireball (a sensor that passes through bubbles).
  void changeToHuoQiu();
  void changeToZhaDan();
  void changeToCaiQiu();
  /// Starts the fall of a bubble cut loose: falling filter and material, random kick and spin.
  void fallBubble();
  /// As fallBubble with heavier material and no kick.
  void fallBubble2();

  /// The first row from the top with no bubble in it; 0 when every row holds one.
  int getBoardRow() const;

  // ---- other state (read by the playfield, the contact rules and the rules engine) ------------
  bool fieldBody = false;          // large, heavy body of a field bubble (else launcher/shot)
  int readySlot = 0;               // launcher position when off the grid: 1 shoot, 2 waiting
  LEVELDATA levelRecord;           // the level entry it was built from ("N" key and F if none)
  BUBBLE_DATA bubbleData;          // its catalogue row, I and C from the level entry
  engine::Armature* display = nullptr;  // tag 8888, child at z 2, user data of the body
  engine::Armature* cloud = nullptr;    // tag 1, child of the display at z 6000
  atlasMapLayer* mapLayer = nullptr;
  bool jointed = false;            // springs were attached at least once
  b2World* world = nullptr;
  b2Body* anchorBody = nullptr;    // ground body of the field or the launcher anchor
  b2Body* body = nullptr;

 protected:
  GameBubble() = default;

 private:
  bool hasBodyKind() const;
  /// The armature name of the display: artName, filled with C for a gem.
  std::string displayName() const;
  void createDisplay();
  /// Replaces the display by a new armature `name` (the cloud moves over to it).
  void replaceDisplay(const std::string& name);
  /// Where the body stands, in points: the launcher slot off the grid, else the cell centre.
  engine::Vec2 bodyPoint() const;
  /// Where the display stands when the body is at `point` (the field layer moves by scroll).
  engine::Vec2 displayPointFor(const engine::Vec2& point) const;
  /// The display's place inside the field layer for the bubble's cell.
  engine::Vec2 cellPosition() const;
  bool onGrid() const;
  float scrollOffset() const;
  /// The delayed half of removeBubble: score, sound, animation.
  void removeStep();
  void startRemovalAnimation();
  /// Detaches the node when the display's movement ends (at once without a display).
  void detachWhenMovementEnds();
  void finishRemoval();
  /// A body kept by a lightning bubble that left the scene graph goes at the next frame; the
  /// bubble and its display stay alive until then.
  void keepLightningBodyUntilNextFrame();
  void playBoosterRemoval(const char* movement);
  void changeToBooster(const char* name, bool sensor);
  void setFallingMaterial(float density, float restitution, float friction);
};

#undef BUBBLE_PROPERTY
