#pragma once
// One headless match played by the bot in this process: a fresh profile, the given level and
// seed, no continuation offers (no video, rating already done), and the game torn down after.

#include <functional>
#include <string>
#include <vector>

#include "engine/backend/Runner.h"
#include "session/AutoplayBot.h"
#include "session/DesktopActivity.h"
#include "session/GameRun.h"
#include "tools/sim/Proof.h"

struct SimMatchOptions {
  std::vector<std::string> contentDirs;
  int level = 1;
  long seed = 1;
  int frameLimit = AutoplayBot::kDefaultFrameLimit;
  PlayerModel model = PlayerModel::Casual;
  /// The bot taps the booster slots when a booster is worth it; false: plain shots only.
  bool boosters = true;
  /// Recording of the match's inputs as a scenario (replayable with --replay); "" = none.
  std::string recordPath;
  /// When set, receives the recording as a scenario, and the trace of the match (Proof.h).
  Scenario* recording = nullptr;
  MatchTracer* tracer = nullptr;
  /// Ends the run as soon as the goal is reached (the finale and its score are not played).
  bool stopAtGoal = false;
  /// Called before and after the bot looks at the match ahead of each frame, so that a caller
  /// can time the frames apart from the bot's own planning.
  std::function<void(int frame)> beforeBot;
  std::function<void(int frame)> afterBot;
  /// When set, the run goes on after the bot is done (the result dialog is up): each frame it
  /// is called instead of the bot, until it returns false (or the frame limit is reached).
  std::function<bool(int frame)> afterEnd;
};

/// A headless run for the bot: null renderer, fresh profile, silent, seeded, and losses taken as
/// they come (no video to continue with, no gift box before a level).
struct HeadlessBotRun {
  session::RunSetup setup;
  engine::RunOptions options;
  DesktopActivityOptions activity;
};
HeadlessBotRun headlessBotRun(const std::vector<std::string>& contentDirs, long seed);

/// Plays one match to its end (or the frame limit).
MatchOutcome playSimMatch(const SimMatchOptions& options);
