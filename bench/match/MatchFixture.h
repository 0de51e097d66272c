#pragma once
// A real match on a 720 x 1280 screen, headless (null renderer), for the match benchmarks: its
// level loaded (bench/fixtures before the content), the opening scroll over and the launcher
// up, and the few player actions the benchmarks repeat.
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/backend/NullRenderer.h"
#include "engine/base/Types.h"

class atlasMapLayer;

namespace bench {

constexpr float kTick = 1.f / 60.f;
/// The first real level's field with a budget and goal play cannot exhaust (bench/fixtures).
constexpr int kSmallLevel = 9001;
/// All 200 rows filled, 2,100 bubbles (bench/fixtures).
constexpr int kFullLevel = 9200;

enum Situation { kQuiet = 0, kShot = 1, kFinale = 2 };

inline double microsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

struct Match {
  /// Opens a match of `level` and plays its opening until the launcher is ready.
  explicit Match(int level);
  ~Match();
  atlasMapLayer* field() const;
  /// The opening has ended, nothing scrolls and the launcher is still.
  bool ready() const;
  bool canShoot() const;
  static void tap(engine::Vec2 p);
  /// A point well off the vertical, so that shots bounce off the walls on their way up.
  engine::Vec2 aimPoint(int shot) const;
  /// Before a frame of the shot situation: fire when the launcher is ready, and keep the aim
  /// line drawn towards the next aim point (a new shot bubble switches it off).
  void keepShooting();
  /// The finale of a won level: the whole field is cut loose (the HUD does this inside a frame).
  void startFinale();
  /// Brings the match into `situation` before the measured frames.
  void enter(Situation situation);

  engine::NullRenderer renderer;
  std::filesystem::path store;
  int shots = 0;
};

}  // namespace bench
