#include "MatchPreload.h"

#include <algorithm>
#include <utility>

#include "BubbleGameScene.h"
#include "GameBubbleData.h"
#include "GameBubbleLayer.h"
#include "GamePauseLayer.h"
#include "LeadUi.h"
#include "RateLayer.h"
#include "RebornGetBubbles.h"
#include "ResultGameLayer.h"
#include "UiConfig.h"
#include "atlasMapLayer.h"
#include "bottomLayer.h"
#include "majorScene.h"
#include "propsBuy.h"
#include "shootLineContainer.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace matchpreload {
namespace {

void addOnce(std::vector<std::string>& list, const std::string& picture) {
  if (!picture.empty() && std::find(list.begin(), list.end(), picture) == list.end())
    list.push_back(picture);
}

void addAll(std::vector<std::string>& list, const std::vector<std::string>& pictures) {
  for (const std::string& p : pictures) addOnce(list, p);
}

}  // namespace

std::vector<std::string> picturesOfMatchBuild() {
  std::vector<std::string> out;
  addOnce(out, BubbleGameScene::kBackground);
  addOnce(out, atlasMapLayer::kCeilingPicture);
  addOnce(out, atlasMapLayer::kLauncherPicture);
  addAll(out, engine::LayoutReader::instance().picturesOf(GameBubbleLayer::kLayoutFile));
  engine::ArmatureRegistry& armatures = engine::ArmatureRegistry::instance();
  // Registered here as the HUD registers them.
  armatures.addArmatureFile(GameBubbleLayer::kGoalStarFile);
  addAll(out, armatures.picturesOf(GameBubbleLayer::kGoalStarFile));
  const UiConfig* cfg = UiConfig::getInstance();
  addOnce(out, cfg->lavebubbleparam.atlaspng);
  for (int slot : {cfg->mainskill.first, cfg->mainskill.second, cfg->mainskill.three})
    if (slot >= 0 && slot < static_cast<int>(cfg->skillitems.size()))
      addOnce(out, cfg->skillitems[static_cast<std::size_t>(slot)].param[0].picpath);
  // Each level's goal has its own picture; they are few.
  for (const GOALMAP& g : cfg->goalmaps) addOnce(out, g.picpath);
  for (const COMBOARM& a : cfg->ComboArm) {
    armatures.addArmatureFile(a.armpath);
    addAll(out, armatures.picturesOf(a.armpath));
  }
  for (const COMBOFONT& f : cfg->ComboFont) addOnce(out, f.picpath);
  return out;
}

std::vector<std::string> picturesOfPlay() {
  std::vector<std::string> out;
  // The aim line's dot of each catalogue bubble that has one (shootLineContainer::dotPictureFor);
  // kinds without a dot picture draw the plain dot.
  addOnce(out, shootLineContainer::kPlainDot);
  if (GameBubbleData::hasInstance()) {
    for (const BUBBLE_DATA& row : GameBubbleData::SharedBubbleDate()->GetBubbleDate()) {
      std::string picture = "Dots/" + row.artName + ".png";
      if (engine::FileUtils::instance().isFileExist(picture)) addOnce(out, picture);
    }
  }
  // The fonts of the score labels that fly off popped and fallen bubbles.
  const UiConfig* cfg = UiConfig::getInstance();
  for (const SCOREPARAM& p : cfg->scoreparam) addOnce(out, p.atlaspng);
  for (const BIGSCOREPARAM& p : cfg->bigscoreparam) addOnce(out, p.atlaspng);
  // The jars, built in the frame that ends the opening scroll.
  addAll(out, bottomLayer::pictures());
  engine::ArmatureRegistry& armatures = engine::ArmatureRegistry::instance();
  // Every kind of bubble, tile and overlay: a gem changes colour, a cat or a special comes from
  // the launcher, a bubble changes kind in the middle of play.
  if (GameBubbleData::hasInstance())
    for (const std::string& file : GameBubbleData::armatureFilesToRegister())
      addAll(out, armatures.picturesOf(file));
  // Catchers, boosters, the pop flash and the end effects.
  for (int i = 0; i < majorScene::kSharedArmatureFileCount; ++i)
    addAll(out, armatures.picturesOf(majorScene::kSharedArmatureFiles[i]));
  return out;
}

