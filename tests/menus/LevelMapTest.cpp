// The level map: rows with locks, stars and best scores, the coin label, where the list opens,
// starting a level (or the gift box first), and taps against drags on the rows.

#include <gtest/gtest.h>

#include <string>

#include "Classes/GlobalData.h"
#include "Classes/LoadLevelLayer.h"
#include "Classes/MenuDialogs.h"
#include "Classes/MenuEx.h"
#include "Classes/ScrollLevelLayer.h"
#include "Classes/SeleclLevelSprite.h"
#include "Classes/UiConfig.h"
#include "Classes/UserData.h"
#include "Classes/majorScene.h"
#include "MenuStage.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Menu.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/TableView.h"
#include "engine/ui/WidgetLayer.h"

namespace {

// Opens the menu scene in its level-map mode, drives it with simulated touches and checks the
// rows, the dialogs and the scene that runs next. State such as the unlocked level is put in the
// shared singletons before the map is built; a change made while it is open is shown after a call
// to shuaxinLayer. The helpers look up live rows and turn a button's image into text that can be
// compared. Tests that loop over cases reset the director each time, so that each case gets a new
// map.
class LevelMapTest : public MenuStage {
 protected:
  // The unlocked level is stored before the menu starts, since the rows and the opening position
  // depend on it. A failed assertion here leaves only this helper, not the test that called it.
  void openMap(int unlocked) {
    UserData::sharedUserData()->SetUnlockLevel(unlocked, true);
    startMenu(1);
    ASSERT_NE(levelMap(), nullptr);
  }
  /// The live row of a level, or nullptr when it is not in view.
  SeleclLevelSprite* row(int level) {
    // Levels count from 1 and cells from 0, so level 4 is cell 3.
    engine::TableViewCell* cell = levelMap()->getTableView()->cellAtIndex(level - 1);
    if (!cell) return nullptr;
    for (engine::Node* child : cell->getChildren()) {
      if (auto* r = dynamic_cast<SeleclLevelSprite*>(child)) return r;
    }
    return nullptr;
  }
  /// Pictures and texts drawn on one image of a button, in order.
  static std::string describe(const engine::Node* image) {
    std::string out;
    for (const engine::Node* child : image->getChildren()) {
      char place[64];
      // The "@" also ends the label's text, so a search for "text 3@" matches a label reading 3
      // but not one reading 34. Positions are rounded to one decimal, which hides tiny float
      // differences.
      std::snprintf(place, sizeof place, "@%.1f,%.1f", child->getPositionX(), child->getPositionY());
      if (auto* label = dynamic_cast<const engine::LabelAtlas*>(child)) {
        out += "text " + label->getString() + place + "\n";
      } else if (auto* s = dynamic_cast<const engine::Sprite*>(child)) {
        out += std::string(s->getTexture() ? "picture" : "none") + place + "\n";
      }
    }
    return out;
  }
  // Compares the end of the path, so the folder in front of it does not matter. The length test
  // must come first: the unsigned subtraction would wrap for a shorter path and compare would
  // throw. The sprite must have a texture.
  static bool shows(const engine::Sprite* s, const std::string& picture) {
    const std::string& path = s->getTexture()->path();
    return path.size() >= picture.size() &&
           path.compare(path.size() - picture.size(), picture.size(), picture) == 0;
  }
  static int countStars(const engine::Node* image, const char* picture) {
    int n = 0;
    for (const engine::Node* child : image->getChildren()) {
      auto* s = dynamic_cast<const engine::Sprite*>(child);
      if (s && s->getTexture() && shows(s, picture)) ++n;
    }
    return n;
  }
  // Runs one frame before looking, so that a scene change asked for by the last tap can take
  // place. Calling it therefore moves the game on.
  bool loadingScreenIsNext() {
    ticks(1);
    engine::Scene* s = running();
    return s && s->getChildrenCount() == 1 && dynamic_cast<LoadLevelLayer*>(s->getChildren()[0]);
  }
};

TEST_F(LevelMapTest, TheLevelAfterTheUnlockedOneIsLockedAndCannotBeTapped) {
  openMap(3);
  SeleclLevelSprite* locked = row(4);
  SeleclLevelSprite* open = row(3);
  ASSERT_TRUE(locked && open);
  EXPECT_FALSE(locked->getItem()->isEnabled());
  EXPECT_EQ(describe(locked->getItem()->getNormalImage()), "");  // the lock alone
  tap(centreOf(locked->getItem()));
  ticks(2);
  EXPECT_NE(levelMap(), nullptr);  // still on the map
  // A tap that got through would have stored 4 here.
  EXPECT_EQ(UserData::sharedUserData()->getCurrentLevel(), 1);

  // The highest unlocked level: its number, score 0 and three empty stars.
  const engine::Node* image = open->getItem()->getNormalImage();
  EXPECT_EQ(countStars(image, SeleclLevelSprite::kStarOff), 3);
  EXPECT_NE(describe(image).find("text 3@"), std::string::npos);
  EXPECT_NE(describe(image).find("text 0@"), std::string::npos);
  EXPECT_EQ(open->getItem()->getTag(), 6003);
}

TEST_F(LevelMapTest, TwoStarsAreDrawnAtTheSamePlacesOnBothImages) {
  UserData::sharedUserData()->SetLevelStarNum(2, 2);
  UserData::sharedUserData()->SetLevelScore(2, 4321);
  openMap(3);
  SeleclLevelSprite* r = row(2);
  ASSERT_NE(r, nullptr);
  const engine::Node* normal = r->getItem()->getNormalImage();
  const engine::Node* selected = r->getItem()->getSelectedImage();
  EXPECT_EQ(countStars(normal, SeleclLevelSprite::kStarOn), 2);
  EXPECT_EQ(countStars(normal, SeleclLevelSprite::kStarOff), 1);
  // Child positions are relative to their own image, so the texts match although the pressed image
  // as a whole is scaled down.
  EXPECT_EQ(describe(normal), describe(selected));
  EXPECT_NE(describe(normal).find("text 4321@"), std::string::npos);
  // The first star stands left of the second, the filled ones first.
  EXPECT_EQ(normal->getChildren()[0]->getPositionX() + SeleclLevelSprite::kStarStep,
            normal->getChildren()[1]->getPositionX());
  // Relies on the stars being the first three children, added from left to right before any text.
  EXPECT_TRUE(shows(dynamic_cast<engine::Sprite*>(normal->getChildren()[2]),
                    SeleclLevelSprite::kStarOff));
  // The pressed image is drawn smaller and its score smaller still.
  EXPECT_FLOAT_EQ(selected->getScale(), 0.92f);
}

TEST_F(LevelMapTest, TheCoinLabelShowsNoNegativeBalance) {
  struct Case {
    int gold;
    const char* shown;
  } cases[] = {{-5, "0"}, {0, "0"}, {1234, "1234"}};
  for (const Case& c : cases) {
    GlobalData::sharedGlobalData()->SetUserGold(c.gold);
    engine::Director::instance().reset();
    openMap(1);
    auto* label = levelMap()->getTopBar()->getWidgetAs<engine::DigitLabel>("AtlasLabel_coins");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), c.shown) << c.gold;
  }
}

