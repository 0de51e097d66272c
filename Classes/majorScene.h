#pragma once
// The menu scene's layer (tag 42): a loading screen while the catalogues and armatures load,
// then the welcome screen (mode 0) or the level map (mode 1). It owns the back key of the
// menus and hosts the free-coins offer; its screens report to it as their UiDelegate. While
// one screen is up it has the pictures of the next one decoded on the picture decoder's
// worker: the welcome's or the map's while it loads, the map's while the welcome is up; the
// loading backdrop's stay in the texture cache when the scene leaves.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "UiDelegate.h"
#include "engine/core/Layer.h"

class ScrollLevelLayer;
class Welcome;

namespace matchpreload {
class PictureReader;
}

namespace engine {
class Scene;
}

class majorScene : public engine::Layer, public UiDelegate {
 public:
  static constexpr int kTag = 42;
  static constexpr int kModeWelcome = 0;
  static constexpr int kModeLevelMap = 1;
  /// Tag of the loading background, removed once the data is loaded.
  static constexpr int kLoadingTag = 2233;
  static constexpr int kFreeCoinsZOrder = 35;
  /// Code of the free-coins offer when it has closed.
  static constexpr int kFreeCoinsClosedCode = 3003;

  /// A new scene holding a new menu layer for `mode`.
  static engine::Scene* scene(int mode);
  /// The menu layer, autoreleased.
  static majorScene* create(int mode);

  /// Shows the screen of the mode (after loading).
  void initCurrentUi(int mode);
  /// Once, 0.2 s after creation: loads the catalogues and starts the music; the armature files
  /// are registered over the next frames, the last of them at the latest by the next
  /// loadFinishedCall.
  void loadJson(float dt);
  /// Loads the catalogues, registers the armatures and starts the music, all at once.
  void doLoadJson();
  /// Frames the armature files are spread over: those before the next loadFinishedCall.
  static constexpr std::size_t kLoadFrames = 5;
  /// Every 0.1 s until the data is loaded; then the loading screen gives way.
  void loadFinishedCall(float dt);

  void removeThisNode(int code, engine::Node* node) override;
  void keyBackClicked() override;
  void onExit() override;

  Welcome* getWelcome() const { return welcomeLayer; }
  ScrollLevelLayer* getLevelMap() const { return levelLayer; }
  engine::Node* getFreeCoinsLayer() const { return freeCoinsLayer; }
  int getStartMode() const { return startMode; }
  bool isLoaded() const { return loaded; }

  /// The armature files every screen may need, beside those the catalogues name.
  static const char* const kSharedArmatureFiles[];
  static const int kSharedArmatureFileCount;
  /// What the loading step loads before any screen needs it: the three bubble catalogues, the
  /// armatures they name and the shared ones. Test fixtures and tools that skip the menu load
  /// the same through it.
  static void loadSharedData();

 protected:
  majorScene();
  ~majorScene() override;
  bool init(int mode);

 private:
  void showWelcome();
  void showLevelMap();
  /// Starts reading the pictures of the screen to come, a few each frame.
  void readUpcoming(std::vector<std::string> pictures);
  /// Reads what is left of them now, before their screen is built.
  void finishUpcoming();

  Welcome* welcomeLayer = nullptr;
  ScrollLevelLayer* levelLayer = nullptr;
  engine::Node* freeCoinsLayer = nullptr;
  int startMode = kModeWelcome;
  bool loaded = false;
  std::unique_ptr<matchpreload::PictureReader> upcoming;
  /// One frame's share of the armature files.
  void loadStep();
  /// Registers up to `count` more; the last one sets `loaded`.
  void registerArmatureFiles(std::size_t count);
  std::vector<std::string> armatureFiles;  // in the order they are registered
  std::size_t nextArmatureFile = 0;
  std::size_t armatureFilesPerFrame = 1;
  bool loading = false;
};