std::vector<std::string> picturesOfDialogs(int level) {
  std::vector<std::string> out;
  engine::LayoutReader& layouts = engine::LayoutReader::instance();
  if (UiConfig::getInstance()->getHaveGuid(level)) {
    addAll(out, layouts.picturesOf(LeadUi::kLayoutFile));
    // The guide's finger; registered here as the guide would register it.
    engine::ArmatureRegistry::instance().addArmatureFile(LeadUi::kFingerFile);
    addAll(out, engine::ArmatureRegistry::instance().picturesOf(LeadUi::kFingerFile));
  }
  for (const char* file : {GamePauseLayer::kLayoutFile, RebornGetBubbles::kLayoutFile,
                           propsBuy::kLayoutFile, RateLayer::kLayoutFile,
                           ResultGameLayer::kWinLayoutFile, ResultGameLayer::kLoseLayoutFile})
    addAll(out, layouts.picturesOf(file));
  // The stars that burst on a won result; registered here as the result would register them.
  engine::ArmatureRegistry::instance().addArmatureFile(ResultGameLayer::kStarArmatureFile);
  addAll(out, engine::ArmatureRegistry::instance().picturesOf(ResultGameLayer::kStarArmatureFile));
  return out;
}

namespace {

void collectLabels(engine::Node* tree, std::vector<engine::RefPtr<engine::LabelTTF>>& out) {
  if (auto* label = dynamic_cast<engine::LabelTTF*>(tree)) out.emplace_back(label);
  for (engine::Node* child : tree->getChildren()) collectLabels(child, out);
}

}  // namespace

DialogTextPreparer::DialogTextPreparer(int level) : level_(level) {
  if (UiConfig::getInstance()->getHaveGuid(level)) {
    const GUIDPARAM guide = UiConfig::getInstance()->getGuidPicArray(level);
    for (std::size_t i = 0; i < guide.picarray.size(); ++i)
      if (guide.picarray[i].picname != LeadUi::kFingerPage)
        layouts_.push_back({LeadUi::kLayoutFile, static_cast<int>(i)});
  }
  for (const char* file : {GamePauseLayer::kLayoutFile, RebornGetBubbles::kLayoutFile,
                           propsBuy::kLayoutFile, RateLayer::kLayoutFile,
                           ResultGameLayer::kWinLayoutFile, ResultGameLayer::kLoseLayoutFile})
    layouts_.push_back({file, -1});
}

void DialogTextPreparer::prepareNext() {
  if (labels_.empty()) {
    if (next_ < layouts_.size()) buildNextLayout();
    return;
  }
  for (int i = 0; i < kLabelsPerStep && !labels_.empty(); ++i) {
    labels_.back()->rasteriseNow();
    labels_.pop_back();
  }
}

void DialogTextPreparer::buildNextLayout() {
  const Build& build = layouts_[next_++];
  engine::Widget* root = engine::LayoutReader::instance().widgetFromFile(build.layout);
  if (!root) return;
  if (build.guidePage >= 0) {
    // The guide's notice shows the page as the guide sets it: the text, then its size.
    const GUIDPARAM guide = UiConfig::getInstance()->getGuidPicArray(level_);
    const GUIDITEM& page = guide.picarray[static_cast<std::size_t>(build.guidePage)];
    if (auto* notice = root->findWidgetAs<engine::Text>("guid_notice")) {
      notice->setText(page.noticestr);
      notice->setFontSize(static_cast<float>(page.fontsize));
    }
  }
  collectLabels(root, labels_);
}

int PictureReader::readNext(int count) {
  int read = 0;
  for (; count > 0 && next_ < pictures_.size(); --count, ++next_)
    if (engine::TextureCache::instance().addImage(pictures_[next_])) ++read;
  return read;
}

int PictureReader::readAhead() {
  engine::TextureCache& cache = engine::TextureCache::instance();
  for (; started_ < pictures_.size() && started_ - next_ < kAhead; ++started_)
    if (!cache.contains(pictures_[started_])) cache.prepareImage(pictures_[started_]);
  int read = 0;
  // Taken in the order started, which is the order the worker decodes them in.
  for (; next_ < started_ && !cache.isPreparing(pictures_[next_]); ++next_)
    if (cache.addImage(pictures_[next_])) ++read;
  return read;
}

int preloadPlayPictures() {
  std::vector<std::string> pictures = picturesOfPlay();
  const int count = static_cast<int>(pictures.size());
  return PictureReader(std::move(pictures)).readNext(count);
}

}  // namespace matchpreload
