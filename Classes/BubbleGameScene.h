#pragma once
// The match scene's layer (tag 41): owns the physics world by pointer (the playfield destroys
// it), draws the background and the side bars of wide screens, hosts the HUD layer, forwards
// touches and the back key to it, and drives the match's frame.

#include "engine/core/Layer.h"

class b2World;
class GameBubbleLayer;

namespace engine {
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class BubbleGameScene : public engine::Layer {
 public:
  static constexpr int kTag = 41;
  static constexpr const char* kBackground = "UI/UI/bg/bg_game.jpg";
  /// Box2D gravity of the match, metres per second squared.
  static constexpr float kGravityY = -15.f;

  /// A scene whose only child is a new match layer for the current level.
  static engine::Scene* scene();
  static BubbleGameScene* create();
  bool init();

  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;
  void keyBackClicked() override;
  /// The HUD's frame (which runs the playfield's), then the queued removal sound.
  void update(float dt) override;

  GameBubbleLayer* hudLayer = nullptr;
  /// True unless the player bought ad removal; set during initialisation.
  bool showAds = false;
  b2World* world = nullptr;
  /// Carries some combo effects.
  engine::Sprite* effectNode = nullptr;

 protected:
  BubbleGameScene();
  ~BubbleGameScene() override;

 private:
  void addBackground();
  void addSideBars();
};
