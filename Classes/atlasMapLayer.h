#pragma once
// The playfield of a match: the physics frame (anchors, ceiling, walls), the staggered grid of
// 200 rows in which the field bubbles hang, the tiles under them, the launcher with its two
// bubbles, and the per-frame update that steps the world and mirrors bodies onto their nodes.
//
// Grid: rows 0..199 from the top down; even rows hold 11 cells, odd rows 10 shifted half a cell
// right. Cell centres move with `scrollOffset`, the field's vertical displacement in points.
// Physics: 32 points per metre both ways.

#include <list>
#include <utility>
#include <vector>

#include "GameTypes.h"
#include "engine/base/Types.h"
#include "engine/core/Layer.h"

class b2Body;
class b2World;
class BubbleGameScene;
class ContactListener;
class GameBubble;
class GameBubbleDown;
class GameBubbleLayer;
class ShiftLogic;
class bottomLayer;
class shiftLayer;
class shootLineContainer;

namespace engine {
class Sprite;
class StepList;
class Touch;
}  // namespace engine

class atlasMapLayer : public engine::Layer {
 public:
  // ---- geometry ---------------------------------------------------------------------------
  static constexpr int kRows = kGridRows;  // 200
  static constexpr const char* kCeilingPicture = "top.png";
  static constexpr const char* kLauncherPicture = "UI/GameUI/transmit1.png";
  static constexpr int kCols = kGridCols;  // 11 (10 on odd rows)
  static constexpr double kCellPitch = 65.0;
  static constexpr double kCellRadius = 32.5;
  static constexpr double kRowFactor = 0.8657598394923444;  // row pitch = 65 x this
  static constexpr double kLeftMargin = 2.5;
  /// A bubble placed closer than this to a hanging bubble would overlap it.
  static constexpr float kFreeRadius = 51.5f;
  static constexpr float kPointsPerMetre = 32.f;
  static constexpr float kMetresPerPoint = 0.03125f;
  /// Shots fly at this constant speed (metres per second).
  static constexpr float kShotSpeed = 50.f;
  /// A release must be more than this above the shooting position to shoot.
  static constexpr float kShootMinRise = 50.f;
  /// Largest |cos| of the aim angle (about 14 degrees off the vertical).
  static constexpr float kMaxAimCos = 0.97f;
  /// A field bubble whose display is more than this above the top of the screen is not drawn
  /// (a big bubble's picture reaches about two cells beyond its centre).
  static constexpr float kDrawMargin = 200.f;

  // ---- tags and z-orders --------------------------------------------------------------------
  static constexpr int kCeilingTag = 9999;
  static constexpr int kWallTag = 65824;
  static constexpr int kFieldLayerZ = 5000;
  static constexpr int kFieldBubbleZ = 5000;
  static constexpr int kTileZ = 800;
  static constexpr int kLauncherBubbleZ = 4999;
  static constexpr int kScrollLayerZ = 2;

  /// Builds the playfield of `level` (reads its level file) in `world`; autoreleased. The
  /// world is destroyed with the playfield. What follows the frame, the ceiling and the
  /// launcher (the field a few dozen bubbles a step, the rules, the aim line) is queued on
  /// `steps`.
  static atlasMapLayer* create(int level, BubbleGameScene* scene, b2World* world,
                               engine::StepList& steps);
  bool init(int level, BubbleGameScene* scene, b2World* world, engine::StepList& steps);

