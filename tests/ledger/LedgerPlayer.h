#pragma once
// A seeded random player for the ledger runs. It runs inside the program's own frame loop
// (DesktopSession with the desktop activity, as `bubblejar --headless` runs it) and plays as a
// person would, through touches at the places where things are drawn: the welcome screen, the
// level map, gift boxes, matches (shots by the autoplay bot), boosters armed and bought, pauses
// with menu, replay or resume, result dialogs with menu, replay or next, and watched videos
// (the activity's reward call). Every change to what the player owns that it causes or sees is
// told to the test on a pipe, first as pending, then as done; at each done it waits for the
// test to compare its book with the store.

#include <random>
#include <string>

#include "session/MatchAutoplay.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
}
class GameBubbleLayer;

namespace ledger {

/// The lines the player writes (one per line, space-separated):
///   F <frame>                 a frame begins (the test kills on these)
///   P reward <coins>          a video's reward is about to be handed to the game
///   P buy <booster> <size> <price>   a pack is about to be bought
///   P gift                    the gift box's chest or gift is about to be opened
///   P start                   a match is about to be started (the gift will be spent)
///   D reward | D buy | D gift <shots> | D start <level> <shots>   the pending change happened
///   X                         the pending change did not happen (the tap was not taken)
///   A <booster> | A -1        the booster armed on the launcher, as shown (-1: none)
///   W <booster>               a shot left the launcher with that booster armed
/// After each D line the player waits for one byte from the test before it plays on.
class LedgerPlayer {
 public:
  LedgerPlayer(unsigned seed, int toTest, int fromTest) : rng_(seed), out_(toTest), in_(fromTest) {}

  /// The frame hook: false when the player closes the game (after `quitAfter` frames).
  bool beforeFrame(int frame);
  int quitAfter = 1 << 30;

 private:
  void say(const std::string& line);
  void done(const std::string& line);
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  void tap(engine::Vec2 at);
  bool tapTag(const engine::Node* root, int tag);
  void watchVideo();

  void onMenus();
  void onGiftbox(engine::Node* box);
  void onMatch(GameBubbleLayer* hud);
  void followBoosters(GameBubbleLayer* hud);
  bool onDialogs(GameBubbleLayer* hud);
  void checkPending(GameBubbleLayer* hud);

  std::mt19937 rng_;
  int out_, in_;
  int frame_ = 0;
  // A tap in two frames: pressed now, released by the next frame.
  bool releasing_ = false;
  engine::Vec2 tapAt_;
  // Frames to let pass before the next decision (dialogs open, screens change).
  int wait_ = 0;
  // The pending change and the frame by which it must have happened.
  std::string pending_;
  int pendingSince_ = 0, pendingUntil_ = 0;
  int buyBooster_ = -1, buySize_ = 0, buyPrice_ = 0;
  int coinsBefore_ = 0;
  int rewardFrame_ = -1;
  // The booster armed as last seen (-1: none), and the shots then.
  int armed_ = -1;
  int shotsSeen_ = -1;
  GameBubbleLayer* hudSeen_ = nullptr;
  // A dialog first seen at this frame (its buttons work once its entry has played).
  const engine::Node* dialog_ = nullptr;
  int dialogSince_ = 0;
  MatchAutoplay bot_;
};

}  // namespace ledger
