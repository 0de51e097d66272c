// Every control of every screen, tapped as a finger taps it: a touch queued on the director at
// the centre of where the control is drawn, one frame down and one frame up. Each row checks
// what the control does, and that the touch went no further: no shot left the launcher, the
// aim line stayed off and a catch-all layer beneath the screen heard nothing. A second test
// opens each screen and fails for any control it shows that has no row, so a control that
// nobody reaches (or nobody tests) cannot hide.

#include <algorithm>
#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/Giftbox.h"
#include "Classes/GlobalData.h"
#include "Classes/LeadUi.h"
#include "Classes/LoadLevelLayer.h"
#include "Classes/OpJni.h"
#include "Classes/ResultGameLayer.h"
#include "Classes/ScrollLevelLayer.h"
#include "Classes/SeleclLevelSprite.h"
#include "Classes/SoundControl.h"
#include "Classes/UserData.h"
#include "Classes/Welcome.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/getFreeCoinLayer.h"
#include "Classes/majorScene.h"
#include "Classes/shootLineContainer.h"
#include "Classes/videoFreeCoinsLayer.h"
#include "DialogFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/platform/NativeRegistry.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLayer.h"
#include "support/TestSupport.h"

namespace dialogtest {
namespace {

// The values index the name array in screenName(), so both lists must keep the same order. A new
// screen needs its name there, a case in ControlMatrix::open() and an entry in the EveryScreen
// list at the end.
enum class Screen {
  Welcome,
  Map,
  Loading,
  Hud,           // a match ready to shoot, boosters held
  HudNoBoosters, // the same with every booster count at 0: the buy buttons show
  Pause,
  ResultWon,
  ResultLost,
  ContinueOffer,
  Purchase,
  GuideFirstPage,
  GuideSecondPage,
  GuideLastPage,
  RatingPrompt,
  GiftBox,
  FreeCoinsOffer,
  CoinReward,
};

// Pause has the value 5 and so reads the sixth name. The text goes into the test names as well as
// the failure messages, so two screens must not share one.
const char* screenName(Screen s) {
  static const char* const names[] = {
      "Welcome",    "Map",          "Loading",         "Hud",           "HudNoBoosters",
      "Pause",      "ResultWon",    "ResultLost",      "ContinueOffer", "Purchase",
      "GuideFirstPage", "GuideSecondPage", "GuideLastPage", "RatingPrompt", "GiftBox",
      "FreeCoinsOffer", "CoinReward"};
  return names[static_cast<int>(s)];
}

/// Catches the touches that nothing above it takes: registered last at the lowest precedence.
class CatchAll : public engine::Layer {
 public:
  // The new layer is autoreleased, so whoever wants it past the frame must hold it. open() does
  // this twice over, through the catchAll pointer and by adding the layer to the scene.
  static CatchAll* create() {
    auto* c = new CatchAll();
    c->autorelease();
    c->registerTargetedTouches(INT_MAX, true);
    return c;
  }
  // Counts the start of a touch, once for each one that gets this far. play() expects the count to
  // be 0 after its tap.
  bool onTouchBegan(engine::Touch*) override {
    ++touches;
    return true;
  }
  int touches = 0;
};

// Declared ahead because ControlRow stores a pointer to a member of ControlMatrix, and the class
// itself comes later.
class ControlMatrix;
using Effect = void (ControlMatrix::*)();

// One test case: which screen to open, what to tap there and which member function of the fixture
// judges the result.
struct ControlRow {
  Screen screen;
  /// The widget's name, or "#TAG" for a menu item.
  const char* control;
  /// What the tap must do, checked after it (and after `settle` seconds).
  Effect effect;
  // Seconds of frames run between the release and the check. With 0 the effect is checked right
  // after the frame that handles the release; 0.5 adds 30 frames.
  float settle;
};

// GoogleTest finds this by overload and uses it to print the parameter of a failing row. Without
// it the row would be printed as raw bytes.
void PrintTo(const ControlRow& row, std::ostream* out) {
  *out << screenName(row.screen) << " " << row.control;
}

/// How a control is named in the table: its widget name, "#TAG" for a menu item; every level
/// button of the map is one control, "#level".
std::string controlId(const engine::Node* n) {
  // Widgets are known by name, so this comes before the tag is looked at.
  if (auto* w = dynamic_cast<const engine::Widget*>(n)) return w->getName();
  const int tag = n->getTag();
  // Both ends are excluded: tags from kItemTagBase + 1 to kItemTagBase + 999 are level buttons.
  if (tag > SeleclLevelSprite::kItemTagBase && tag < SeleclLevelSprite::kItemTagBase + 1000)
    return "#level";
  return "#" + std::to_string(tag);
}

/// What a finger could tap on the screen below `root`: visible, touchable and enabled widgets,
/// and visible, enabled items of enabled menus. A touchable panel is a dialog's backdrop, which
/// only keeps touches from what lies beneath: not a control.
void collectControls(engine::Node* root, std::vector<engine::Node*>& out) {
  // A hidden node ends the walk here, so a visible button under a hidden parent is not collected.
  if (!root->isVisible()) return;
  if (auto* w = dynamic_cast<engine::Widget*>(root)) {
    // Only the panel itself is left out. The walk goes on into its children below, so the buttons
    // of a dialog are still found.
    if (w->isTouchEnabled() && w->isEnabled() && !dynamic_cast<engine::Panel*>(w))
      out.push_back(w);
  }
  if (auto* item = dynamic_cast<engine::MenuItem*>(root)) {
    // An item counts only if its menu is enabled too. An item whose parent is not a menu is judged
    // by its own state alone.
    auto* menu = dynamic_cast<engine::Menu*>(item->getParent());
    if (item->isEnabled() && (!menu || menu->isEnabled())) out.push_back(item);
  }
  // Parents are added before their children and siblings in the order getChildren() gives, which
  // decides what findControl() picks when ids repeat.
  for (engine::Node* c : root->getChildren()) collectControls(c, out);
}

// Returns the first match in the order of the walk, so "#level" means the first enabled level
// button. A control that exists but is hidden or disabled gives nullptr, just like one that is
// missing.
engine::Node* findControl(engine::Node* root, const std::string& id) {
  std::vector<engine::Node*> all;
  collectControls(root, all);
  for (engine::Node* n : all)
    if (controlId(n) == id) return n;
  return nullptr;
}

// Asked anew at each use, because a tap may have replaced the scene since the last call.
engine::Scene* running() { return engine::Director::instance().getRunningScene(); }

// The fixture behind both tests. open() brings a screen up, play() notes the state, taps and then
// calls one of the effect functions, which compare the game with what was noted. Those that read a
// "Was" or "Were" field therefore make sense only when called from play().
class ControlMatrix : public DialogTest {
 public:
  void SetUp() override {
    DialogTest::SetUp();
    // The draws are reset through the class and not through one box, so this has to happen before
    // each test and not when a box is created.
    Giftbox::resetDraws();
    engine::NativeRegistry& jni = engine::NativeRegistry::instance();
    for (const char* name : {"callShare", "clickIcon", "callOnBackPressed", "showNativeAdByUp"}) {
      // The handler only counts the call under its method name, and calls() reads the count. It
      // captures this fixture, and GoogleTest makes a new fixture for each test, so SetUp has to
      // register it every time.
      jni.registerStaticMethod(OpJni::kActivityClass, name, "()V",
                               [this, n = std::string(name)](const engine::NativeArgs&) {
                                 ++activityCalls[n];
                                 return engine::NativeValue();
                               });
    }
    // The promotion icon shows only with the developer's switch on.
    jni.registerStaticMethod(OpJni::kActivityClass, "hasDevAdSwitch", "()Z",
                             [](const engine::NativeArgs&) { return engine::NativeValue(true); });
  }

