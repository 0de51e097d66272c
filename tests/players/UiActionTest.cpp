// Named UI actions of a layout file play on its live tree, frame by frame.

#include <gtest/gtest.h>

#include "PlayersFixtures.h"
#include "engine/ui/UiActionPlayer.h"
#include "engine/ui/WidgetLayer.h"

using namespace engine;
using players::missed;

namespace {

const char* kDialog = "UI/Dialog.ExportJson";

class UiActionTest : public players::PlayersTest {
 protected:
  void SetUp() override {
    PlayersTest::SetUp();
    picture("UI/digits.png", 220, 30);
    layer = WidgetLayer::create();
    root = LayoutReader::instance().widgetFromFile(kDialog);
    layer->addWidget(root);
    scene->addChild(layer);
    panel = root->findWidget("dialog_panel");
  }
  UiActionPlayer& player = UiActionPlayer::instance();
  WidgetLayer* layer = nullptr;
  Widget* root = nullptr;
  Widget* panel = nullptr;
};

}  // namespace

TEST_F(UiActionTest, TheEndCallBackRunsOnceWhenTheActionReachesItsEnd) {
  int ended = 0;
  ASSERT_TRUE(player.playAction(kDialog, "Add", [&] { ++ended; }));
  EXPECT_FLOAT_EQ(panel->getScale(), 0.5f);  // the frame at time 0 applies at once
  EXPECT_EQ(panel->getOpacity(), 0);
  frames(14);  // 0.233 s of 0.25 s
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(player.isPlaying(kDialog, "Add"));
  frames(1);
  EXPECT_EQ(ended, 1);
  EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
  EXPECT_EQ(panel->getOpacity(), 255);
  frames(60);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(player.isPlaying(kDialog, "Add"));
}

TEST_F(UiActionTest, VisibilitySwitchesWhenItsFrameIsReached) {
  Widget* ok = root->findWidget("btn_ok");
  player.playAction(kDialog, "Add");
  EXPECT_FALSE(ok->isVisible());
  frames(5);  // 0.083 s
  EXPECT_FALSE(ok->isVisible());
  frames(1);  // 0.1 s
  EXPECT_TRUE(ok->isVisible());
}

TEST_F(UiActionTest, StoppingOrRestartingDropsTheEndCallBack) {
  int first = 0, second = 0;
  player.playAction(kDialog, "Remove", [&] { ++first; });
  frames(3);
  player.playAction(kDialog, "Remove", [&] { ++second; });  // restart from 0
  frames(29);                                               // 0.483 s of the restarted 0.5 s
  EXPECT_EQ(second, 0);
  frames(1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(panel->getPosition(), Vec2(110, -700));  // held after its last frame
  int stopped = 0;
  player.playAction(kDialog, "Remove", [&] { ++stopped; });
  player.stopAction(kDialog, "Remove");
  frames(60);
  EXPECT_EQ(stopped, 0);
}

TEST_F(UiActionTest, AnEndCallBackMayRemoveTheDialogItAnimates) {
  int ended = 0;
  player.playAction(kDialog, "Add", [&] {
    ++ended;
    layer->removeFromParent();
  });
  frames(20);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(UiActionTest, ALoopingActionRunsOnAndNeverEnds) {
  Widget* title = root->findWidget("title");
  int ended = 0;
  player.playAction(kDialog, "Blink", [&] { ++ended; });
  frames(30);  // 0.5 s: faded out
  EXPECT_EQ(title->getOpacity(), 0);
  frames(60);  // 1.5 s: the second lap's fade
  EXPECT_EQ(title->getOpacity(), 0);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(player.isPlaying(kDialog, "Blink"));
}

TEST_F(UiActionTest, UnknownActionsAndFilesAreReportedMisses) {
  EXPECT_FALSE(player.playAction(kDialog, "Shake"));
  EXPECT_FALSE(player.playAction("UI/Other.ExportJson", "Add"));
  EXPECT_TRUE(missed("ui action", "UI/Dialog.ExportJson/Shake"));
  EXPECT_TRUE(missed("ui action", "UI/Other.ExportJson/Add"));
}

TEST_F(UiActionTest, TheActionPlaysOnTheNewestLiveTreeOfTheFile) {
  layer->removeFromParent();  // the first tree goes
  frames(1);
  WidgetLayer* second = WidgetLayer::create();
  Widget* newer = LayoutReader::instance().widgetFromFile(kDialog);
  second->addWidget(newer);
  scene->addChild(second);
  ASSERT_TRUE(player.playAction(kDialog, "Add"));
  EXPECT_FLOAT_EQ(newer->findWidget("dialog_panel")->getScale(), 0.5f);
}

// The program may end with a screen still up and its action running: the statics then go in
// whatever order, and the widgets leaving them must not touch one that is gone.
TEST(UiActionExit, EndingTheProgramWithAScreenUpAndAnActionRunningIsClean) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        FileUtils::instance().setSearchPaths({players::fixtureDir()});
        Director::instance().reset();
        Scene* scene = Scene::create();
        Director::instance().runWithScene(scene);
        WidgetLayer* layer = WidgetLayer::create();
        layer->addWidget(LayoutReader::instance().widgetFromFile(kDialog));
        scene->addChild(layer);
        UiActionPlayer::instance().playAction(kDialog, "Blink");
        Director::instance().tick(1.f / 60.f);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}
