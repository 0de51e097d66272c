// The full-screen dialogs and the HUD on a phone of the design size, on a taller one
// (1080 x 2400 pixels, 720 x 1600 points) and on a wider one (800 x 1280 points): the 720 x 1280
// design stays centred on the visible area, so what the dialogs compute from the visible size
// lands on the widgets it aims at.

#include <cmath>
#include <ostream>
#include <string>

#include "Classes/GameBubbleLayer.h"
#include "Classes/GamePauseLayer.h"
#include "Classes/Giftbox.h"
#include "Classes/GlobalData.h"
#include "Classes/LeadUi.h"
#include "Classes/ResultGameLayer.h"
#include "DialogFixture.h"
#include "engine/anim/Armature.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace dialogtest {
namespace {

struct Screen {
  const char* name;
  engine::Size frame;
  bool wide;  // the 1280-point height fills a screen wider than 1.6 : 1 (side bars)
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

const Screen kScreens[] = {{"design_720x1280", {720, 1280}, false},
                           {"tall_1080x2400", {1080, 2400}, false},
                           {"wide_800x1280", {800, 1280}, true}};

constexpr float kTolerance = 0.01f;

// The child of `parent` with that name, or nullptr.
engine::Node* childNamed(engine::Node* parent, const std::string& name) {
  for (engine::Node* c : parent->getChildren())
    if (c->getName() == name) return c;
  return nullptr;
}

// Where a widget's anchor point is drawn.
engine::Vec2 worldOf(const engine::Node* n) {
  return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
}

class TallScreenTest : public DialogTest, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    if (GetParam().wide)
      useWideScreen();
    else
      useScreen(GetParam().frame);
    Giftbox::resetDraws();
  }
  static engine::Size visible() { return engine::Director::instance().getVisibleSize(); }
  static engine::Vec2 centre() { return {visible().width / 2.f, visible().height / 2.f}; }
  // The offset of a widget's anchor from the centre of the visible area.
  static engine::Vec2 fromCentre(const engine::Node* n) { return worldOf(n) - centre(); }

  ResultGameLayer* openResult(bool won, int stars) {
    startMatch();
    GlobalData* g = GlobalData::sharedGlobalData();
    g->setGameWin(won);
    g->setCurrentGainScoreandStar(900, stars);
    hud()->gotoWinlayer();
    return dynamic_cast<ResultGameLayer*>(dialog(ResultGameLayer::kTag));
  }
};

void expectAt(engine::Vec2 actual, engine::Vec2 want, const std::string& what) {
  EXPECT_NEAR(actual.x, want.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, want.y, kTolerance) << what;
}

TEST_P(TallScreenTest, TheResultPanelIsCentredAndEachStarBurstLandsOnItsStar) {
  ResultGameLayer* r = openResult(true, 3);
  ASSERT_NE(r, nullptr);
  expectAt(fromCentre(widgetIn(r, "win_panel")), {0.f, 0.f}, "win_panel");
  EXPECT_FALSE(lastAdShown);
  tickSeconds(2.f);  // every burst has started and the star row has stopped bouncing
  for (int i = 1; i <= 3; ++i) {
    engine::Node* burst = childNamed(r, ResultGameLayer::kStarBurstName + std::to_string(i));
    engine::Widget* star = widgetIn(r, "win_" + std::to_string(i) + "star_2");
    ASSERT_TRUE(burst && star) << "star " << i;
    const engine::Vec2 want = worldOf(star);
    const engine::Vec2 at = worldOf(burst);
    EXPECT_NEAR(at.y, want.y, kTolerance) << "star " << i;
    // The first burst comes while the panel still pops in: its x follows the panel's scale.
    const float slack = i == 1 ? 0.06f * std::fabs(want.x - centre().x) : kTolerance;
    EXPECT_NEAR(at.x, want.x, slack) << "star " << i;
  }
  // The whole panel is on screen.
  const engine::Vec2 title = worldOf(widgetIn(r, "win_title"));
  EXPECT_LT(title.y, visible().height);
  EXPECT_GT(worldOf(widgetIn(r, "btn_menu")).y, 0.f);
}

TEST_P(TallScreenTest, ThePauseAndLosePanelsAreCentred) {
  startMatch();
  hud()->keyBackClicked();
  ASSERT_NE(hud()->pauseDialog, nullptr);
  expectAt(fromCentre(widgetIn(hud()->pauseDialog, "paused_panel")), {0.f, 0.f}, "paused_panel");
  hud()->pauseDialog->removeFromParent(true);

  GlobalData::sharedGlobalData()->setGameWin(false);
  hud()->gotoWinlayer();
  engine::Node* lose = dialog(ResultGameLayer::kTag);
  ASSERT_NE(lose, nullptr);
  expectAt(fromCentre(widgetIn(lose, "lose_panel")), {0.f, 0.f}, "lose_panel");
}

