#pragma once
// The in-match HUD layer (tag 39, child of the match scene) and owner of the match's outcome.
// It creates the playfield as its child, hands it the touches and runs its frame; above it it
// shows the level, the score, the star progress, the goal counter, the shots left and the three
// boosters. The entity, the rules engine and the catchers call back into it for scores, combos,
// goal counting, sounds and the end of the match.

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"

class b2World;
class BubbleGameScene;
class GameBubble;
class atlasMapLayer;
struct SCOREPARAM;

namespace engine {
class Armature;
class DigitLabel;
class ImageView;
class LabelAtlas;
class LoadingBar;
class Node;
class Scene;
class StepList;
class Text;
class Touch;
class WidgetLayer;
}  // namespace engine

/// A combo counter: an armature whose bone shows the combo number.
struct COMBOFONTWITHHIT {
  int num = 0;
  engine::Armature* armature = nullptr;  // child of the HUD, or none
  engine::LabelAtlas* label = nullptr;   // display 0 of the armature's bone, or none
  std::string displayname;
  std::string addstr;
};

/// A combo effect: an exact-count effect (`current`) or a tier that stays shown.
struct COMBOARMWITHHIT {
  int num = 0;
  bool current = false;
  engine::Armature* armature = nullptr;  // child of the HUD or of the scene's effect node
  std::string displayname;
  bool isIdle = false;
  bool isShowing = false;
};

class GameBubbleLayer : public engine::Layer {
 public:
  static constexpr int kTag = 39;
  static constexpr const char* kLayoutFile = "UI/Game_UI.ExportJson";
  static constexpr const char* kGoalStarFile = "UI/GoalPic/GoalStar/GoalStar.ExportJson";

  // Tags of the HUD's widgets and dialogs.
  static constexpr int kPauseButtonTag = 2061;
  static constexpr int kBuyButtonTag1 = 2062;  // 2063, 2064 for slots 2 and 3
  static constexpr int kSkillPicTag1 = 2067;   // 2068, 2069 for slots 2 and 3
  static constexpr int kResultDialogTag = 7777;
  static constexpr int kOfferDialogTag = 81111;  // continue offer or rating prompt
  static constexpr int kGuideTag = 888999;

  // z-orders of the HUD's children.
  static constexpr int kUiLayerZ = 11;
  static constexpr int kBuyDialogZ = 20;
  static constexpr int kPauseDialogZ = 21;
  static constexpr int kFloatingZ = 33;  // score labels and goal flyers
  static constexpr int kDialogZ = 34;
  static constexpr int kGuideZ = 100;
  static constexpr int kComboPopZ = 50000;

  /// Shots a continuation adds.
  static constexpr int kContinueShots = 5;

  /// The HUD of a match of `level`; creates the playfield in `world`. Autoreleased; its
  /// construction and the playfield's are queued on `steps`.
  static GameBubbleLayer* create(int level, BubbleGameScene* scene, b2World* world,
                                 engine::StepList& steps);
  bool init(int level, BubbleGameScene* scene, b2World* world, engine::StepList& steps);
  /// Once built, as the match starts: no free continuation and no continue offer made yet,
  /// the ad banner, the boosters, goal and shots of the level (the gift shots taken), the
  /// notifications heard, the values shown, and the pictures of play and of the way out.
  void start();

  // ---- frame, touches, back key ---------------------------------------------------------------
  /// The playfield's frame, the one-time start step once the field is ready, then the refresh.
  void update(float dt) override;
  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;
  /// Opens the pause dialog unless a result, offer or tutorial is up or the finale runs.
  void keyBackClicked() override;
  /// Stops observing notifications and drops cached layouts and textures.
  void onExit() override;

  // ---- values the playfield reads -----------------------------------------------------------
  /// The size of the top panel ("main_goal"); play stays below it.
  engine::Size getUpPannelSize() const;
  int getLaveBubbleNum() const { return ball_number; }
  bool isGameWin() const { return is_win; }
  /// Spends `n` shots (0 only refreshes the counter); disarms boosters, recounts tiles, tells the
  /// tutorial a shot was fired.
  void reduceBubble(int n);
  /// Re-applies every HUD value to its widget (every frame).
  void refreshShow();
  /// The one-time step of the first frame after the field is ready (tutorial guide).
  void allInited();