  // ---- grid queries -------------------------------------------------------------------------
  /// 0 <= row <= 199 and 0 <= col < 11 - row % 2.
  static bool IsValidPos(int row, int col);
  /// Appends the valid neighbours of a valid cell to `out`, in the order left, right, above,
  /// below, other above, other below. Nothing for an invalid cell; `out` is not cleared.
  static void GetAround(int row, int col, std::vector<RowCol>& out);
  /// The same neighbours into a fixed array (no allocation); returns how many.
  static int GetAround(int row, int col, RowCol (&out)[6]);
  /// The centre of a cell in this layer's coordinates, `scrollOffset` included.
  engine::Vec2 getPosByRowAndCol(int row, int col) const;
  /// The free cell whose centre is nearest to (x, y), as (row, col); on equal distance the
  /// later cell in row-major order wins; (0, 0) when every cell is taken.
  std::pair<float, float> GetByPosRowCol(float x, float y) const;
  /// Same search; `other` does not enter it.
  std::pair<float, float> GetByPosRowCol(float x, float y, const engine::Vec2& other) const;
  /// True when a bubble at (x, y) would overlap no hanging bubble (air bubbles do not count;
  /// big bubbles and gems block their whole ring of cells).
  bool GetRowColIsNullByPos(float x, float y) const;
  /// For many free position tests in a row while the field stays as it is (the aim line's
  /// frame): the points those tests compare with, leaving out those too high to block a test
  /// at y <= maxY. `out` is cleared first.
  void collectBlockingPoints(float maxY, std::vector<engine::Vec2>& out) const;
  /// GetRowColIsNullByPos(x, y) for y <= the maxY the points were collected for.
  static bool isFreeAmong(const std::vector<engine::Vec2>& points, float x, float y);
  /// Launcher positions: 1 the shooting position, 2 the next bubble, 10 the shots-left label;
  /// (0, 0) for any other slot.
  engine::Vec2 getReadyPos(int slot) const;
  /// True when any bubble body of the world belongs to a bubble whose moving flag is set.
  bool IsMoving() const;

  // ---- construction steps (also run by the scroll layer when the opening ends) --------------
  /// Bubbles and tiles of the loaded level into the grid, queued on `steps` a few bubbles a
  /// step; queued by the scroll layer's creation.
  void initField(engine::StepList& steps);
  /// Field bubbles made in one step of initField.
  static constexpr int kBubblesPerStep = 48;
  /// The floor and the two side walls.
  void setBroundBox();
  /// The bottom catchers.
  void initDownLayer();

  // ---- launcher -----------------------------------------------------------------------------
  /// Creates the two launcher bubbles (0.5 s after the opening scroll ends).
  void ReadyBubbleinit();
  /// Brings the next bubble up after a shot; empties the launcher when there is none.
  void createReadyBubble();
  /// Swaps the two launcher bubbles, unless a move runs or a rule forbids it.
  void ReadyBubbleexchange();
  /// Per frame: the advancing bubble's body follows its display; on arrival the next bubble.
  void upReadyBubble();
  /// Per frame: progress of a swap; otherwise keeps both displays at their positions.
  void upExchangeReadyBubble();
  /// End of a scripted move into the launcher.
  void moveEndcallBack(GameBubble* bubble);
  /// Halfway through the advance: the bubble plays its idle movement.
  void movecallBack(GameBubble* bubble);

  // ---- touches (handed on by the HUD) -------------------------------------------------------
  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;

  // ---- frame --------------------------------------------------------------------------------
  /// The playfield's frame: world step by `dt`, mirroring, removal of shots that left, then
  /// scrolling, rules, aim line and launcher. Called by the HUD's update.
  void update(float dt) override;

  // ---- collaborators ------------------------------------------------------------------------
  BubbleGameScene* getGameScene() const { return scene; }
  /// The match's HUD (child 39 of the scene), or nullptr.
  GameBubbleLayer* getGameBubbleLayer() const;
  b2World* getWorld() const { return world; }
  int getLevel() const { return level; }
  shiftLayer* getShiftLayer() const { return scroll; }
  ShiftLogic* getShiftLogic() const { return rules; }
  shootLineContainer* getShootLine() const { return shootLine; }
  bottomLayer* getBottomLayer() const { return catchers; }
  ContactListener* getContactListener() const { return contactListener; }
  /// The side-bar offset when side bars are shown, else 0.
  float sideBarOffset() const;
  /// 720 when side bars are shown, else the visible width.
  float playWidth() const;