  void TearDown() override {
    // The test lets go of its layer first, so that nothing here still holds a node when the base
    // class tears down.
    catchAll.reset();
    DialogTest::TearDown();
  }

  /// Brings the screen up as play reaches it and lets its entry end; returns its root.
  engine::Node* open(Screen s);

  /// Taps the control at the centre of where it is drawn and checks what the row says.
  void play(const ControlRow& row);

  // ---- effects ------------------------------------------------------------------------
  void mapOpens() {
    EXPECT_NE(engine::findVisibleByTag(running(), ScrollLevelLayer::kTag), nullptr);
  }
  void marketOpens() { EXPECT_EQ(calls("callToMarket"), 1); }
  void shareOpens() { EXPECT_EQ(calls("callShare"), 1); }
  void iconOpens() { EXPECT_EQ(calls("clickIcon"), 1); }
  // Compared with the value noted before the tap, so the row holds whether the setting started on
  // or off.
  void musicSwitches() { EXPECT_NE(SoundControl::sharedSoundControl()->GetIsMusicOn(), musicWas); }
  void soundSwitches() { EXPECT_NE(SoundControl::sharedSoundControl()->GetIsSoundOn(), soundWas); }
  // Checks both halves of the change: the welcome screen is there and the level map is gone from
  // the same majorScene.
  void welcomeReturns() {
    majorScene* m = dynamic_cast<majorScene*>(running()->getChildByTag(majorScene::kTag));
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->getWelcome(), nullptr);
    EXPECT_EQ(m->getChildByTag(ScrollLevelLayer::kTag), nullptr);
  }
  void freeCoinsOfferOpens() {
    EXPECT_NE(engine::findVisibleByTag(running(), videoFreeCoinsLayer::kTag), nullptr);
  }
  // Expects exactly one call, so a tap that starts the video twice fails as well. The map, the
  // continue offer and the free-coins offer share this check.
  void videoStarts() { EXPECT_EQ(calls("playVideo"), 1); }
  // Looks by type among the direct children of whatever scene is running now, since the tap may
  // have changed the scene.
  void loadingScreenComes() {
    bool loading = false;
    for (engine::Node* c : running()->getChildren())
      loading |= dynamic_cast<LoadLevelLayer*>(c) != nullptr;
    EXPECT_TRUE(loading);
  }
  void pauseOpens() {
    EXPECT_NE(hud()->pauseDialog, nullptr);
    // The shot count must equal the one noted before the tap: opening the pause dialog costs no
    // bubble.
    EXPECT_EQ(hud()->getLaveBubbleNum(), shotsWere);
  }
  // The slot runs from 0 to 2 and stands for the booster's place on the HUD. The skillIndex fields
  // turn it into the booster's own index, which the purchase must have been opened for.
  void purchaseOpensFor(int slot) {
    EXPECT_NE(hud()->buyDialog, nullptr);
    const int index[3] = {hud()->skillIndex1, hud()->skillIndex2, hud()->skillIndex3};
    EXPECT_EQ(GlobalData::sharedGlobalData()->getBuySkillType(), index[slot]);
  }
  void purchaseOpensForBomb() { purchaseOpensFor(0); }
  void purchaseOpensForFireball() { purchaseOpensFor(1); }
  void purchaseOpensForRainbow() { purchaseOpensFor(2); }
  // Arming has to show in three places: the flag of the slot, its count and the bubble in the
  // launcher. The three arrays below share one slot order, with 0 the bomb, 1 the fireball and 2
  // the rainbow. A slot that held 3 before the tap must hold 2 now.
  void armed(int slot) {
    const bool flags[3] = {hud()->skillArmed1, hud()->skillArmed2, hud()->skillArmed3};
    const int counts[3] = {hud()->skillCount1, hud()->skillCount2, hud()->skillCount3};
    EXPECT_TRUE(flags[slot]);
    EXPECT_EQ(counts[slot], countsWere[slot] - 1) << "arming is paid at once";
    GameBubble* shot = field()->shotBubble;
    // Has to stop the function here, as the next line reads the bubble.
    ASSERT_NE(shot, nullptr);
    const bool kinds[3] = {shot->getIsZhaDan(), shot->getIsHuoQiu(), shot->getIsCaiQiu()};
    EXPECT_TRUE(kinds[slot]) << "the ready bubble takes the booster's kind";
  }
  void bombArmed() { armed(0); }
  void fireballArmed() { armed(1); }
  void rainbowArmed() { armed(2); }
  void resumes() {
    // The count must be exactly 1: a tap that posts the message twice would fail too.
    EXPECT_EQ(posted("pause_continue_msg"), 1);
    EXPECT_EQ(hud()->pauseDialog, nullptr);
  }
  void pauseToMenu() { EXPECT_EQ(posted("pause_menu_msg"), 1); }
  void pauseToReplay() { EXPECT_EQ(posted("pause_replay_msg"), 1); }
  void effectsSwitch() { EXPECT_NE(SoundControl::sharedSoundControl()->GetIsSoundOn(), soundWas); }
  void musicSwitchesInPause() {
    EXPECT_NE(SoundControl::sharedSoundControl()->GetIsMusicOn(), musicWas);
  }
  void resultToMenu() { EXPECT_EQ(posted("result_menu_msg"), 1); }
  void resultToReplay() { EXPECT_EQ(posted("result_replay_msg"), 1); }
  void resultToNext() { EXPECT_EQ(posted("result_next_msg"), 1); }
  // Closing the offer must lead on to the result. Used by the continue offer and the rating
  // prompt, which both sit under kOfferDialogTag.
  void resultComes() {
    EXPECT_EQ(dialog(GameBubbleLayer::kOfferDialogTag), nullptr);
    EXPECT_NE(engine::findVisibleByTag(running(), ResultGameLayer::kTag), nullptr);
  }
  void purchaseCloses() {
    EXPECT_EQ(posted("buy_close_msg"), 1);
    EXPECT_EQ(hud()->buyDialog, nullptr);
  }
  // Compares the booster count with the pack size directly, which works because open() sets that
  // count to 0 for the purchase screen: after the pack of 3 it must be 3. The price is not fixed
  // here, only that the gold went down from what play() noted.
  void packBought(int size) {
    EXPECT_EQ(posted("buy_xn_nnn_msg"), 1);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetXXSkillNum(hud()->skillIndex1), size);
    EXPECT_LT(GlobalData::sharedGlobalData()->GetUserGold(), coinsWere);
  }
  void oneBought() { packBought(1); }
  void threeBought() { packBought(3); }
  void nineBought() { packBought(9); }
  // Gives nullptr both when no node has the tag and when the node is not a LeadUi. Looked up on
  // each call, so guideCloses() sees the guide disappear.
  LeadUi* guide() { return dynamic_cast<LeadUi*>(dialog(GameBubbleLayer::kGuideTag)); }
  void guideTurnsToPage2() {
    ASSERT_NE(guide(), nullptr);
    // Page indexes start at 0, so the second page is index 1.
    EXPECT_EQ(guide()->getPageIndex(), 1);
  }
  // The tap on the second page does not close the guide but brings up its finger.
  void guideShowsTheFinger() {
    ASSERT_NE(guide(), nullptr);
    EXPECT_NE(guide()->getFinger(), nullptr);
  }
  void guideCloses() {
    EXPECT_EQ(guide(), nullptr);
    // The guide must also be recorded as finished, not just taken off the screen.
    EXPECT_TRUE(UserData::sharedUserData()->getIsYingdaoEnd());
  }
  void rated() { EXPECT_EQ(calls("callToMarket"), 1); }
  // Searches the direct children of the scene, because open() adds the box there and not to the
  // menu. The box must be gone, not merely hidden.
  void giftBoxCloses() { EXPECT_EQ(running()->getChildByTag(Giftbox::kTag), nullptr); }
  void freeCoinsOfferCloses() {
    EXPECT_EQ(posted("free_coins_close_msg"), 1);
    EXPECT_EQ(engine::findVisibleByTag(running(), videoFreeCoinsLayer::kTag), nullptr);
  }