TEST_F(LevelMapTest, TheFreeCoinsButtonShowsOnlyWhileAVideoIsReady) {
  openMap(1);
  engine::Widget* free = levelMap()->getTopBar()->getWidgetByName("btn_FreeCoins");
  EXPECT_FALSE(free->isVisible());
  answer("callIsVideoReady", true);
  // The button's visibility is worked out again in this call, so the changed answer shows without
  // reopening the map.
  levelMap()->shuaxinLayer();
  EXPECT_TRUE(free->isVisible());
  tapWidget(free);
  EXPECT_EQ(calls("playVideo"), 1);
}

TEST_F(LevelMapTest, ACoinRewardPlaysTheCoinAnimationAndRefreshesTheLabel) {
  openMap(1);
  GlobalData::sharedGlobalData()->SetUserGold(75);
  levelMap()->shuaxinLayer(nullptr);
  auto* label = levelMap()->getTopBar()->getWidgetAs<engine::DigitLabel>("AtlasLabel_coins");
  EXPECT_EQ(label->getString(), "75");
  // Taken after the refresh, so the count includes the running animation; five seconds later there
  // must be exactly one child fewer.
  int before = levelMap()->getChildrenCount();
  tickSeconds(5.f);
  EXPECT_EQ(levelMap()->getChildrenCount(), before - 1);  // the animation is gone when done
}

