#pragma once
// The tutorial overlay of a tutorial level: the level's guide pages one after another, tapped
// through; a finger page lets the player act, and the first shot closes the guide. The progress
// store's tutorial-finished flag is false exactly while a guide is open.

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Armature;
class Text;
class WidgetLayer;
}  // namespace engine

class LeadUi : public engine::Layer {
 public:
  static constexpr const char* kLayoutFile = "UI/guidUi_1.json";
  static constexpr const char* kFingerFile = "UI/UI/Guid/tutorialFinger/tutorialFinger.ExportJson";
  static constexpr const char* kFingerPage = "guid_finger";
  static constexpr const char* kShotMessage = "shoot_the_first_bubble";

  /// The guide of the current level, or nullptr when its layout cannot be loaded. Autoreleased.
  static LeadUi* create();
  void onEnterTransitionDidFinish() override;
  void onExit() override;

  int getPageIndex() const { return pageIndex; }
  bool isFinished() const { return finished; }
  engine::Armature* getFinger() const { return finger; }
  /// The tap target that turns the page (hidden on a finger page).
  engine::Widget* getSkipPicture() const { return skip; }

 protected:
  LeadUi() = default;
  bool init();

 private:
  void showCurrentPage();
  void showFingerPage(const std::string& notice);
  void showTextPage(const std::string& picture, const std::string& notice, int fontSize);
  /// Shows `picture` (none when empty) and hides every other page picture.
  void showPagePicture(const std::string& picture);
  void skipCallback(engine::Widget* sender, engine::TouchEventType type);
  void firstShot();
  void close();

  engine::WidgetLayer* uiLayer = nullptr;
  engine::Widget* root = nullptr;
  engine::Text* notice = nullptr;
  engine::Widget* skip = nullptr;
  engine::Armature* finger = nullptr;
  int level = 0;
  int pageIndex = 0;
  float skipScale = 1.f;
  bool finished = false;
  bool closePending = false;
};
