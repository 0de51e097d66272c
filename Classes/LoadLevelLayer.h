#pragma once
// The loading screen between the level map and a match (both ways): about two seconds of a
// turning spinner while a native advert is up, then the match of the current level or, when
// the gift-or-game flag is set, the menu scene on the level map. It takes every touch and
// ignores the back key meanwhile. It has the pictures of what comes next decoded on the
// picture decoder's worker, a few at a time, and takes them into the texture cache as they
// come: the map's on the way to the map; on the way to a match the match's. Once the pictures
// the match shows are in, it builds the match a step a frame (the field a few dozen bubbles at
// a time, see BubbleGameScene.h) off the stage, and then lays out and draws the texts of its
// dialogs, so that neither the frame that shows the match, nor play, nor the frame that opens
// a dialog does that work. The frame that leaves builds whatever is left and starts the match.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MatchPreload.h"
#include "engine/base/Ref.h"
#include "engine/base/StepList.h"
#include "engine/core/Layer.h"

class BubbleGameScene;

namespace engine {
class Menu;
class Scene;
}  // namespace engine

class LoadLevelLayer : public engine::Layer {
 public:
  /// Ticks of 0.1 s before the screen leaves.
  static constexpr int kTicks = 20;
  static constexpr float kTickInterval = 0.1f;
  /// Touch priority at which the screen takes every touch.
  static constexpr int kTouchPriority = -128;

  /// The layer, autoreleased.
  static LoadLevelLayer* create();
  /// A new scene holding only a new loading screen (what callers replace the running scene by).
  static engine::Scene* scene();

  int getLoadNum() const { return loadNum; }
  void setLoadNum(int n) { loadNum = n; }
  /// One tick; the 20th leaves for the next scene.
  void callVideo(float dt);

  bool onTouchBegan(engine::Touch* touch) override;
  void keyBackClicked() override;
  void onEnter() override;

 protected:
  LoadLevelLayer() = default;
  ~LoadLevelLayer() override;
  bool init();

 private:
  void leave();
  void readPictures();
  engine::Menu* menu = nullptr;
  int loadNum = 0;
  /// Adds the lists of pictures not gathered yet to the reader.
  void gatherLists();
  std::unique_ptr<matchpreload::PictureReader> pictures;
  // The lists of pictures to read, gathered one a frame: each reads layout and armature files.
  std::vector<std::function<std::vector<std::string>()>> lists;
  std::size_t nextList = 0;
  std::unique_ptr<matchpreload::DialogTextPreparer> texts;

  /// One step of the match's construction; false when there was none to take.
  bool buildMatchStep();
  /// The match for the current level, built and started (what was built ahead, if it is this
  /// level's), or nullptr when the level cannot be played.
  engine::Scene* startMatch();
  // On the way to a match: its level, whether it can be played (-1: not asked yet), how many
  // pictures must be in before its steps run, the steps left, and what they build.
  bool toMatch = false;
  int matchLevel = 0;
  int playable = -1;
  std::size_t matchPictures = 0;
  bool matchQueued = false;
  engine::StepList matchSteps;
  engine::RefPtr<engine::Scene> match;
  BubbleGameScene* matchLayer = nullptr;
};
