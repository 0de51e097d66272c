#pragma once
// The match scene's layer (tag 41): owns the physics world by pointer (the playfield destroys
// it), draws the background and the side bars of wide screens, hosts the HUD layer, forwards
// touches and the back key to it, and drives the match's frame.
//
// A match is built in steps (engine::StepList), so that a loading screen can spread its
// construction over the frames it waits anyway: only the match's own objects are made then.
// What a match changes outside itself (the tutorial flag, the analytics events, the gift shots
// it takes, the notifications it hears) waits for start(), in the frame that shows it.

#include "engine/core/Layer.h"

class b2World;
class GameBubbleLayer;

namespace engine {
class Scene;
class StepList;
class Sprite;
class Touch;
}  // namespace engine

class BubbleGameScene : public engine::Layer {
 public:
  static constexpr int kTag = 41;
  static constexpr const char* kBackground = "UI/UI/bg/bg_game.jpg";
  /// Box2D gravity of the match, metres per second squared.
  static constexpr float kGravityY = -15.f;

  /// A scene whose only child is a new match layer for the current level, built and started.
  static engine::Scene* scene();
  /// The same scene with its construction queued on `steps`: it is complete once they have all
  /// run, and `layer` (the match layer) must then be started before the scene is shown.
  static engine::Scene* scene(engine::StepList& steps, BubbleGameScene*& layer);
  /// Autoreleased; its construction queued on `steps`.
  static BubbleGameScene* create(engine::StepList& steps);
  bool init(engine::StepList& steps);
  /// Once built: the tutorial flag cleared, the analytics events of a level's start, the HUD
  /// started (Classes/GameBubbleLayer.h), then the frame, the back key and the touches.
  void start();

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
