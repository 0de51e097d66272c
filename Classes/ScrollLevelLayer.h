#pragma once
// The level map (tag 40, a child of the menu scene): a vertical list with one row per level
// (SeleclLevelSprite), opened near the highest unlocked level, under a top bar with the coin
// balance and the back, coins and free-coins buttons. Tapping an unlocked level starts it
// through the loading screen, or first offers the gift box. The bar's buttons report to the
// delegate (the menu scene) with their tags.

#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Widget.h"

class UiDelegate;
class majorScene;

namespace engine {
class Button;
class DigitLabel;
class WidgetLayer;
}  // namespace engine

class ScrollLevelLayer : public engine::Layer,
                         public engine::TableViewDataSource,
                         public engine::TableViewDelegate {
 public:
  static constexpr int kTag = 40;
  static constexpr int kBackTag = 1981;
  static constexpr int kCoinsTag = 1982;
  static constexpr int kFreeCoinsTag = 199982;
  static constexpr int kTopBarZOrder = 15;
  static constexpr const char* kLayoutFile = "UI/Level_UI.ExportJson";
  static constexpr const char* kBackground = "UI/UI/bg/bg_level.jpg";
  /// Row height and list height at scale factor 1, in points.
  static constexpr float kRowHeight = 140.f;
  static constexpr float kListHeight = 840.f;
  /// Levels above this one may be preceded by the gift box.
  static constexpr int kLastLevelWithoutGift = 5;

  /// The map, autoreleased.
  static ScrollLevelLayer* create();
  /// The pictures the frame that builds the map shows: its backdrop, its top bar and the
  /// pictures of its rows.
  static std::vector<std::string> pictures();

  void setDelegate(UiDelegate* d) { delegate = d; }
  void setMainScene(majorScene* scene) { mainScene = scene; }
  majorScene* getMainScene() const { return mainScene; }

  /// Scale factor of the rows and the list for the current screen.
  static float scaleFactor();
  /// The content offset the map opens at with `unlocked` levels of `levels`, at factor `f`.
  static engine::Vec2 initialOffset(int unlocked, int levels, float f);

  // Table view data source.
  int numberOfCellsInTableView(engine::TableView* table) override;
  engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;

  /// A level's button was tapped: it becomes the current level, which starts.
  void PlayGame(engine::Ref* item);
  /// The gift box for levels above 5 when a gift advert is available, else the loading screen.
  void jumptoScene(engine::Ref* obj);
  /// jumptoScene after the gift flag asked for it; the flag is used up.
  void ToGiftLayer(float dt);
  /// Refreshes the coin label and the free-coins button.
  void shuaxinLayer();
  /// A coin reward arrived: the coin animation, then the refresh.
  void shuaxinLayer(engine::Ref* obj);
  void showTop();
  void btCalback(engine::Widget* sender, engine::TouchEventType type);
  void buttonScaleAction(engine::Widget* sender, engine::TouchEventType type);

  engine::TableView* getTableView() const { return table; }
  engine::WidgetLayer* getTopBar() const { return topBar; }

  void onExit() override;

 protected:
  ScrollLevelLayer() = default;
  bool init();

 private:
  void addBackground();
  void addTable();

  UiDelegate* delegate = nullptr;
  majorScene* mainScene = nullptr;
  engine::TableView* table = nullptr;
  engine::WidgetLayer* topBar = nullptr;
  engine::Button* btn_coins = nullptr;
  engine::Button* btn_back = nullptr;
  engine::Button* btn_FreeCoins = nullptr;
  engine::DigitLabel* AtlasLabel_coins = nullptr;
  float f = 1.f;
};
