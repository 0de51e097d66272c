// Each screen has the pictures of the one that comes after it read while it is up (the menu's
// loading screen the welcome's, the welcome the map's, the loading screen the match's), so that
// the frame that builds the next one decodes nothing. A picture missing from such a list would
// be decoded in that frame: milliseconds of one frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Classes/BubbleGameScene.h"
#include "Classes/LoadLevelLayer.h"
#include "Classes/LoadingBackdrop.h"
#include "Classes/SeleclLevelSprite.h"
#include "Classes/MatchPreload.h"
#include "Classes/ScrollLevelLayer.h"
#include "Classes/UserData.h"
#include "Classes/Welcome.h"
#include "MenuStage.h"
#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Director.h"
#include "engine/services/TextureCache.h"
#include "engine/ui/TableView.h"

namespace {

class NextScreenPicturesTest : public MenuStage {
 protected:
  static std::vector<std::string> decodedSince(const std::vector<std::string>& before) {
    const std::vector<std::string> after = engine::TextureCache::instance().keys();
    std::vector<std::string> decoded;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(decoded));
    return decoded;
  }
};

std::vector<std::string> matchPictures() {
  // The HUD reads the pictures of play when it is built: the loading screen reads both lists.
  std::vector<std::string> out = matchpreload::picturesOfMatchBuild();
  for (std::string& p : matchpreload::picturesOfPlay()) out.push_back(std::move(p));
  return out;
}

engine::Node* buildMatch(int level) {
  UserData::sharedUserData()->setCurrentLevel(level);
  return BubbleGameScene::scene();
}

TEST_F(NextScreenPicturesTest, TheFrameThatBuildsAScreenFindsEveryPictureItShowsRead) {
  startMenu(2);  // loads the catalogues and armatures, as every screen finds them
  struct Screen {
    const char* name;
    std::function<std::vector<std::string>()> pictures;
    std::function<engine::Node*()> build;
  };
  const Screen screens[] = {
      {"welcome", Welcome::pictures, [] { return static_cast<engine::Node*>(Welcome::create()); }},
      {"level map", ScrollLevelLayer::pictures,
       [] { return static_cast<engine::Node*>(ScrollLevelLayer::create()); }},
      {"match of level 1 (a guide, a tile goal)", matchPictures, [] { return buildMatch(1); }},
      {"match of level 45", matchPictures, [] { return buildMatch(45); }},
  };
  engine::TextureCache& cache = engine::TextureCache::instance();
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    cache.removeAllTextures();
    matchpreload::PictureReader reader(s.pictures());
    while (!reader.done()) reader.readAhead();
    const std::vector<std::string> before = cache.keys();
    engine::RefPtr<engine::Node> screen(s.build());
    ASSERT_NE(screen.get(), nullptr);
    for (const std::string& picture : decodedSince(before))
      ADD_FAILURE() << "decoded by the build: " << picture;
  }
}

// The frame that takes the map off the stage empties the texture cache and builds the loading
// screen: its backdrop stays in the cache through that, the very textures the menu showed.
TEST_F(NextScreenPicturesTest, TheLoadingScreenAfterTheMapFindsItsBackdropInTheCache) {
  startMenu(1);
  ASSERT_NE(levelMap(), nullptr);
  engine::TableViewCell* cell = levelMap()->getTableView()->cellAtIndex(0);
  ASSERT_NE(cell, nullptr);
  SeleclLevelSprite* row = nullptr;
  for (engine::Node* child : cell->getChildren())
    if (auto* r = dynamic_cast<SeleclLevelSprite*>(child)) row = r;
  ASSERT_NE(row, nullptr);
  engine::TextureCache& cache = engine::TextureCache::instance();
  std::vector<engine::Texture*> shown;
  for (const std::string& picture : LoadingBackdrop::pictures()) {
    shown.push_back(cache.textureForKey(picture));
    ASSERT_NE(shown.back(), nullptr) << picture;
  }
  tap(centreOf(row->getItem()));
  ticks(1);
  engine::Scene* s = engine::Director::instance().getRunningScene();
  ASSERT_TRUE(s && !s->getChildren().empty() &&
              dynamic_cast<LoadLevelLayer*>(s->getChildren()[0]));
  for (std::size_t i = 0; i < shown.size(); ++i)
    EXPECT_EQ(cache.textureForKey(LoadingBackdrop::pictures()[i]), shown[i])
        << LoadingBackdrop::pictures()[i] << " decoded again";
}

}  // namespace
