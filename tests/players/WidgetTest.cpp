// Layouts become widget trees: look-up by name at any depth, the kinds with their values, the
// cache of parsed files, and strict reporting of what a screen asked for and did not find.

#include <gtest/gtest.h>

#include "PlayersFixtures.h"
#include "engine/services/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLayer.h"

using namespace engine;
using players::LogCapture;
using players::missed;

namespace {

// One dialog fixture and a few layouts written on the spot are loaded through LayoutReader, and
// the resulting trees, caches and reported misses are checked. A load parses the file or takes it
// from the cache, then builds a new tree whose widgets are found by name. Failed loads and
// required look-ups give null and leave an entry in a shared list of misses, which the tests read
// by kind and name. The counts checked here rely on that list and the layout cache being empty
// when a test starts.
const char* kDialog = "UI/Dialog.ExportJson";

class WidgetTest : public players::PlayersTest {
 protected:
  void SetUp() override {
    PlayersTest::SetUp();
    // The digit label needs this picture when the dialog is loaded. At 20 points a glyph, a width
    // of 220 holds 11 glyphs.
    picture("UI/digits.png", 220, 30);
  }
};

}  // namespace

TEST_F(WidgetTest, WidgetThreeLevelsDownIsFoundByNameWithItsKindAndValues) {
  Widget* root = LayoutReader::instance().widgetFromFile(kDialog);
  ASSERT_NE(root, nullptr);
  Button* ok = root->findWidgetAs<Button>("btn_ok");  // root > dialog_panel > Panel_btn > btn_ok
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->getParent()->getParent()->getParent(), root);
  EXPECT_EQ(ok->getTag(), 5);
  EXPECT_EQ(ok->getContentSize(), Size(200, 80));
  EXPECT_EQ(root->findWidgetAs<Slider>("Slider_music")->getPercent(), 80);
  EXPECT_TRUE(root->findWidgetAs<CheckBox>("check_hint")->isSelected());
  EXPECT_EQ(root->findWidgetAs<LoadingBar>("progress")->getPercent(), 25);
  DigitLabel* digits = root->findWidgetAs<DigitLabel>("AtlasLabel_num");
  EXPECT_EQ(digits->getString(), "3:10");
  EXPECT_EQ(digits->getContentSize(), Size(80, 30));  // four glyphs of 20 x 30
  Text* title = root->findWidgetAs<Text>("title");
  EXPECT_EQ(title->getText(), "Paused");
  EXPECT_EQ(title->getTextColor(), Color3B(255, 230, 120));
  // percentPosition places the title at the middle of its parent's top edge
  EXPECT_EQ(title->getPosition(), Vec2(250, 600));
  // Look-up by name finds hidden widgets as well.
  EXPECT_FALSE(root->findWidget("deep_image")->isVisible());
  // Every look-up above succeeded and the dialog's own pictures were found, as either failure
  // would have left an entry.
  EXPECT_TRUE(contentMisses().empty());
}

TEST_F(WidgetTest, LookUpsThatFindNothingAreCountedWhileOptionalOnesAreNot) {
  WidgetLayer* layer = WidgetLayer::create();
  layer->addWidget(LayoutReader::instance().widgetFromFile(kDialog));
  scene->addChild(layer);
  EXPECT_EQ(layer->getWidgetByName("main_level_l"), nullptr);
  // A widget of the wrong kind gives null and counts as a miss under its name, just as an absent
  // one does.
  EXPECT_EQ(layer->getWidgetAs<Slider>("btn_ok"), nullptr);  // there, but not a slider
  EXPECT_NE(layer->getWidgetAs<Button>("btn_ok"), nullptr);
  // The cast relies on the layer's first child being the root that addWidget put there.
  Widget* root = static_cast<Widget*>(layer->getChildren()[0]);
  EXPECT_EQ(root->findOptionalWidget("add5_cornnumber"), nullptr);
  EXPECT_TRUE(missed("widget", "main_level_l"));
  EXPECT_TRUE(missed("widget", "btn_ok"));
  EXPECT_FALSE(missed("widget", "add5_cornnumber"));
  // The two entries are the absent name and the wrong kind. The successful look-up and the
  // optional one add nothing.
  EXPECT_EQ(contentMisses().size(), 2u);
}