 protected:
  void startMenuScene(int mode);
  void startGuide(int level, int pagesTurned);
  /// A match level without a guide, on a field where a plain shot can pop (level 4).
  void startPlainMatch() { startMatch(4); }

  /// Held: a row that replaces the scene takes the catch-all away with the old one.
  engine::RefPtr<CatchAll> catchAll;
  // This and the fields below are the state before the tap. play() fills them after open() has
  // done its setup, so changes made by the setup are not taken for effects of the tap.
  int shotsWere = 0;
  int countsWere[3] = {0, 0, 0};
  int coinsWere = 0;
  bool musicWas = false, soundWas = false;
};

void ControlMatrix::startMenuScene(int mode) {
  engine::Director::instance().runWithScene(majorScene::scene(mode));
  // Loaded means that the data is in and the loading node has been removed; either one alone is
  // too early to tap.
  auto loaded = [] {
    auto* m = dynamic_cast<majorScene*>(running()->getChildByTag(majorScene::kTag));
    return m && m->isLoaded() && !m->getChildByTag(majorScene::kLoadingTag);
  };
  // Runs frames only until the menu is ready and gives up after 300, which is 5 seconds at 60
  // frames a second.
  for (int i = 0; i < 300 && !loaded(); ++i) ticks(1);
  ASSERT_TRUE(loaded());
}

