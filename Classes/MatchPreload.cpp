#include "MatchPreload.h"

#include <set>
#include <string>

#include "GameBubbleData.h"
#include "UiConfig.h"
#include "bottomLayer.h"
#include "majorScene.h"
#include "shootLineContainer.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"

namespace matchpreload {
namespace {

/// The aim line's dot of each catalogue bubble that has one (shootLineContainer::dotPictureFor);
/// kinds without a dot picture draw the plain dot.
std::set<std::string> dotPictures() {
  std::set<std::string> pictures{shootLineContainer::kPlainDot};
  if (!GameBubbleData::hasInstance()) return pictures;
  for (const BUBBLE_DATA& row : GameBubbleData::SharedBubbleDate()->GetBubbleDate()) {
    std::string picture = "Dots/" + row.artName + ".png";
    if (engine::FileUtils::instance().isFileExist(picture)) pictures.insert(picture);
  }
  return pictures;
}

/// The fonts of the score labels that fly off popped and fallen bubbles.
std::set<std::string> scoreFonts() {
  std::set<std::string> fonts;
  const UiConfig* cfg = UiConfig::getInstance();
  for (const SCOREPARAM& p : cfg->scoreparam) fonts.insert(p.atlaspng);
  for (const BIGSCOREPARAM& p : cfg->bigscoreparam) fonts.insert(p.atlaspng);
  fonts.erase("");
  return fonts;
}

}  // namespace

int preloadPlayPictures() {
  int held = 0;
  engine::TextureCache& cache = engine::TextureCache::instance();
  for (const std::string& picture : dotPictures())
    if (cache.addImage(picture)) ++held;
  for (const std::string& font : scoreFonts())
    if (cache.addImage(font)) ++held;
  // The jars, built in the frame that ends the opening scroll.
  std::set<std::string> jars;
  for (const std::string& picture : bottomLayer::pictures()) jars.insert(picture);
  for (const std::string& picture : jars)
    if (cache.addImage(picture)) ++held;
  engine::ArmatureRegistry& armatures = engine::ArmatureRegistry::instance();
  // Every kind of bubble, tile and overlay: a gem changes colour, a cat or a special comes from
  // the launcher, a bubble changes kind in the middle of play.
  if (GameBubbleData::hasInstance())
    for (const std::string& file : GameBubbleData::armatureFilesToRegister())
      held += armatures.preloadPictures(file);
  // Catchers, boosters, the pop flash and the end effects.
  for (int i = 0; i < majorScene::kSharedArmatureFileCount; ++i)
    held += armatures.preloadPictures(majorScene::kSharedArmatureFiles[i]);
  return held;
}

}  // namespace matchpreload