  // ---- sound cues ---------------------------------------------------------------------------
  void musicComplete();
  void musicBubbleRemove();
  void musicShotNotRemove();
  void musicLightBubbleSpark();
  void musicFireEndBubbleSpark();
  void musicBubbleDownToBucket();
  void musicShotLaveBubble();
  void musicGemBreak();
  void musicRockRemove();
  void BlackHoleBlastmusic();
  void musicCollideMao(engine::Node* pet);
  void musicCollodeBucket();
  void BubbleHitWallmusic();
  void SwitchBubblemusic();
  /// Also sends the analytics event "prop_bomb".
  void musicBombExplode();
  /// Also sends the analytics event "prop_fire".
  void musicFlameBubble();
  void musicStarBegin();
  /// Silent on purpose: pets removing a bubble make no sound of their own.
  void musicMaoRemove();
  /// Silent on purpose.
  void DropInBlackHolemusicBubble();

  // ---- scoring and combos -------------------------------------------------------------------
  /// Points for a bubble removed from the field, times the combo count when there is one.
  void addScore(int points, const engine::Vec2& position, GameBubble* bubble);
  /// Points for a catch at the bottom; no combo factor.
  void addBigScore(int points, const engine::Vec2& position);
  /// The rules engine's new combo count (0 after a shot that cleared nothing).
  void gameComb(int count);
  /// Builds the combo counters and effects from the configuration.
  void ComboBoneWithLabelreplace();

  // ---- stars and goals ----------------------------------------------------------------------
  /// 0 to 3 by the score and the level's thresholds.
  int findStarNum() const;
  /// Starts the stars the score has reached and sets the progress bar.
  void setStarShow();
  void setGoalState();
  /// Counts a removal towards the goal (at the start of its removal).
  void sureRemoveBubble(GameBubble* bubble);
  /// Launches a goal flyer for a counted removal.
  void showRemoveBubble(GameBubble* bubble);
  /// Adds `n` (may be negative) to the goal counter and starts the finale when it is full.
  void addGainGoalNumber(int n);
  /// A tile was covered again by a shot.
  void popStarNumber();
  /// Tile goals: recounts the uncovered tiles.
  void checkGameCollect();
  /// Where goal flyers end (world point of the goal picture).
  engine::Vec2 getTargetPosition() const;
  /// Start offset of star k's armature inside its slot (k = 1, 2, 3).
  engine::Vec2 getStarPosition(int k) const;
  /// Star progress in percent for score s and thresholds t1 < t2 < t3.
  static int progressPercent(int s, int t1, int t2, int t3);

  // ---- boosters -----------------------------------------------------------------------------
  /// Touch events of the three slot pictures.
  void mainUseSkillCallback(engine::Widget* sender, engine::TouchEventType type);
  /// Arms the given slots: refunds those armed now, charges those to be armed.
  void changeUseSkillFlag(bool arm1, bool arm2, bool arm3);
  /// Disarms every slot without refund (a shot used the booster).
  void cleanUseSkillFlag();
  /// Disarms every slot with refund: the armed bubble will never be fired (the match is left,
  /// or the finale clears the launcher).
  void returnArmedBoosters();
  /// Opens the booster purchase dialog for booster `skillIndex`.
  void addBuyUi(int skillIndex);

  // ---- end of the match ---------------------------------------------------------------------
  /// Judges the end once the field has settled: finale, result, offer or nothing.
  void gameOver();
  /// Stores the level's best score and stars and unlocks the next level.
  void saveData(int stars);
  /// The out-of-shots panel: continue offer, rating prompt or result dialog.
  void setAddBubblePannelVisible(bool show);
  /// The continuation: closes the offer or prompt and adds 5 shots.
  void GameResurrection(engine::Ref* sender);
  /// A rewarded video was watched for a continuation: GameResurrection 1 s later.
  void ResurrectionlateGame();
  /// Adds the result dialog.
  void gotoWinlayer();
  /// Ends the match on the map when its result dialog cannot be built (logs which layout).
  void leaveWithoutResult();
  void gotoLevelScrollLayer(engine::Ref* sender);
  void replayGameMainUi(engine::Ref* sender);
  void goToNextLevel(engine::Ref* sender);
  /// The purchase dialog reported a purchase or closed.
  void redisplayMainUi(engine::Ref* sender);