// With pagesTurned 0 the guide stays on the page it opens with; each further one taps the skip
// button once.
void ControlMatrix::startGuide(int level, int pagesTurned) {
  startMatch(level);
  ASSERT_NE(guide(), nullptr);
  tickSeconds(1.f);
  // The button is looked up again for each page, so no pointer is kept across a page turn. If it
  // is missing, tapWidget() fails the test.
  for (int i = 0; i < pagesTurned; ++i) tapWidget(widgetIn(guide(), "guid_skip_pic"));
}

// Each case leaves the top node of its screen in root, and the shared end of the function lets the
// entry finish and puts the catch-all beneath. The caller must check for nullptr, which means that
// the screen did not appear.
engine::Node* ControlMatrix::open(Screen s) {
  GlobalData* g = GlobalData::sharedGlobalData();
  majorScene* menu = nullptr;
  engine::Node* root = nullptr;
  switch (s) {
    case Screen::Welcome:
    case Screen::Map:
      // Set before the scene is built, so that the answer is already in place when the map decides
      // what to show.
      setVideoReady(true);  // the map's free-coins button shows
      startMenuScene(s == Screen::Welcome ? majorScene::kModeWelcome : majorScene::kModeLevelMap);
      menu = dynamic_cast<majorScene*>(running()->getChildByTag(majorScene::kTag));
      // The cast gives both branches the same type; without it the compiler finds no common type
      // for the conditional.
      root = s == Screen::Welcome ? static_cast<engine::Node*>(menu->getWelcome())
                                  : menu->getChildByTag(ScrollLevelLayer::kTag);
      break;
    // No row names this screen, so ScreenControlsTest passes here only while the screen shows no
    // control. The same goes for CoinReward.
    case Screen::Loading:
      engine::Director::instance().runWithScene(LoadLevelLayer::scene());
      ticks(2);
      root = running();
      break;
    case Screen::Hud:
    case Screen::HudNoBoosters:
      startPlainMatch();
      if (s == Screen::HudNoBoosters) {
        // The counts can only be cleared once the match is up, since the indexes come from its
        // HUD. The extra frame lets the HUD react to the zeros.
        g->SetXXSkillNum(hud()->skillIndex1, 0);
        g->SetXXSkillNum(hud()->skillIndex2, 0);
        g->SetXXSkillNum(hud()->skillIndex3, 0);
        ticks(1);
      }
      root = hud()->uiLayer;
      break;
    case Screen::Pause:
      startPlainMatch();
      // The key is only queued here; the dialog exists after the next frame has handled it.
      engine::Director::instance().queueBackKey();
      ticks(1);
      root = hud()->pauseDialog;
      break;
    case Screen::ResultWon:
    case Screen::ResultLost:
      startPlainMatch();
      // The outcome, score and stars have to be set before gotoWinlayer(), which brings up the
      // result. A win gets 5000 points and 2 stars, a loss 100 points and none.
      g->setGameWin(s == Screen::ResultWon);
      g->setCurrentGainScoreandStar(s == Screen::ResultWon ? 5000 : 100,
                                    s == Screen::ResultWon ? 2 : 0);
      hud()->gotoWinlayer();
      root = dialog(ResultGameLayer::kTag);
      break;
    case Screen::ContinueOffer:
      setVideoReady(true);
      // This screen and the rating prompt come from the same call and sit under the same tag. Here
      // a video is ready and the rating is marked as done, which leaves the continue offer.
      engine::SettingsStore::instance().setBoolForKey(UserData::kHaveRate, true);  // no prompt
      startPlainMatch();
      // The offer belongs to a match that has run out of bubbles.
      hud()->ball_number = 0;
      hud()->setAddBubblePannelVisible(true);
      root = dialog(GameBubbleLayer::kOfferDialogTag);
      break;
    case Screen::Purchase:
      startPlainMatch();
      g->SetUserGold(5000);  // every pack affordable
      // Starting from 0 lets packBought() compare the count with the pack size. It must be the
      // same index that addBuyUi() is opened with.
      g->SetXXSkillNum(hud()->skillIndex1, 0);
      hud()->addBuyUi(hud()->skillIndex1);
      root = hud()->buyDialog;
      break;
    case Screen::GuideFirstPage:
      startGuide(1, 0);
      root = guide();
      break;
    case Screen::GuideSecondPage:
      startGuide(1, 1);
      root = guide();
      break;
    case Screen::GuideLastPage:
      // The guide of level 3 needs no page turned: the page it opens with is already the last, so
      // one tap closes it.
      startGuide(3, 0);
      root = guide();
      break;
    case Screen::RatingPrompt:
      // The counterpart of ContinueOffer: no video is ready and the rating is not marked as done,
      // so the same call brings the rating prompt.
      setVideoReady(false);
      startPlainMatch();
      hud()->ball_number = 0;
      g->setGameWin(false);
      hud()->setAddBubblePannelVisible(true);
      root = dialog(GameBubbleLayer::kOfferDialogTag);
      break;
    case Screen::GiftBox:
      startMenuScene(majorScene::kModeLevelMap);
      root = Giftbox::create();
      // Added to the scene under its tag, which is where giftBoxCloses() looks for it.
      running()->addChild(root, Giftbox::kZOrder, Giftbox::kTag);
      break;
    case Screen::FreeCoinsOffer:
      setVideoReady(true);
      startMenuScene(majorScene::kModeLevelMap);
      menu = dynamic_cast<majorScene*>(running()->getChildByTag(majorScene::kTag));
      root = videoFreeCoinsLayer::create();
      menu->addChild(root, videoFreeCoinsLayer::kZOrder);
      break;
    case Screen::CoinReward:
      startMenuScene(majorScene::kModeLevelMap);
      // Calls the reward entry point directly with 50 coins, so no video has to be played. The
      // layer appears in the scene one frame later and is found by type.
      OpJni::coinsReward(50);
      ticks(1);
      for (engine::Node* c : running()->getChildren())
        if (dynamic_cast<getFreeCoinLayer*>(c)) root = c;
      break;
  }
  // Leaves before the catch-all is made, so after a nullptr the catchAll pointer is empty.
  if (root == nullptr) return nullptr;
  tickSeconds(1.2f);  // every entry animation is over; buttons are live
  // Beneath everything the screen shows, even the match scene layer.
  catchAll = CatchAll::create();
  running()->addChild(catchAll.get(), INT_MIN);
  return root;
}