TEST_F(LevelMapTest, TappingAnUnlockedLevelStartsItThroughTheLoadingScreen) {
  openMap(4);
  tap(centreOf(row(2)->getItem()));
  EXPECT_EQ(UserData::sharedUserData()->getCurrentLevel(), 2);
  EXPECT_TRUE(loadingScreenIsNext());
}

TEST_F(LevelMapTest, LevelSevenWithAGiftAdvertOpensTheGiftBoxLevelFiveNever) {
  answer("GiftAdAvailable", true);
  MenuDialogs::setGiftBoxMaker([] { return engine::Layer::create(); });
  openMap(7);
  ASSERT_NE(row(7), nullptr);
  tap(centreOf(row(7)->getItem()));
  ticks(1);
  EXPECT_NE(running()->getChildByTag(MenuDialogs::kGiftBoxTag), nullptr);
  EXPECT_NE(levelMap(), nullptr);
  // The level is stored at the tap, even though the gift box holds back the start of the match.
  EXPECT_EQ(UserData::sharedUserData()->getCurrentLevel(), 7);

  // The box is removed by hand so that the check after the next tap can tell whether a new one was
  // opened.
  running()->removeChildByTag(MenuDialogs::kGiftBoxTag);
  ASSERT_NE(row(5), nullptr);
  tap(centreOf(row(5)->getItem()));
  EXPECT_EQ(running()->getChildByTag(MenuDialogs::kGiftBoxTag), nullptr);
  EXPECT_TRUE(loadingScreenIsNext());
}

// A null box must not swallow the tap: the map falls back to the loading screen.
TEST_F(LevelMapTest, WithoutAGiftBoxTheLevelStartsAnyway) {
  answer("GiftAdAvailable", true);  // but no gift box can be built
  MenuDialogs::setGiftBoxMaker([]() -> engine::Node* { return nullptr; });
  openMap(7);
  tap(centreOf(row(7)->getItem()));
  EXPECT_TRUE(loadingScreenIsNext());
}

TEST_F(LevelMapTest, TheGiftFlagOffersTheGiftBoxOnceWhenTheMapOpens) {
  answer("GiftAdAvailable", true);
  MenuDialogs::setGiftBoxMaker([] { return engine::Layer::create(); });
  UserData::sharedUserData()->setCurrentLevel(8);
  GlobalData::sharedGlobalData()->setGiftShow(true);
  openMap(8);
  // The box comes a moment after the map, not together with it, and the flag is cleared once it
  // has been offered.
  EXPECT_EQ(running()->getChildByTag(MenuDialogs::kGiftBoxTag), nullptr);
  tickSeconds(0.4f);
  EXPECT_NE(running()->getChildByTag(MenuDialogs::kGiftBoxTag), nullptr);
  EXPECT_FALSE(GlobalData::sharedGlobalData()->getGiftShow());
}

TEST_F(LevelMapTest, TheListOpensNearTheUnlockedLevel) {
  // Expected values follow 140 * (unlocked - m) + 420, held between 840 - 140 * m and 0. With m =
  // 12, level 1 gives -1120 and is held at -840, level 4 gives -700, level 9 gives exactly 0, and
  // level 10 gives 140 and is held at 0.
  const int m = UiConfig::getInstance()->getMaxConfigLevel();
  ASSERT_GE(m, 8);
  struct Case {
    int unlocked;
    float offsetY;  // at scale factor 1
  } cases[] = {
      {1, 840.f - 140.f * m},  {3, 840.f - 140.f * m},            // the top of the list
      {4, 140.f * (4 - m) + 420.f}, {m - 3, 140.f * (-3) + 420.f},  // the level mid-list
      {m - 2, 0.f},           {m, 0.f},                           // the end of the list
  };
  // Checks the bare calculation first and then the live table, so a failure shows whether the
  // formula or its use is wrong.
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(ScrollLevelLayer::initialOffset(c.unlocked, m, 1.f).y, c.offsetY)
        << c.unlocked;
    engine::Director::instance().reset();
    openMap(c.unlocked);
    engine::TableView* table = levelMap()->getTableView();
    EXPECT_FLOAT_EQ(table->getContentOffset().y, c.offsetY) << c.unlocked;
    if (c.unlocked < 4) {
      EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
      EXPECT_NE(row(1), nullptr);
    } else {
      EXPECT_NE(row(c.unlocked), nullptr) << c.unlocked;
    }
  }
  // The scale multiplies the whole offset: 1.25 * (-840 + 420) = -525.
  EXPECT_FLOAT_EQ(ScrollLevelLayer::initialOffset(6, 12, 1.25f).y, 1.25f * (140.f * -6 + 420.f));
}

