// Widgets and armatures drawn off-screen show the right picture in the right place.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "PlayersFixtures.h"
#include "engine/anim/Armature.h"
#include "engine/backend/OffscreenRenderer.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TableView.h"
#include "engine/ui/WidgetLayer.h"

using namespace engine;

namespace {

const Color4B kRed(220, 30, 30, 255), kGreen(30, 200, 60, 255), kBlue(40, 60, 220, 255),
    kYellow(230, 220, 40, 255), kWhite(250, 250, 250, 255), kMagenta(200, 40, 200, 255);

// Allows a difference of 4 in each colour channel, so small rounding in drawing does not fail a
// test: red 224 passes for 220, 225 does not. Alpha is not compared.
bool near(Color4B a, Color4B b) {
  return std::abs(a.r - b.r) <= 4 && std::abs(a.g - b.g) <= 4 && std::abs(a.b - b.b) <= 4;
}

const char* kLayout = R"({"type": "layout", "root": {"kind": "panel", "size": [720, 1280],
  "background": [0, 0, 0, 255], "children": [
    {"kind": "button", "name": "btn", "position": [200, 1000], "normal": "t/red.png",
     "pressed": "t/green.png", "disabled": "t/yellow.png"},
    {"kind": "loadingbar", "name": "bar", "position": [360, 600], "picture": "t/blue.png",
     "percent": 25},
    {"kind": "slider", "name": "slider", "position": [360, 300], "bar": "t/white.png",
     "progress": "t/green.png", "percent": 50},
    {"kind": "panel", "name": "scaled", "position": [500, 900], "scale": 2,
     "children": [{"kind": "image", "position": [20, 20], "picture": "t/magenta.png"}]}
  ]}})";

class DrawingTest : public players::PlayersTest {
 protected:
  void SetUp() override {
    PlayersTest::SetUp();
    // The target has one pixel for each design point, so the coordinates probed by the tests need
    // no scaling.
    renderer = OffscreenRenderer::create(720, 1280, Size(720, 1280));
    ASSERT_TRUE(renderer);
    // The director is given a plain pointer; the fixture keeps ownership, and so has to withdraw
    // it in TearDown.
    Director::instance().setRenderer(renderer.get());
    picture("t/red.png", 100, 60, kRed);
    picture("t/green.png", 100, 60, kGreen);
    picture("t/yellow.png", 100, 60, kYellow);
    picture("t/blue.png", 400, 40, kBlue);
    picture("t/white.png", 400, 20, kWhite);
    picture("t/magenta.png", 20, 20, kMagenta);
    contentFile("t/Draw.ExportJson", kLayout);
    layer = WidgetLayer::create();
    layer->addWidget(LayoutReader::instance().widgetFromFile("t/Draw.ExportJson"));
    scene->addChild(layer);
  }
  void TearDown() override {
    // The base class goes first, while the renderer is still set; the pointer is cleared after it
    // and before the fixture's destruction frees the renderer.
    PlayersTest::TearDown();
    Director::instance().setRenderer(nullptr);
  }
  Color4B at(float x, float y) {
    // Draws a frame before reading, so each probe sees the changes made since the last one. It
    // also moves the game on by a tick.
    frames(1);
    return renderer->pixelAtDesign(Vec2(x, y));
  }
  std::unique_ptr<OffscreenRenderer> renderer;
  WidgetLayer* layer = nullptr;
};

}  // namespace

TEST_F(DrawingTest, AButtonShowsThePictureOfItsState) {
  EXPECT_TRUE(near(at(200, 1000), kRed));
  EXPECT_TRUE(near(at(245, 1025), kRed));  // its corner: the picture is centred on the point
  // The 100 x 60 picture centred on x 200 ends at 250, so five points further only the panel's
  // black background shows.
  EXPECT_TRUE(near(at(255, 1000), Color4B(0, 0, 0, 255)));
  touches().touchBegan(0, Vec2(200, 1000));
  EXPECT_TRUE(near(at(200, 1000), kGreen));
  touches().touchEnded(0, Vec2(200, 1000));
  layer->getWidgetAs<Button>("btn")->setEnabled(false);
  EXPECT_TRUE(near(at(200, 1000), kYellow));
}

TEST_F(DrawingTest, ALoadingBarShowsItsPercentFromTheLeft) {
  // The bar spans x 160..560; at 25 % it is filled to x 260.
  EXPECT_TRUE(near(at(170, 600), kBlue));
  EXPECT_TRUE(near(at(250, 600), kBlue));
  EXPECT_FALSE(near(at(270, 600), kBlue));
  layer->getWidgetAs<LoadingBar>("bar")->setPercent(100);
  EXPECT_TRUE(near(at(550, 600), kBlue));
}