  // ---- state (read and written by the entity, the scroll logic and the rules) ----------------
  GameBubble* bubbleGrid[kRows][kCols] = {};
  GameBubbleDown* tileGrid[kRows][kCols] = {};
  /// Every bubble placed on the field, in creation order.
  std::list<GameBubble*> fieldBubbles;
  /// Holds the field bubbles (z 5000); the scroll logic moves it by `scrollOffset`.
  engine::Layer* fieldLayer = nullptr;
  float scrollOffset = 0.f;
  b2Body* groundBody = nullptr;
  b2Body* launcherAnchor = nullptr;
  b2Body* ceilingBody = nullptr;
  engine::Sprite* launcherSprite = nullptr;
  /// Cell (row, col) a settling shot goes to, set by the contact listener.
  std::pair<float, float> targetCell{-1.f, -1.f};

  // launcher
  GameBubble* readyBubble[2] = {nullptr, nullptr};
  GameBubble* shotBubble = nullptr;
  GameBubble* waitingBubble = nullptr;
  bool readyMoving = false;
  bool advancing = false;
  bool swapping = false;
  bool launcherBusy = false;
  /// The opening scroll has ended and the launcher exists.
  bool fieldReady = false;
  bool shootEnabled = false;
  /// The field is complete: no more shots or swaps.
  bool levelDone = false;
  /// Something was flying in the last frame.
  bool moving = false;

 protected:
  atlasMapLayer() = default;
  ~atlasMapLayer() override;

 private:
  void initBox2d();
  b2Body* createAnchorBody();
  void createLauncherSprite();
  GameBubble* makeLauncherBubble(int slot);
  void pinLauncherBubble(GameBubble* bubble, int slot);
  /// Touch location in this layer's coordinates.
  engine::Vec2 touchPoint(engine::Touch* touch) const;
  void aimAt(const engine::Vec2& p);
  void shoot(float angle);
  bool releaseOnLauncher(const engine::Vec2& p) const;
  void mirrorBodies(GameBubble*& fireball, GameBubble*& freeMover, GameBubble*& lostFaller);
  void dropFireballAtTop(GameBubble* fireball);
  /// Per frame: the field bubbles far above the screen are left out of the draw walk.
  void hideBubblesAboveScreen();

  // Calls into the scroll logic, the rules engine, the contact listener, the aim line and the
  // HUD: one place each, at the end of atlasMapLayer.cpp.
  void createScrollLayer(engine::StepList& steps);
  void placeBubble(const LEVELDATA& entry);
  void placeTile(const DOWNDATA& entry);
  void createRules();
  void createAimLine();
  void createContactListener();
  void destroyContactListener();
  bool scrollRunning() const;
  bool openingRunning() const;
  void speedUpOpeningScroll();
  void resetScrollSpeed();
  void updateScrollLayer(float dt);
  void updateRules(float dt);
  bool rulesLevelDone() const;
  void askRulesCheckGameOver();
  void clearFireballContacts();
  void createBottomCatchers();
  void updateAimLine();
  void aimLineRecolour(GameBubble* bubble);
  void aimLineTarget(const engine::Vec2& p, bool drawing);
  float hudTopPanelHeight() const;
  int hudShotsLeft() const;
  void hudSpendShot();
  bool hudLevelWon() const;
  /// Shots left above 0 and the goal counter below the goal.
  bool hudSwapAllowed() const;
  void hudSwapSound();

  BubbleGameScene* scene = nullptr;
  b2World* world = nullptr;
  int level = 0;
  ContactListener* contactListener = nullptr;
  shiftLayer* scroll = nullptr;
  ShiftLogic* rules = nullptr;
  shootLineContainer* shootLine = nullptr;
  bottomLayer* catchers = nullptr;
};
