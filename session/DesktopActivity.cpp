/*
 * Answers on the desktop the static Java methods that the game calls on its Android activity.
 * Command-line options are parsed into a struct that decides the answers, and install() registers
 * one handler per method. Most handlers only write a JSON line or return an option; playing a
 * video is the one with a longer path. It puts an overlay on the running scene, whose countdown or
 * early removal reports back once, and only a full countdown pays coins through the game's own JNI
 * entry point. The destructor undoes both links to this object, the overlay's call-back and the
 * registered handlers.
 */
#include "DesktopActivity.h"

#include <cmath>
#include <cstdlib>

#include "rapidjson/stringbuffer.h"
#include "rapidjson/writer.h"

#include "Classes/OpJni.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/platform/NativeRegistry.h"
#include "engine/services/Clock.h"
#include "engine/services/Log.h"

namespace {

// Above every screen of the game (the coin reward screen sits at 10000).
constexpr int kOverlayZOrder = 1000000;
// Takes every touch before any screen of the game does.
constexpr int kOverlayTouchPriority = -1000000;

// Matching is exact and case-sensitive, so "Yes" is refused. On a refusal `out` keeps its value,
// which lets the caller pass the option's own field and still have the default after an error.
bool parseYesNo(const std::string& value, bool& out) {
  if (value == "yes" || value == "1" || value == "true") {
    out = true;
    return true;
  }
  if (value == "no" || value == "0" || value == "false") {
    out = false;
    return true;
  }
  return false;
}

}  // namespace

// The rewarded video: a dark full-window layer with a countdown that swallows every touch, as
// a real video player does. `ended(true)` when the countdown runs out; `ended(false)` when the
// overlay leaves the stage earlier (the scene under it was replaced).
class VideoOverlay : public engine::Layer {
 public:
  static VideoOverlay* create(float seconds, std::function<void(bool)> ended) {
    auto* overlay = engine::makeAutoreleased<VideoOverlay>();
    overlay->build(seconds, std::move(ended));
    return overlay;
  }

  VideoOverlay() = default;

  /// Forgets the call-back (its owner is going away).
  void abandon() { ended_ = nullptr; }

  // Claiming the touch here works together with the swallow flag given in build(): the screens
  // underneath never see it.
  bool onTouchBegan(engine::Touch*) override { return true; }

  // Covers the scene being replaced in mid-video. After a full countdown this runs too, through
  // removeFromParent(), but finish() has then already reported and does nothing.
  void onExit() override {
    engine::Layer::onExit();
    finish(false);
  }

 private:
  void build(float seconds, std::function<void(bool)> ended) {
    ended_ = std::move(ended);
    // Must be set before the label is created, because countdownText() reads it.
    left_ = seconds;
    const engine::Size size = engine::Director::instance().getWinSize();
    setContentSize(size);
    addChild(engine::ColorLayer::create(engine::Color4B(0, 0, 0, 230)));
    auto* title = engine::LabelTTF::create("Rewarded video", "", 40.f);
    title->setPosition(size.width * 0.5f, size.height * 0.5f + 60.f);
    addChild(title);
    countdown_ = engine::LabelTTF::create(countdownText(), "", 96.f);
    countdown_->setPosition(size.width * 0.5f, size.height * 0.5f - 40.f);
    addChild(countdown_);
    registerTargetedTouches(kOverlayTouchPriority, true);
    schedule([this](float dt) { step(dt); }, 0.f, "video_countdown");
  }

  // With 2.1 seconds left it shows "3", with exactly 2.0 it shows "2". A last step that overshoots
  // below zero shows "0" and not a negative number.
  std::string countdownText() const {
    // Whole seconds left, rounded up: "3", "2", "1", then the video ends.
    return std::to_string(left_ > 0.f ? static_cast<int>(std::ceil(left_)) : 0);
  }

  void step(float dt) {
    left_ -= dt;
    countdown_->setString(countdownText());
    if (left_ > 0.f) return;
    unschedule("video_countdown");
    // Reporting comes before the removal: removeFromParent() leads to onExit(), which would
    // otherwise report the video as not watched and cost the player the reward.
    finish(true);
    removeFromParent();
  }

  // Reports the end at most once. The call-back is moved out and the member cleared before the
  // call, so a second finish(), even one made from within the call-back, stops at the first line.
  // The explicit nullptr is needed because a moved-from std::function is not guaranteed to be
  // empty.
  void finish(bool watched) {
    if (!ended_) return;
    std::function<void(bool)> ended = std::move(ended_);
    ended_ = nullptr;
    ended(watched);
  }

  // Empty once the end has been reported or the owner has called abandon().
  std::function<void(bool)> ended_;
  engine::LabelTTF* countdown_ = nullptr;
  float left_ = 0.f;
};

// These names must stay in step with the ones handled in setDesktopActivityOption() and listed in
// desktopActivityUsage().
bool isDesktopActivityOption(const std::string& name) {
  for (const char* option : {"--video-ready", "--gift-ad", "--native-ad", "--promo-icon",
                             "--video-reward", "--activity-log"}) {
    if (name == option) return true;
  }
  return false;
}

