#pragma once
// The rules engine of a match. Each frame, after the world step, its rules pass drains the
// contact listener's queues in a fixed order: special bubbles, the settling shot (attach, match,
// combo, removal wave), boosters, then the catchers, the pets and the collision sounds. After
// every change to the field it finds what lost its hold on the top row and lets it fall. It also
// watches for the end of the shots and runs the finale of a won level with its bonus throws.
//
// Everything that changes the world happens here, never inside the world step.

#include <vector>

#include "GameTypes.h"
#include "engine/core/Node.h"

class b2Fixture;
class b2World;
class ContactListener;
class GameBubble;
class atlasMapLayer;
struct Contact;

namespace engine {
class Armature;
}

class ShiftLogic : public engine::Node {
 public:
  /// Tag of the launcher glow of the bonus phase.
  static constexpr int kGlowTag = 76532;
  /// Tag of a field layer child whose removal animation runs.
  static constexpr int kRemovingTag = 75687;
  static constexpr int kFieldBubbleZ = 5000;
  static constexpr int kFlashZ = 5001;
  static constexpr int kFinaleFlashZ = 6000;
  /// A group must have this many bubbles of one sort to be removed.
  static constexpr int kMinGroup = 3;
  /// A rainbow clears matching bubbles no more than this many rows above the lowest row.
  static constexpr int kRainbowReach = 10;
  static constexpr float kGameOverInterval = 0.5f;
  static constexpr float kFinaleStartInterval = 0.1f;
  static constexpr float kThrowInterval = 0.2f;
  static constexpr float kFinaleRetryDelay = 0.5f;

  /// The rules engine of `layer` (its world and contact listener are taken now). Autoreleased.
  static ShiftLogic* create(atlasMapLayer* layer);
  bool Init(atlasMapLayer* layer);

  /// The rules pass of one frame; called by the playfield after the world step.
  void update(float dt) override;

  // ---- contact drains (each clears its queue) ------------------------------------------------
  /// The bubble of a fixture's body (its display's parent), or nullptr.
  GameBubble* getBubbleByFixture(b2Fixture* fixture);
  /// Settles at most one shot: into its cell, then match, gems and falls; or at the ceiling.
  void ContactBalldispose();
  void KongqiBalldispose();
  void ShanDianBalldispose();
  /// True when a black hole swallowed a shot (the shot queue then waits for the next frame).
  bool HeiDongBalldispose();
  void GemBalldispose();
  void HuoQiuBalldispose();
  void ZhaDanBalldispose();
  void CaiQiuBalldispose();
  /// Falling bubbles caught by the jars.
  void GatherBalldispose();
  /// At most one scoring pet bounce per frame.
  void MaoQiuBalldispose();
  /// One rim sound and one wall sound per frame at most.
  void Musicdispose();

  // ---- attach and match ----------------------------------------------------------------------
  /// A new field bubble from `row` in `cell` (with its flash, a push, and neighbouring lightning
  /// set off); nullptr when the cell is off the grid or taken.
  GameBubble* fixationNewBubble(const BUBBLE_DATA& row, RowCol cell);
  /// The connected cells of the bubble's sort, its own cell first, in breadth-first order.
  std::vector<RowCol> findSameBubble(GameBubble* bubble);
  /// That group when it has three or more cells, else empty (also for nullptr).
  std::vector<RowCol> findClearBubble(GameBubble* bubble);
  /// Match test of a placed bubble: combo, pets, HUD combo, removal of the group.
  void execClearBubble(GameBubble* bubble);
  /// Removes the listed bubbles as a wave (removal index 1, 2, 3, ... in list order).
  void clearBubble(const std::vector<RowCol>& cells);
  /// Takes one bubble off the grid and starts its animated removal; nothing for nullptr.
  void removeBubble(GameBubble* bubble);
  /// Blows the clouds off the bubble's neighbours.
  void YunDuocheckRound(GameBubble* bubble);
  /// Called by a bubble whose removal starts: an ordinary bubble breaks neighbouring rocks.
  void RoundBallcheck(GameBubble* bubble);

  // ---- falling -------------------------------------------------------------------------------
  /// Cells whose bubbles no longer hang from row 0 (scan order).
  std::vector<RowCol> checkFallBubble();
  /// Lets the listed bubbles fall; kinds that cannot fall are removed in place.
  void BubbleFall(const std::vector<RowCol>& cells);
  /// The finale of a won level (once per match): the whole field is cut loose.
  void completiong();