TEST_F(WidgetTest, ParsedLayoutsAreCachedUntilPurgedAndEveryLoadBuildsAFreshTree) {
  Widget* a = LayoutReader::instance().widgetFromFile(kDialog);
  Widget* b = LayoutReader::instance().widgetFromFile(kDialog);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->getLayoutFile(), kDialog);
  // Two loads of one path share a single cache entry, although each built its own tree.
  EXPECT_EQ(LayoutReader::instance().cachedFileCount(), 1);
  LayoutReader::instance().purgeCache();
  EXPECT_EQ(LayoutReader::instance().cachedFileCount(), 0);
  EXPECT_NE(a->findWidget("btn_ok"), nullptr);  // built trees live on
}

TEST_F(WidgetTest, MissingAndMalformedLayoutsGiveNoTreeAndSayWhy) {
  // The capture has to exist before the loads whose messages it is to hold.
  LogCapture log;
  EXPECT_EQ(LayoutReader::instance().widgetFromFile("UI/Nowhere.ExportJson"), nullptr);
  EXPECT_TRUE(missed("layout", "UI/Nowhere.ExportJson"));
  EXPECT_EQ(LayoutReader::instance().widgetFromFile("UI/Broken.ExportJson"), nullptr);
  // For a malformed file the message names both the file and the path of the bad value inside it.
  EXPECT_TRUE(log.has({"UI/Broken.ExportJson", "root.children[0].kind"}));
}

TEST_F(WidgetTest, ThePicturesOfALayoutAreListedOnceSoATreeCanBeBuiltWithoutReadingAFile) {
  picture("UI/a.png", 8, 8);
  picture("UI/b.png", 8, 8);
  picture("UI/c.png", 8, 8);
  picture("UI/d.png", 8, 8);
  // Here a.png is used at two depths and the button names no disabled picture. The expected list
  // follows the tree from the root down, child by child, keeping the first mention of each
  // picture: a, then b and c, then d.
  const std::string text = R"({"type": "layout", "root": {"kind": "panel", "picture": "UI/a.png",
      "children": [
        {"kind": "button", "name": "ok", "normal": "UI/b.png", "pressed": "UI/c.png"},
        {"kind": "panel", "children": [{"kind": "image", "picture": "UI/a.png"},
                                       {"kind": "digits", "charMap": "UI/d.png",
                                        "glyphSize": [8, 8]}]}]}})";
  testsupport::TempDir dir;
  ASSERT_TRUE(testsupport::writeFile(dir.file("UI/Many.ExportJson"), text));
  // The path is added to the existing ones, so the fixture files can still be found.
  FileUtils::instance().addSearchPath(dir.path());
  // A button's disabled state defaults to its normal picture: listed once.
  EXPECT_EQ(LayoutReader::instance().picturesOf("UI/Many.ExportJson"),
            (std::vector<std::string>{"UI/a.png", "UI/b.png", "UI/c.png", "UI/d.png"}));
  // A layout that cannot be found gives an empty list, so a caller may loop over the result
  // without a check.
  EXPECT_TRUE(LayoutReader::instance().picturesOf("UI/Nowhere.ExportJson").empty());
  for (const std::string& p : LayoutReader::instance().picturesOf("UI/Many.ExportJson"))
    ASSERT_NE(TextureCache::instance().addImage(p), nullptr) << p;
  // The count is taken after the listed pictures are loaded and before the tree is built. If
  // picturesOf left one out, building would load it and the count would grow.
  const int held = TextureCache::instance().count();
  ASSERT_NE(LayoutReader::instance().widgetFromFile("UI/Many.ExportJson"), nullptr);
  EXPECT_EQ(TextureCache::instance().count(), held);
}

TEST_F(WidgetTest, AMissingPictureIsReportedOnceAndLeavesAnEmptyWidget) {
  const std::string text = R"({"type": "layout", "root": {"kind": "panel", "children": [
      {"kind": "image", "name": "pic", "picture": "UI/none.png"}]}})";
  testsupport::TempDir dir;
  ASSERT_TRUE(testsupport::writeFile(dir.file("UI/Pic.ExportJson"), text));
  FileUtils::instance().addSearchPath(dir.path());
  Widget* root = LayoutReader::instance().widgetFromFile("UI/Pic.ExportJson");
  // Unlike a malformed file, a missing picture does not cost the whole tree.
  ASSERT_NE(root, nullptr);
  // The image widget is still built and can be found by name, but with no picture to size it, it
  // stays 0 by 0.
  EXPECT_EQ(root->findWidget("pic")->getContentSize(), Size(0, 0));
  EXPECT_TRUE(missed("picture", "UI/none.png"));
}