// Returns false with a message in `error` when the name is unknown or the value is refused;
// `options` is then unchanged.
bool setDesktopActivityOption(const std::string& name, const std::string& value,
                              DesktopActivityOptions& options, std::string& error) {
  // The yes/no options share one parse: the name only picks the field to write. It stays null for
  // the other options, which are handled further down.
  bool* flag = nullptr;
  if (name == "--video-ready") flag = &options.videoReady;
  if (name == "--gift-ad") flag = &options.giftAdAvailable;
  if (name == "--native-ad") flag = &options.nativeAdAvailable;
  if (name == "--promo-icon") flag = &options.promotionIcon;
  if (flag) {
    if (parseYesNo(value, *flag)) return true;
    error = name + " wants yes or no, not \"" + value + "\"";
    return false;
  }
  if (name == "--video-reward") {
    char* end = nullptr;
    const long amount = std::strtol(value.c_str(), &end, 10);
    // An empty value needs its own test, since strtol would read it as 0 with nothing left over.
    // Requiring the end of the string refuses "50x", and a number too large for a long is clamped
    // by strtol and so fails the upper limit.
    if (!value.empty() && *end == '\0' && amount >= 0 && amount <= 1000000) {
      options.videoReward = static_cast<int32_t>(amount);
      return true;
    }
    error = "--video-reward wants a number of coins from 0 to 1000000, not \"" + value + "\"";
    return false;
  }
  if (name == "--activity-log") {
    if (!value.empty()) {
      options.logPath = value;
      return true;
    }
    error = "--activity-log wants a file path";
    return false;
  }
  error = "unknown option \"" + name + "\"";
  return false;
}

std::string desktopActivityUsage() {
  static const char* const kLines[][2] = {
      {"--video-ready yes|no", "a rewarded video can be shown (default yes)"},
      {"--video-reward N", "coins granted for a watched video (default 50)"},
      {"--gift-ad yes|no", "the gift-box advert is available (default yes)"},
      {"--native-ad yes|no", "a native advert can be placed (default yes)"},
      {"--promo-icon yes|no", "the promotion icon is shown (default yes)"},
      {"--activity-log FILE", "write the activity's calls as JSON lines to FILE"},
  };
  // The same columns as the program's other options: the text starts at column 23.
  std::string usage;
  for (const auto& line : kLines) {
    std::string option = std::string("  ") + line[0];
    // "  --native-ad yes|no" is exactly 20 characters and gets two spaces. "  --promo-icon yes|no"
    // is 21, so its text goes on a new line behind 22 spaces. The limit also keeps the unsigned
    // subtraction below from wrapping round.
    const bool fits = option.size() <= 20;
    option += fits ? std::string(22 - option.size(), ' ') : "\n" + std::string(22, ' ');
    usage += option + line[1] + "\n";
  }
  return usage;
}

DesktopActivity::DesktopActivity(DesktopActivityOptions options, std::function<void()> quit)
    : options_(std::move(options)), quit_(std::move(quit)) {
  if (!options_.logPath.empty()) {
    // Each run starts an empty log. A file that cannot be opened is reported but not fatal, as
    // writeLog() skips a log that is not open.
    log_.open(options_.logPath, std::ios::out | std::ios::trunc);
    if (!log_) engine::log("activity log: cannot write %s", options_.logPath.c_str());
  }
}

DesktopActivity::~DesktopActivity() {
  // A video still playing holds a call-back that captures this object, so it is cut off before the
  // object goes away.
  if (video_) video_->abandon();
  if (!registry_) return;
  static const char* const kMethods[][2] = {
      {"callOnBackPressed", "()V"}, {"callToMarket", "()V"},     {"callShare", "()V"},
      {"hiddenBanner", "()V"},      {"callIsVideoReady", "()Z"}, {"playVideo", "()V"},
      {"GiftAdAvailable", "()Z"},   {"giftAd", "()V"},           {"checkNativeAd", "()Z"},
      {"gameResultAd", "(FI)V"},    {"hiddenNativeAd", "()V"},   {"showNativeAdByUp", "()V"},
      {"hasDevAdSwitch", "()Z"},    {"clickIcon", "()V"},        {"umengStartLevel", "(I)V"},
      {"umengFinishLevel", "(I)V"}, {"umengFialLevel", "(I)V"},
  };
  // The handlers capture `this`, so every name and signature registered in install() has to be in
  // the table above. A method added there needs a row here. The registry must outlive this object.
  for (const auto& method : kMethods) {
    registry_->unregisterStaticMethod(kClassPath, method[0], method[1]);
  }
}