TEST_F(LevelMapTest, TheScaleFactorFollowsTheScreen) {
  EXPECT_FLOAT_EQ(ScrollLevelLayer::scaleFactor(), 1.f);  // 720 x 1280
  GlobalData::sharedGlobalData()->centerContent = true;
  EXPECT_FLOAT_EQ(ScrollLevelLayer::scaleFactor(), 1.f);  // 1280 / visible height
}

// A tap on a row's button may wander a little; a drag of 20 points or more only scrolls.
TEST_F(LevelMapTest, ANineteenPointTapActivatesATwentyPointDragOnlyScrolls) {
  // The limit holds for each axis separately: (-19, -19) is almost 27 points away in a straight
  // line and still counts as a tap.
  struct Case {
    float dx, dy;
    bool starts;
  } cases[] = {{19, 0, true}, {0, 19, true}, {-19, -19, true},
               {20, 0, false}, {0, 20, false}, {0, -20, false}, {0, 80, false}};
  for (const Case& c : cases) {
    engine::Director::instance().reset();
    UserData::sharedUserData()->setCurrentLevel(1);
    openMap(6);
    ASSERT_NE(row(6), nullptr);
    engine::Vec2 at = centreOf(row(6)->getItem());
    press(at);
    // The move comes in two halves. A 20-point drag arrives as two steps of 10, so it is
    // recognised only if distance is measured from the press and not from the previous move.
    drag(engine::Vec2(at.x + c.dx * 0.5f, at.y + c.dy * 0.5f));
    drag(engine::Vec2(at.x + c.dx, at.y + c.dy));
    release(engine::Vec2(at.x + c.dx, at.y + c.dy));
    EXPECT_EQ(loadingScreenIsNext(), c.starts) << c.dx << "," << c.dy;
    EXPECT_EQ(UserData::sharedUserData()->getCurrentLevel(), c.starts ? 6 : 1);
  }
}

// The list opens at its lowest offset, so an upward drag is the direction with room to scroll. Ten
// steps of 20 points make 200, of which more than half must reach the list.
TEST_F(LevelMapTest, ADragScrollsTheList) {
  openMap(1);
  engine::TableView* table = levelMap()->getTableView();
  float before = table->getContentOffset().y;
  engine::Vec2 at = centreOf(row(2)->getItem());
  press(at);
  for (int i = 1; i <= 10; ++i) drag(engine::Vec2(at.x, at.y + 20.f * i));
  release(engine::Vec2(at.x, at.y + 200.f));
  EXPECT_GT(table->getContentOffset().y, before + 100.f);
  EXPECT_NE(levelMap(), nullptr);
}

// Raising the offset by 70 points, half of a 140-point row, pushes the upper part of row 1 past
// the list's edge while its cell stays live.
TEST_F(LevelMapTest, ARowClippedOutOfTheListCannotBeTappedOutsideIt) {
  openMap(1);
  engine::TableView* table = levelMap()->getTableView();
  // Scroll so that row 1 is cut by the list's top edge.
  table->setContentOffset(engine::Vec2(0, table->minContainerOffset().y + 70.f), false);
  ticks(1);
  SeleclLevelSprite* first = row(1);
  ASSERT_NE(first, nullptr);
  engine::Vec2 top = table->convertToWorldSpace(engine::Vec2(0, table->getViewSize().height));
  engine::Vec2 c = centreOf(first->getItem());
  // Makes sure the button really reaches above the edge; otherwise the tap could miss it
  // altogether and the test would pass without proving anything.
  ASSERT_GT(c.y + 40.f, top.y);
  tap(engine::Vec2(c.x, top.y + 10.f));  // on the picture, but above the list
  EXPECT_FALSE(loadingScreenIsNext());
}

}  // namespace
