#pragma once
// The desktop's stand-in for the host activity "com/vantrelle/MainActivity": registers every
// static method the game calls with the native-interface registry, and behaves as a real
// activity would for a player at a desk.
//
// - A rewarded video is a short countdown overlay over the game; when it ends the activity
//   calls the game's reward entry point with the configured amount.
// - Video readiness, the gift advert, the native advert and the promotion icon answer as
//   configured on the command line.
// - Store page, sharing, adverts, the promotion icon and level analytics are written as JSON
//   lines to the activity log (when a path is given).
// - The back key on the main menu quits the program through the given call-back.

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/NativeInterface.h"

namespace engine {
class NativeRegistry;
}

struct DesktopActivityOptions {
  bool videoReady = true;
  bool giftAdAvailable = true;
  bool nativeAdAvailable = true;
  bool promotionIcon = true;
  /// Coins granted for a watched video.
  int32_t videoReward = 50;
  /// Length of the video's countdown, in seconds.
  float videoSeconds = 3.f;
  /// JSON-lines log of the activity's calls; empty: no log.
  std::string logPath;
};

/// Whether `name` is one of the activity's command-line options (each takes one value).
bool isDesktopActivityOption(const std::string& name);
/// Applies the option `name` with `value` ("--video-ready", "no"); false with a one-line
/// `error` when the value is not valid (the option is then left as it was).
bool setDesktopActivityOption(const std::string& name, const std::string& value,
                              DesktopActivityOptions& options, std::string& error);
std::string desktopActivityUsage();

class VideoOverlay;

class DesktopActivity {
 public:
  static constexpr const char* kClassPath = "com/vantrelle/MainActivity";

  /// `quit` is what leaving the game from its main menu does (the program's exit); a run
  /// without a window passes none.
  DesktopActivity(DesktopActivityOptions options, std::function<void()> quit);
  /// Unregisters the methods and abandons a video still playing.
  ~DesktopActivity();
  DesktopActivity(const DesktopActivity&) = delete;
  DesktopActivity& operator=(const DesktopActivity&) = delete;

  /// Registers every method of the activity in `registry`.
  void install(engine::NativeRegistry& registry);

  const DesktopActivityOptions& options() const { return options_; }
  void setVideoReady(bool ready) { options_.videoReady = ready; }
  bool isVideoPlaying() const { return video_.get() != nullptr; }

 private:
  void playVideo();
  void videoEnded(bool watched);
  using LogFields = std::vector<std::pair<const char*, engine::NativeValue>>;
  /// Appends one JSON line {"ms": clock, "call": call, fields...} to the activity log.
  void writeLog(const char* call, const LogFields& fields = {});

  DesktopActivityOptions options_;
  std::function<void()> quit_;
  engine::NativeRegistry* registry_ = nullptr;
  engine::RefPtr<VideoOverlay> video_;
  std::ofstream log_;
};
