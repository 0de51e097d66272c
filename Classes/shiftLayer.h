#pragma once
// The field's vertical scroll: keeps the lowest bubble inside a band above the launcher by
// moving the field's anchor body, runs the opening scroll that brings the field's bottom into
// the band (then the walls, catchers and launcher appear), and takes the bodies away from rows
// far above the view. A child of the playfield (z 2); the playfield calls update() every frame.

#include "engine/core/Node.h"

class b2Body;
class b2World;
class MoveLayerUtility;
class atlasMapLayer;

namespace engine {
class StepList;
}  // namespace engine

class shiftLayer : public engine::Node {
 public:
  /// Builds the field of the loaded level into `layer` and prepares the opening, both queued
  /// on `steps`. Autoreleased.
  static shiftLayer* create(atlasMapLayer* layer, engine::StepList& steps);
  bool init(atlasMapLayer* layer, engine::StepList& steps);

  /// Starts the opening scroll when the field's bottom is below the band.
  void initBackgroundPos();
  /// The scroll's frame: the offset, the band rule, tiles following the field, the moves.
  void update(float dt) override;
  /// The band rule (also ends the opening).
  void upBackground();
  /// The end of the opening: the launcher bubbles, then shooting is enabled.
  void initEnd();

  /// The row of the lowest bubble as last measured (the rainbow's reach is counted from it).
  int getLowestRow() const;

  /// The band for the lowest bubble's y, from the visible size and whether ads are shown.
  static void bandFor(float visibleWidth, float visibleHeight, bool showAds, int& low, int& high);

  /// Metres per frame of a scroll at rest, and the factor of the opening scroll.
  static constexpr float kBaseSpeed = 0.1f;
  static constexpr float kOpeningSpeedFactor = 3.f;
  /// The launcher appears this long after the opening scroll has ended.
  static constexpr float kLauncherDelay = 0.5f;
  /// The field never comes further down than the top panel's height plus this.
  static constexpr float kDownMargin = 30.f;

  atlasMapLayer* mapLayer = nullptr;
  b2Body* groundBody = nullptr;
  b2Body* launcherAnchor = nullptr;
  b2World* world = nullptr;
  MoveLayerUtility* mover = nullptr;
  /// The field is being moved; releases do not shoot meanwhile.
  bool scrolling = false;
  bool introDone = false;
  bool movingUp = false;
  bool movingDown = false;
  int lowLimit = 0;
  int highLimit = 0;
  float lowestY = 0.f;
  /// Metres the anchor moves per frame.
  float scrollSpeed = 0.1f;

 protected:
  shiftLayer() = default;

 private:
  /// A removal wave runs: some bubble body belongs to a bubble waiting for or in its removal.
  bool removalWaveRunning() const;
  void recomputeOffset();
  /// The opening has brought the field's bottom into the band: walls, catchers, bodies, and
  /// the launcher a little later.
  void endOpening();
  /// Tiles follow the field.
  void placeTiles();
  /// Height of the HUD's top panel (0 without a HUD).
  float topPanelHeight() const;
};