  // ---- state --------------------------------------------------------------------------------
  atlasMapLayer* playfield = nullptr;
  engine::WidgetLayer* uiLayer = nullptr;
  engine::Layer* pauseDialog = nullptr;
  engine::Layer* buyDialog = nullptr;
  int score = 0;
  int ball_number = 0;
  int goalType = 0;
  int goalNumber = 0;
  std::string goalArmName;
  std::string goalPicPath;
  float goalPicScale = 0.f;
  std::string goalFlyMovement;
  std::string goalCollectMovement;
  float goalArmScale = 0.f;
  int gain_goalnum = 0;
  int _gain_goalnum = 0;
  int sign_gain_goal = 0;
  int star1Score = 0;
  int star2Score = 0;
  int star3Score = 0;
  engine::Armature* starArm1 = nullptr;
  engine::Armature* starArm2 = nullptr;
  engine::Armature* starArm3 = nullptr;
  bool starShown1 = false;
  bool starShown2 = false;
  bool starShown3 = false;
  int skillIndex1 = 0;
  int skillIndex2 = 0;
  int skillIndex3 = 0;
  int skillCount1 = 0;
  int skillCount2 = 0;
  int skillCount3 = 0;
  bool skillArmed1 = false;
  bool skillArmed2 = false;
  bool skillArmed3 = false;
  int comboCount = 0;
  std::vector<COMBOFONTWITHHIT> comboFonts;
  std::vector<COMBOARMWITHHIT> comboArms;
  bool game_win = false;
  bool used_gameover = false;
  bool use_complate = false;
  bool is_win = false;
  bool used_gameover_but_goalarm_fly = false;
  bool gameEnding = false;
  bool all_inited = false;
  engine::LabelAtlas* shotsLabel = nullptr;
  engine::Text* levelLabel = nullptr;
  float savedScale = 1.f;

  // Names of the stand-in dialogs until their own classes exist (see below).
  static constexpr const char* kResultDialogName = "result_dialog";
  static constexpr const char* kContinueOfferName = "continue_offer";
  static constexpr const char* kRatePromptName = "rate_prompt";
  static constexpr const char* kPauseDialogName = "pause_dialog";
  static constexpr const char* kBuyDialogName = "buy_dialog";
  static constexpr const char* kGuideName = "tutorial_guide";

 protected:
  GameBubbleLayer();
  ~GameBubbleLayer() override;

 private:
  void initUi();
  void initLabels();
  void getUiParam();
  void lookUpWidgets(engine::Widget* root);
  void initStars();
  void initShotsLabel();
  void registerNotifications();
  void buttonCallback(engine::Widget* sender, engine::TouchEventType type);
  void scaleAction(engine::TouchEventType type, engine::Widget* widget);
  bool isTutorialRunning() const;
  /// A result dialog is up, on this layer or on the scene.
  bool resultDialogShown() const;
  void openPauseDialog();
  void refreshSkillSlot(int slot, int count);
  void applyShotsColour();
  void showScoreLabel(int value, engine::Vec2 position, const SCOREPARAM* style);
  void StarArmcreate(engine::Armature* armature, int k);
  bool countsForGoal(GameBubble* bubble) const;
  void flyGoalArmature(engine::Vec2 start);
  void resetComboArm(COMBOARMWITHHIT& entry);
  float sideBarShift() const;
  int skillCount(int slot) const;
  bool anyBoosterArmed() const;
  void storeSkillCounts();
  int& skillCountRef(int slot);
  bool& skillArmedRef(int slot);
  int skillIndexOf(int slot) const;
  void addDialog(engine::Node* dialog, int tag);
  void runLoadingScene();
  void runMenuScene(int mode);
  static int settingsInt(const char* key, int defaultValue);
  static void setSettingsInt(const char* key, int value);

  // ---- calls into the rules engine and the later screens, one place each -----------------------
  void startFinale();
  engine::Layer* makeResultDialog();
  engine::Layer* makeContinueOffer();
  engine::Layer* makeRatePrompt();
  engine::Layer* makePauseDialog();
  engine::Layer* makeBuyDialog();
  engine::Layer* makeTutorialGuide();
  engine::Scene* makeLoadingScene();
  engine::Scene* makeMenuScene(int mode);

  BubbleGameScene* scene = nullptr;
  b2World* world = nullptr;
  int level = 0;
  engine::Widget* uiRoot = nullptr;  // the layout's root, in uiLayer
  engine::Widget* topPanel = nullptr;
  engine::ImageView* goalPic = nullptr;
  engine::DigitLabel* goalLabel = nullptr;
  engine::DigitLabel* scoreLabel = nullptr;
  engine::LoadingBar* progressBar = nullptr;
  engine::Widget* starSlots[3] = {};
  engine::Widget* skillPics[3] = {};
  engine::Widget* skillBadges[3] = {};
  engine::DigitLabel* skillNums[3] = {};
  engine::Widget* buyButtons[3] = {};
};