// With a native advert the panel stays where the layout puts it, and the platform is told the
// bottom of the button row as a fraction of the screen height.
TEST_P(TallScreenTest, TheAdvertPlaceIsTheBottomOfTheButtonRow) {
  nativeAd = true;
  startMatch();
  hud()->keyBackClicked();
  ASSERT_NE(hud()->pauseDialog, nullptr);
  EXPECT_TRUE(lastAdShown);
  tickSeconds(1.f);  // the panel has popped in to its full size
  engine::Widget* menu = widgetIn(hud()->pauseDialog, "btn_menu");
  const float menuBottom = worldOf(widgetIn(hud()->pauseDialog, "Panel_btn_menu")).y -
                           menu->getContentSize().height / 2.f;
  EXPECT_NEAR(lastAdPosition * visible().height, menuBottom, 0.05f);
  hud()->pauseDialog->removeFromParent(true);

  GlobalData* g = GlobalData::sharedGlobalData();
  g->setGameWin(true);
  g->setCurrentGainScoreandStar(900, 1);
  hud()->gotoWinlayer();
  engine::Node* r = dialog(ResultGameLayer::kTag);
  ASSERT_NE(r, nullptr);
  tickSeconds(1.f);
  engine::Widget* next = widgetIn(r, "btn_next");
  const float bottom =
      worldOf(widgetIn(r, "Panel_btn_next")).y - next->getContentSize().height / 2.f;
  EXPECT_NEAR(lastAdPosition * visible().height, bottom, 0.05f);
}

TEST_P(TallScreenTest, TheGiftChestSitsInItsRowAndOpensWhereItIsDrawn) {
  startMenu();
  Giftbox* box = Giftbox::create();
  engine::Director::instance().getRunningScene()->addChild(box, Giftbox::kZOrder, Giftbox::kTag);
  ticks(1);
  engine::Widget* row = widgetIn(box, "play_panel");
  ASSERT_NE(row, nullptr);
  EXPECT_NEAR(box->getChestRow(), worldOf(row).y - 10.f, kTolerance);
  EXPECT_NEAR(box->getChestRow() - centre().y, 10.f, kTolerance);  // as at 720 x 1280
  tap({centre().x, box->getChestRow()});
  EXPECT_EQ(calls("giftAd"), 1);
  EXPECT_GT(GlobalData::sharedGlobalData()->getGiftBubbleNum(), 0);
}

TEST_P(TallScreenTest, TheGuidePanelIsCentredAroundItsFingerAndTakesTaps) {
  startMatch(1);
  auto* guide = dynamic_cast<LeadUi*>(dialog(GameBubbleLayer::kGuideTag));
  ASSERT_NE(guide, nullptr);
  engine::Widget* panel = widgetIn(guide, "guid_main_pannel");
  ASSERT_NE(panel, nullptr);
  expectAt(centreOf(panel) - centre(), {0.f, 0.f}, "guide panel");
  tickSeconds(1.f);
  tapWidget(widgetIn(guide, "guid_skip_pic"));
  tapWidget(widgetIn(guide, "guid_skip_pic"));
  ASSERT_NE(guide->getFinger(), nullptr);
  expectAt(worldOf(guide->getFinger()) - centre(), {0.f, 0.f}, "finger");
}

// The HUD on screens the 720-point width fills (on wider ones the HUD adds its side-bar offset).
using HudTopTest = TallScreenTest;

// The goal picture and its counter hang from the top edge as at 720 x 1280, and the flying
// goal items aim at the picture.
TEST_P(HudTopTest, TheGoalCounterKeepsItsPlaceBelowTheTopEdge) {
  startMatch();
  engine::Node* goalPic = widgetIn(hud(), "main_goal_pic");
  engine::Node* counter = widgetIn(hud(), "AtlasLabel_num");
  ASSERT_TRUE(goalPic && counter);
  const float top = visible().height;
  EXPECT_NEAR(top - worldOf(goalPic).y, 75.f - 12.f, kTolerance);
  EXPECT_NEAR(top - worldOf(counter).y, 75.f + 48.f, kTolerance);
  const engine::Vec2 target = hud()->getTargetPosition();
  expectAt(worldOf(goalPic), target, "goal picture");
}

std::string screenName(const ::testing::TestParamInfo<Screen>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Screens, TallScreenTest, ::testing::ValuesIn(kScreens), screenName);
INSTANTIATE_TEST_SUITE_P(Screens, HudTopTest, ::testing::Values(kScreens[0], kScreens[1]),
                         screenName);

}  // namespace
}  // namespace dialogtest
