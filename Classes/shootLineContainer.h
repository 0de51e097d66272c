#pragma once
// The aim line: up to 19 dots, 50 points apart, from the shooting position towards the finger,
// mirrored once at the side walls, creeping along in a loop and ending where a shot would first
// meet a bubble or the top panel. The dots are children of the playfield; the launcher sets the
// target and switches the line on and off, and the playfield's frame calls upLine().
//
// A frame of the line allocates nothing: the 21 sprites are made only when the shot changes.

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Node.h"

class GameBubble;
class atlasMapLayer;

namespace engine {
class Sprite;
}

class shootLineContainer : public engine::Node {
 public:
  /// A shot bubble's centre turns at these x (its 18-point radius inside the 720-point strip).
  static constexpr float kBandLeft = 18.f;
  static constexpr float kBandRight = 702.f;
  static constexpr float kPlayWidth = 720.f;
  static constexpr float kDotSpacing = 50.f;
  static constexpr int kDotCount = 21;
  /// The creep grows by this each frame and starts again at 0 once it would pass kCreepMax.
  static constexpr int kCreepStep = 2;
  static constexpr int kCreepMax = 50;
  /// Dots stop this far below the top panel.
  static constexpr float kTopMargin = 35.f;
  /// The dot picture of special shots (rainbow, bomb, fireball) and of a fresh line.
  static constexpr const char* kPlainDot = "Dots/hong.png";

  /// An empty line that does not draw.
  static shootLineContainer* create();

  /// Remembers the playfield and gives it the 21 dot sprites (hidden until the line draws).
  void SetMapLayer(atlasMapLayer* layer);
  /// A new shot bubble: switches the line off and remakes the dots in its colour.
  void gaibianColor(GameBubble* bubble);
  /// Recomputes and places the dots; the playfield's frame calls it once per frame.
  void upLine();
  /// Where dot `i` is drawn: along the line by 50 i plus the creep, x folded into the strip.
  engine::Vec2 getLinePos(int i) const;
  /// Mirrors an x beyond the band back into it (first at 702, then at 18).
  static float foldX(float x);
  /// The picture the dots take for `bubble` as the shot.
  static std::string dotPictureFor(const GameBubble* bubble);

  const engine::Vec2& getCuePoint() const { return CuePoint; }
  void setCuePoint(const engine::Vec2& p) { CuePoint = p; }
  bool getDrawing() const { return Drawing; }
  void setDrawing(bool d) { Drawing = d; }
  const engine::Vec2& getBallPoint() const { return BallPoint; }
  void setBallPoint(const engine::Vec2& p) { BallPoint = p; }

  const std::vector<engine::Sprite*>& getDots() const { return dots; }
  int getCreep() const { return creep; }
  const engine::Vec2& getLastCue() const { return lastCue; }

 protected:
  shootLineContainer() = default;

 private:
  void makeDots(const std::string& picture);
  void removeDots();
  /// Hides dots `first` (not below 0) to dotLast.
  void hideFrom(int first);
  void hideAll();
  /// The y above which no dot is drawn: below the HUD's top panel.
  float topLimit() const;
  /// True when the current shot is a fireball (its line shows no bounce).
  bool shotIsFireball() const;
  /// Dot `i` along the direction (cosA, sinA) with the creep, x folded.
  engine::Vec2 linePos(int i, float cosA, float sinA) const;

  engine::Vec2 CuePoint;
  bool Drawing = false;
  engine::Vec2 BallPoint;
  engine::Vec2 lastCue;
  int creep = 0;
  atlasMapLayer* mapLayer = nullptr;
  std::vector<engine::Sprite*> dots;
  /// The field's blocking points of this frame, gathered once for all dots (kept between
  /// frames so that a steady frame allocates nothing).
  std::vector<engine::Vec2> blockers;
  int dotLast = kDotCount - 1;
};
