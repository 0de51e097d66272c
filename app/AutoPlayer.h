#pragma once
// Plays matches by itself through the same touches a player makes (for unattended runs and
// the end-to-end test): whenever the launcher is ready it aims at the lowest open bubble of
// the shot's kind, or at the lowest open bubble of any kind when none matches, and lifts the
// finger there. It stops touching while a dialog is up over the match.

class atlasMapLayer;

class AutoPlayer {
 public:
  /// Frames the finger stays down while aiming.
  static constexpr int kAimFrames = 3;
  /// Frames to wait after a shot before looking again.
  static constexpr int kRestFrames = 20;

  /// Call before every frame: queues the touches of that frame.
  void runFrame(int frame);
  int shotsFired() const { return shots_; }

 private:
  static atlasMapLayer* runningField();
  bool chooseTarget(atlasMapLayer* field, float& x, float& y) const;

  int pressedAt_ = -1;
  int restUntil_ = 0;
  float aimX_ = 0.f, aimY_ = 0.f;
  int shots_ = 0;
};