// The order matters: open the screen, find the control, note the state, then touch. Noting it
// earlier would mix in the setup, and noting it later would miss the change.
void ControlMatrix::play(const ControlRow& row) {
  engine::Node* root = open(row.screen);
  ASSERT_NE(root, nullptr) << "the screen did not come up";
  engine::Node* control = findControl(root, row.control);
  ASSERT_NE(control, nullptr) << "no tappable control " << row.control << " on the screen";
  // Worked out once and used for both halves of the touch, so the release lands where the touch
  // began even if the control moves in between.
  const engine::Vec2 at = centreOf(control);
  if (auto* w = dynamic_cast<engine::Widget*>(control)) {
    // Climbs to the nearest widget layer and asks it who would take a touch at this point. This
    // names the widget on top if another one covers the control. Menu items do not go through this
    // check.
    for (engine::Node* n = w->getParent(); n; n = n->getParent()) {
      if (auto* layer = dynamic_cast<engine::WidgetLayer*>(n)) {
        engine::Widget* top = layer->widgetForTouchAt(at);
        EXPECT_EQ(top, w) << "drawn over by " << (top ? top->getName() : std::string("nothing"));
        break;
      }
    }
  }

  GlobalData* g = GlobalData::sharedGlobalData();
  // On the menu screens there is no HUD, so f and shotBefore stay null and the checks on the aim
  // and the shot are skipped.
  atlasMapLayer* f = hud() ? field() : nullptr;
  // Held: a row that replaces the scene (replay, menu) takes the match away with it.
  engine::RefPtr<GameBubble> shotBefore = f ? f->shotBubble : nullptr;
  shotsWere = hud() ? hud()->getLaveBubbleNum() : 0;
  if (hud()) {
    countsWere[0] = hud()->skillCount1;
    countsWere[1] = hud()->skillCount2;
    countsWere[2] = hud()->skillCount3;
  }
  // Read after open(), so for the purchase screen the gold compared against is the 5000 set there.
  coinsWere = g->GetUserGold();
  musicWas = SoundControl::sharedSoundControl()->GetIsMusicOn();
  soundWas = SoundControl::sharedSoundControl()->GetIsSoundOn();

  engine::Director::instance().queueTouchBegan(0, at);
  ticks(1);
  // The touch may already have replaced the match. The aim line is read only while the field is
  // still the one seen before the tap.
  if (f && field() == f) {
    EXPECT_FALSE(f->getShootLine()->getDrawing()) << "the touch started an aim";
  }
  // Sent after a frame of its own has handled the start, so the control sees a press and a release
  // as two separate steps.
  engine::Director::instance().queueTouchEnded(0, at);
  ticks(1);
  if (row.settle > 0.f) tickSeconds(row.settle);

  // Checked after the settle time, so a touch that arrives late beneath the screen is counted too.
  EXPECT_EQ(catchAll->touches, 0) << "the touch reached what lies beneath the screen";
  // Looks at the bubble that was ready before the tap, not at the one in the launcher now, since a
  // shot would have moved the next one up.
  if (shotBefore) {
    EXPECT_FALSE(shotBefore->getIsShootBubble()) << "the touch fired a shot";
  }
  (this->*row.effect)();
}