void DesktopActivity::install(engine::NativeRegistry& registry) {
  registry_ = &registry;
  using engine::NativeArgs;
  using engine::NativeValue;
  const auto none = NativeValue(std::monostate{});
  // A method that only reports that it was called.
  auto logged = [this, none](const char* call) {
    return [this, call, none](const NativeArgs&) {
      writeLog(call);
      return none;
    };
  };
  // Takes a pointer to the option, not its value, so the field is read at each call. These queries
  // are not logged.
  auto answer = [](const bool* value) {
    return [value](const NativeArgs&) { return NativeValue(*value); };
  };
  auto level = [this, none](const char* call) {
    return [this, call, none](const NativeArgs& args) {
      writeLog(call, {{"level", args[0]}});
      return none;
    };
  };

  registry.registerStaticMethod(kClassPath, "callOnBackPressed", "()V",
                                [this, none](const NativeArgs&) {
                                  // Logged first, so the line is already flushed to disk if
                                  // quitting ends the program.
                                  writeLog("callOnBackPressed");
                                  if (quit_) quit_();
                                  return none;
                                });
  registry.registerStaticMethod(kClassPath, "callToMarket", "()V", logged("callToMarket"));
  registry.registerStaticMethod(kClassPath, "callShare", "()V", logged("callShare"));
  registry.registerStaticMethod(kClassPath, "hiddenBanner", "()V", logged("hiddenBanner"));
  registry.registerStaticMethod(kClassPath, "callIsVideoReady", "()Z",
                                [this](const NativeArgs&) {
                                  // A player cannot start a second video while one plays.
                                  return NativeValue(options_.videoReady && !video_);
                                });
  registry.registerStaticMethod(kClassPath, "playVideo", "()V", [this, none](const NativeArgs&) {
    playVideo();
    return none;
  });
  registry.registerStaticMethod(kClassPath, "GiftAdAvailable", "()Z",
                                answer(&options_.giftAdAvailable));
  registry.registerStaticMethod(kClassPath, "giftAd", "()V", logged("giftAd"));
  registry.registerStaticMethod(kClassPath, "checkNativeAd", "()Z",
                                answer(&options_.nativeAdAvailable));
  registry.registerStaticMethod(kClassPath, "gameResultAd", "(FI)V",
                                [this, none](const NativeArgs& args) {
                                  writeLog("gameResultAd",
                                           {{"position", args[0]}, {"show", args[1]}});
                                  return none;
                                });
  registry.registerStaticMethod(kClassPath, "hiddenNativeAd", "()V", logged("hiddenNativeAd"));
  registry.registerStaticMethod(kClassPath, "showNativeAdByUp", "()V",
                                logged("showNativeAdByUp"));
  registry.registerStaticMethod(kClassPath, "hasDevAdSwitch", "()Z",
                                answer(&options_.promotionIcon));
  registry.registerStaticMethod(kClassPath, "clickIcon", "()V", logged("clickIcon"));
  registry.registerStaticMethod(kClassPath, "umengStartLevel", "(I)V", level("umengStartLevel"));
  registry.registerStaticMethod(kClassPath, "umengFinishLevel", "(I)V",
                                level("umengFinishLevel"));
  registry.registerStaticMethod(kClassPath, "umengFialLevel", "(I)V", level("umengFialLevel"));
}

void DesktopActivity::playVideo() {
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  // Refuses when videos are switched off, when one is already playing, or when there is no running
  // scene to carry the overlay.
  if (!options_.videoReady || video_ || !scene) {
    // A video provider with nothing loaded ignores the request; no reward follows.
    writeLog("playVideo", {{"started", false}});
    return;
  }
  writeLog("playVideo", {{"started", true}});
  video_ = VideoOverlay::create(options_.videoSeconds, [this](bool watched) {
    videoEnded(watched);
  });
  // As a child of the running scene the overlay leaves the stage with it, and that is how a scene
  // change ends the video without a reward.
  scene->addChild(video_.get(), kOverlayZOrder);
}

void DesktopActivity::videoEnded(bool watched) {
  // Cleared before the reward is paid, so that if the game asks during that call, callIsVideoReady
  // no longer counts this video as playing.
  video_.reset();
  writeLog("videoEnded", {{"watched", watched}, {"reward", watched ? options_.videoReward : 0}});
  if (watched) {
    Java_com_vantrelle_MainActivity_coinsReward(nullptr, nullptr, options_.videoReward);
  }
}

// Writes one JSON object: the time, the call's name, then the fields in the order given.
void DesktopActivity::writeLog(const char* call, const LogFields& fields) {
  if (!log_.is_open()) return;
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
  // Keeps floats short: 0.1f widened to double is 0.100000001..., and is written as 0.1.
  json.SetMaxDecimalPlaces(4);
  json.StartObject();
  json.Key("ms");
  json.Int64(engine::currentTimeMillis());
  json.Key("call");
  json.String(call);
  for (const auto& field : fields) {
    json.Key(field.first);
    // Exactly one of these tests matches a field's type. A type without a branch here would leave
    // a key with no value and break the line's JSON.
    if (const bool* b = std::get_if<bool>(&field.second)) json.Bool(*b);
    if (const int32_t* n = std::get_if<int32_t>(&field.second)) json.Int(*n);
    if (const float* f = std::get_if<float>(&field.second)) json.Double(*f);
    if (std::holds_alternative<std::monostate>(field.second)) json.Null();
  }
  json.EndObject();
  // One flushed line per call: the log survives the program being killed.
  log_ << buffer.GetString() << '\n' << std::flush;
}
