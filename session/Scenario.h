#pragma once
// A scripted run of the program: the screen, the random seed, content and store overrides, and
// a list of inputs at frame numbers. Read from JSON (docs/scenarios.md) and written back as
// JSON by the recorder, so a recording is itself a scenario.

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Types.h"

enum class ScenarioEventType { Down, Move, Up, Cancel, Back, Reward, Settle, Snapshot, End };

struct ScenarioEvent {
  ScenarioEventType type = ScenarioEventType::Snapshot;
  /// The frame that handles the event; -1 when it is timed by `after` instead.
  int frame = -1;
  /// Frames after the previous event was done (used when `frame` is -1).
  int after = 0;
  int id = 0;
  engine::Vec2 point;
  /// Coins of a rewarded video.
  int amount = 0;
  /// Most frames a settle may take.
  int limit = 0;
};

struct ScenarioStoreValue {
  enum class Kind { Bool, Int, Float, String, Encoded };
  std::string key;
  Kind kind = Kind::Int;
  bool boolValue = false;
  long intValue = 0;
  double floatValue = 0.0;
  std::string text;
};

struct Scenario {
  static constexpr int kDefaultSettleLimit = 3600;
  static constexpr int kMaxFrame = 10000000;

  engine::Size frameSize{720, 1280};
  bool hasSeed = false;
  long seed = 0;
  /// Settings-store folder; "" = a fresh profile in a temporary folder.
  std::string profileDir;
  /// Whether the host answers that a rewarded video is ready (it decides the continue offer).
  bool videoReady = true;
  /// Whether a gift advert is available (it decides the gift box before levels above 5).
  bool giftAd = true;
  /// The level the first match plays; 0 = whatever the store and the game choose.
  int level = 0;
  /// Files placed over the shipped content, by relative path, with their full text.
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<ScenarioStoreValue> store;
  std::vector<ScenarioEvent> events;
};

/// Reads a scenario from JSON text. False with a one-line `error` naming the place (event
/// index, member) when the text is not a valid scenario; `out` is then unspecified.
bool parseScenario(const std::string& text, Scenario& out, std::string& error);
/// parseScenario on a file's bytes; the error names the file.
bool loadScenario(const std::string& path, Scenario& out, std::string& error);
/// The scenario as JSON text that parseScenario reads back to the same scenario.
std::string writeScenario(const Scenario& scenario);
/// Writes a run's recording as a scenario file: `recording` with an end event at `endFrame`
/// (the number of frames the run made). False with a one-line `error` when the file could not
/// be written whole.
bool saveRecording(const std::string& path, Scenario recording, int endFrame, std::string& error);
/// Puts the scenario's store values into the settings store and flushes it.
void applyScenarioStore(const Scenario& scenario);
/// The event type's name in the JSON form ("down", "settle", ...).
const char* scenarioEventName(ScenarioEventType type);