// Each screen and control pair may appear only once, because rowName() builds the test name from
// it and GoogleTest demands unique names. The widget names do not say which setting they change:
// CheckBox_music and Slider_music are checked against the sound flag, CheckBox_sound and
// Slider_sound against the music flag.
const ControlRow kRows[] = {
    {Screen::Welcome, "btn_play", &ControlMatrix::mapOpens, 1.f},
    {Screen::Welcome, "btn_like", &ControlMatrix::marketOpens, 0.5f},
    {Screen::Welcome, "btn_share", &ControlMatrix::shareOpens, 0.5f},
    {Screen::Welcome, "welcome_icon1", &ControlMatrix::iconOpens, 0.5f},
    {Screen::Welcome, "CheckBox_music", &ControlMatrix::soundSwitches, 0.5f},
    {Screen::Welcome, "CheckBox_sound", &ControlMatrix::musicSwitches, 0.5f},
    {Screen::Map, "btn_back", &ControlMatrix::welcomeReturns, 0.5f},
    {Screen::Map, "btn_coins", &ControlMatrix::freeCoinsOfferOpens, 0.5f},
    {Screen::Map, "btn_FreeCoins", &ControlMatrix::videoStarts, 0.5f},
    {Screen::Map, "#level", &ControlMatrix::loadingScreenComes, 0.f},
    {Screen::Hud, "main_pause_bt", &ControlMatrix::pauseOpens, 0.f},
    {Screen::Hud, "main_skill1_pic", &ControlMatrix::bombArmed, 0.f},
    {Screen::Hud, "main_skill2_pic", &ControlMatrix::fireballArmed, 0.f},
    {Screen::Hud, "main_skill3_pic", &ControlMatrix::rainbowArmed, 0.f},
    {Screen::HudNoBoosters, "main_skill1_pic", &ControlMatrix::purchaseOpensForBomb, 0.f},
    {Screen::HudNoBoosters, "main_skill2_pic", &ControlMatrix::purchaseOpensForFireball, 0.f},
    {Screen::HudNoBoosters, "main_skill3_pic", &ControlMatrix::purchaseOpensForRainbow, 0.f},
    {Screen::HudNoBoosters, "main_skill1_bt", &ControlMatrix::purchaseOpensForBomb, 0.f},
    {Screen::HudNoBoosters, "main_skill2_bt", &ControlMatrix::purchaseOpensForFireball, 0.f},
    {Screen::HudNoBoosters, "main_skill3_bt", &ControlMatrix::purchaseOpensForRainbow, 0.f},
    {Screen::Pause, "btn_resume", &ControlMatrix::resumes, 1.f},
    {Screen::Pause, "btn_menu", &ControlMatrix::pauseToMenu, 0.f},
    {Screen::Pause, "btn_restart", &ControlMatrix::pauseToReplay, 0.f},
    {Screen::Pause, "Slider_music", &ControlMatrix::effectsSwitch, 0.f},
    {Screen::Pause, "Slider_sound", &ControlMatrix::musicSwitchesInPause, 0.f},
    {Screen::ResultWon, "btn_menu", &ControlMatrix::resultToMenu, 1.f},
    {Screen::ResultWon, "btn_next", &ControlMatrix::resultToNext, 1.f},
    {Screen::ResultLost, "btn_menu", &ControlMatrix::resultToMenu, 1.f},
    {Screen::ResultLost, "btn_restart", &ControlMatrix::resultToReplay, 1.f},
    {Screen::ContinueOffer, "btn_free", &ControlMatrix::videoStarts, 0.f},
    {Screen::ContinueOffer, "btn_close", &ControlMatrix::resultComes, 0.5f},
    {Screen::Purchase, "item_btn_close", &ControlMatrix::purchaseCloses, 1.f},
    {Screen::Purchase, "btn_buy_1", &ControlMatrix::oneBought, 1.f},
    {Screen::Purchase, "btn_buy_3", &ControlMatrix::threeBought, 1.f},
    {Screen::Purchase, "btn_buy_9", &ControlMatrix::nineBought, 1.f},
    {Screen::GuideFirstPage, "guid_skip_pic", &ControlMatrix::guideTurnsToPage2, 0.f},
    {Screen::GuideSecondPage, "guid_skip_pic", &ControlMatrix::guideShowsTheFinger, 0.f},
    {Screen::GuideLastPage, "guid_skip_pic", &ControlMatrix::guideCloses, 1.5f},
    {Screen::RatingPrompt, "btn_rate", &ControlMatrix::rated, 1.1f},
    {Screen::RatingPrompt, "btn_close", &ControlMatrix::resultComes, 1.1f},
    {Screen::GiftBox, "btn_close", &ControlMatrix::giftBoxCloses, 1.f},
    {Screen::GiftBox, "btn_ADplay", &ControlMatrix::loadingScreenComes, 0.f},
    {Screen::FreeCoinsOffer, "btn_close", &ControlMatrix::freeCoinsOfferCloses, 1.5f},
    {Screen::FreeCoinsOffer, "btn_free", &ControlMatrix::videoStarts, 0.2f},
};