  // ---- special bubbles -----------------------------------------------------------------------
  /// A lightning bubble clears its row; false for any other bubble.
  bool LightningBallcheck(GameBubble* bubble);
  /// A bubble settled next to a gem that neighbours a plain gem sets that gem off.
  void checkGroundGem(GameBubble* bubble);
  /// `bubble` meets `gem`: the same colour explodes the gem, another recolours it.
  void GemBalldispose(GameBubble* gem, GameBubble* bubble);

  // ---- shots and the end ---------------------------------------------------------------------
  /// After the last shot: checks every 0.5 s until the field settles, then ends the match.
  void checkGameOver();
  void checkUpdateGameOver(float dt);
  void checkUpdate(float dt);
  void checkUpdateThrowBubble(float dt);
  /// Starts the bonus phase: the shots left are thrown, one every 0.2 s.
  void Bubblethrow();
  /// Empties the launcher.
  void clerReadyBubble();
  /// Takes the flash or finale effect away when its movement ends.
  void NewBubbleCallback(engine::Armature* armature);

  int getComboCount() const { return comboCount; }
  /// The finale has run: the contact rules of the field stop.
  bool isLevelComplete() const { return levelComplete; }

 protected:
  ShiftLogic() = default;

 private:
  // Settling a shot.
  void settleShot(GameBubble* shot);
  void settleAtCeiling(GameBubble* shot);
  /// The truncated target cell, or a fresh search from `fallback` when it is off the grid or
  /// taken.
  RowCol settleCell(const engine::Vec2& fallback) const;
  void popStarIfTile(RowCol cell);
  void afterSettle(GameBubble* placed);
  void fallCheck();

  /// Visits each record of a queue that pairs a bubble in flight with a field bubble of `kind`;
  /// the visitor returns true to stop. The queue is cleared afterwards.
  template <typename Visit>
  void drainSpecial(std::vector<Contact>& queue, int kind, Visit visit);
  /// The booster shot of a record (the bubble off the grid; the second when both are).
  bool boosterOf(const Contact& c, GameBubble*& booster, GameBubble*& other);
  void takeOutOfField(GameBubble* bubble);
  /// A bubble that began to fall without a body stops its hidden idle movement.
  void settleUnseenFaller(GameBubble* bubble);
  /// A fallen bubble that has stood still for a second came to rest outside every jar (on a
  /// rim, in the corner by a wall, on the floor): it is removed as the jars remove theirs,
  /// unscored, so that the end-of-shots watch and the finale do not wait for it for ever. Its
  /// spin does not count: a spinning bubble on a frictionless rim never goes to sleep.
  void removeStrandedFallers(float dt);
  bool fieldBusy() const;
  static bool isBusy(const GameBubble* bubble);
  std::vector<GameBubble*> bubblesWithBodies() const;
  // Fallen bubbles standing still, with how long they have (rebuilt every frame from the
  // world's bodies, so it never holds a removed bubble); and those to remove this frame.
  std::vector<std::pair<GameBubble*, float>> resting, restingNext;
  std::vector<GameBubble*> stranded;
  void throwBonusBubble();
  void addEffect(const char* armature, const char* movement, engine::Node* parent,
                 const engine::Vec2& position, int z, int tag);

  // Calls into the HUD, the catchers and pets, and the scroll logic, one place each.
  void hudPopStarNumber();
  void hudGameComb(int combo);
  void hudMusicShotNotRemove();
  void hudDropInBlackHole();
  void hudMusicComplete();
  void hudMusicFireEndBubbleSpark();
  void hudMusicShotLaveBubble();
  void hudMusicCollodeBucket();
  void hudBubbleHitWallmusic();
  void hudGameOver();
  int hudShotsLeft() const;
  void hudReduceBubble(int n);
  void petsAddOrImprove();
  void petsTakeOneAway();
  void jarCaught(int mouthTag);
  void petBounce(engine::Node* petHolder, GameBubble* bubble);
  int scrollLowestRow() const;

  GameBubble* lastBubble = nullptr;  // the last bubble getBubbleByFixture found; not owned
  int comboCount = 0;
  bool levelComplete = false;
  atlasMapLayer* mapLayer = nullptr;
  b2World* world = nullptr;
  ContactListener* listener = nullptr;
};