TEST_F(DrawingTest, ASliderFillsItsProgressUpToThePercent) {
  // The bar is 400 wide and centred on 360, so it spans 160..560 and 50 % ends at 360: x 200 is
  // filled, x 400 is not. At 90 % the fill ends at 520, which takes in x 500.
  EXPECT_TRUE(near(at(200, 300), kGreen));
  EXPECT_TRUE(near(at(400, 300), kWhite));
  layer->getWidgetAs<Slider>("slider")->setPercent(90);
  EXPECT_TRUE(near(at(500, 300), kGreen));
}

TEST_F(DrawingTest, ChildrenFollowTheirParentsScale) {
  // The image's centre at (20, 20) inside a panel scaled by 2 at (500, 900).
  EXPECT_TRUE(near(at(540, 940), kMagenta));
  EXPECT_TRUE(near(at(559, 959), kMagenta));  // 20 x 20 drawn as 40 x 40
  EXPECT_FALSE(near(at(562, 962), kMagenta));
}

TEST_F(DrawingTest, AnArmatureBoneDrawsItsDisplayAtTheArmaturesPosition) {
  // Each picture has its own colour, so a probe tells which bone and which display was drawn.
  picture("anim/body.png", 80, 120, kMagenta);
  picture("anim/body_hit.png", 80, 120, kYellow);
  picture("anim/number.png", 60, 30, kGreen);
  ASSERT_TRUE(ArmatureRegistry::instance().addArmatureFile("anim/Hero.ExportJson"));
  // Hides the widgets, so the colours probed can only come from the armature.
  layer->setVisible(false);
  Armature* hero = Armature::create("hero");
  hero->setPosition(360, 640);
  scene->addChild(hero);
  EXPECT_TRUE(near(at(360, 640), kMagenta));  // the body, centred on the origin
  // Near the body's lower right corner: centred on (360, 640), it spans 320..400 by 580..700.
  EXPECT_TRUE(near(at(395, 600), kMagenta));
  EXPECT_TRUE(near(at(300, 650), kGreen));  // number: x -70..-10, y -5..25 around the origin
  // Switches the body to its second display, the yellow picture, with no movement playing.
  hero->getBone("body")->changeDisplay(1);
  EXPECT_TRUE(near(at(360, 640), kYellow));
}

namespace {

class PaintedRows : public TableViewDataSource {
 public:
  int numberOfCellsInTableView(TableView*) override { return 20; }
  Size tableCellSizeForIndex(TableView*, int) override { return Size(720, 100); }
  TableViewCell* tableCellAtIndex(TableView*, int) override {
    TableViewCell* cell = TableViewCell::create();
    Sprite* paint = Sprite::create("t/green.png");  // 100 x 60, scaled over the row
    // Scaling works from the anchor. At the bottom-left corner the sprite grows to 100 * 7.2 = 720
    // by 60 * 100 / 60 = 100 and covers the row exactly, leaving no gaps that a probe could hit.
    paint->setAnchorPoint(Vec2(0, 0));
    paint->setScaleX(7.2f);
    paint->setScaleY(100.f / 60.f);
    cell->addChild(paint);
    return cell;
  }
};

}  // namespace

TEST_F(DrawingTest, ATableViewDrawsItsRowsOnlyInsideItsView) {
  layer->setVisible(false);
  PaintedRows rows;
  TableView* table = TableView::create(&rows, Size(720, 450));
  table->setPosition(0, 300);
  scene->addChild(table);
  table->reloadData();
  // The view covers y 300..750. Moved down by 50, the bottom row lies at 250..350: y 320 shows it,
  // while y 280 is the same row cut off by the view's edge.
  table->setContentOffset(Vec2(0, -50));  // the bottom row straddles the view's lower edge
  EXPECT_TRUE(near(at(360, 320), kGreen));
  EXPECT_FALSE(near(at(360, 280), kGreen));
  EXPECT_TRUE(near(at(360, 740), kGreen));
  // Row edges now fall at 180, 280 and so on up to 680 and 780, so the row at 680..780 covers y
  // 760 and only clipping keeps it from showing.
  table->setContentOffset(Vec2(0, -120));  // a row straddles the upper edge (750)
  EXPECT_FALSE(near(at(360, 760), kGreen));
}