class ControlRowTest : public ControlMatrix, public ::testing::WithParamInterface<ControlRow> {};

TEST_P(ControlRowTest, ATapAtTheControlDoesWhatItShowsAndNothingBeneathHearsIt) {
  play(GetParam());
}

// GoogleTest allows only letters, digits and underscores in these names, and an id such as
// "#level" has another character, so the text goes through testName() first.
std::string rowName(const ::testing::TestParamInfo<ControlRow>& info) {
  return testsupport::testName(std::string(screenName(info.param.screen)) + "_" + info.param.control);
}

INSTANTIATE_TEST_SUITE_P(EveryControl, ControlRowTest, ::testing::ValuesIn(kRows), rowName);

/// The match without boosters is the match: what both show is listed once.
bool sameScreen(Screen row, Screen shown) {
  // Works one way only. A row for Hud, such as main_pause_bt, also covers HudNoBoosters, but
  // main_skill1_bt is listed for HudNoBoosters and would count as missing if the plain Hud showed
  // it.
  return row == shown || (shown == Screen::HudNoBoosters && row == Screen::Hud);
}

class ScreenControlsTest : public ControlMatrix, public ::testing::WithParamInterface<Screen> {};

// Works from the screen to the table, where ControlRowTest works from the table to the screen.
// Nothing is tapped; the ids of the controls on show are only looked up in kRows.
TEST_P(ScreenControlsTest, EveryControlTheScreenShowsHasARow) {
  engine::Node* root = open(GetParam());
  ASSERT_NE(root, nullptr) << "the screen did not come up";
  std::vector<engine::Node*> shown;
  collectControls(root, shown);
  std::vector<std::string> missing;
  for (engine::Node* n : shown) {
    const std::string id = controlId(n);
    bool listed = std::any_of(std::begin(kRows), std::end(kRows), [&](const ControlRow& r) {
      return sameScreen(r.screen, GetParam()) && id == r.control;
    });
    // Each id is reported once: a map full of level buttons without a row would give a single
    // "#level".
    if (!listed && std::find(missing.begin(), missing.end(), id) == missing.end())
      missing.push_back(id);
  }
  // Compared with an empty list instead of asking whether it is empty, so that a failure prints
  // the ids that lack a row.
  EXPECT_EQ(missing, std::vector<std::string>{}) << "controls shown without a row";
}

// The screens are listed by hand, so a new value of Screen is not checked until it is added here.
INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenControlsTest,
                         ::testing::Values(Screen::Welcome, Screen::Map, Screen::Loading,
                                           Screen::Hud, Screen::HudNoBoosters, Screen::Pause,
                                           Screen::ResultWon, Screen::ResultLost,
                                           Screen::ContinueOffer, Screen::Purchase,
                                           Screen::GuideFirstPage, Screen::GuideSecondPage,
                                           Screen::GuideLastPage, Screen::RatingPrompt,
                                           Screen::GiftBox, Screen::FreeCoinsOffer,
                                           Screen::CoinReward),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           // The screen names are plain letters, so they can serve as test names
                           // unchanged.
                           return std::string(screenName(info.param));
                         });

}  // namespace
}  // namespace dialogtest
