// The match's controls clicked in the real window backend: the whole game runs in an SDL window
// on a virtual X display (Xvfb), and xdotool clicks the mouse where each control is drawn, so
// the clicks travel the player's road (X server, SDL's events, the window backend's mouse as
// the first finger, the director's queue, the dispatcher). Each step checks what the control
// does and that no shot left the launcher. Skipped, saying why, where Xvfb or xdotool is not
// installed (scripts/deps.sh installs both).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "Classes/BubbleGameScene.h"
#include "Classes/GameBubble.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/GlobalData.h"
#include "Classes/UiConfig.h"
#include "Classes/UserData.h"
#include "Classes/atlasMapLayer.h"
#include "Classes/majorScene.h"
#include "engine/backend/Runner.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/NativeRegistry.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLayer.h"
#include "session/DesktopActivity.h"
#include "session/FrameHooks.h"
#include "session/GameRun.h"
#include "session/RunningMatch.h"
#include "support/TestSupport.h"

namespace {

bool installed(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

/// An X server of its own for the test, on the first free display; stopped with the object.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "480x800x24",
             "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // Xvfb writes its display number, then a newline, once it accepts clients. The pipe is
    // read to the newline: closed after the digits alone, it would fail Xvfb's second write,
    // which Xvfb takes for a fatal error.
    std::string number;
    char c = 0;
    while (pid_ > 0 && number.size() < 16) {
      const ssize_t n = read(fds[0], &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (c == '\n' && !number.empty()) display_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& name() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

/// One click of the walk: what to set up first, the control to click and what must follow.
struct Click {
  const char* what;
  /// Frames before the click: a dialog's buttons wake when its entry is over.
  int settle;
  std::function<void()> prepare;  // may be empty
  std::function<engine::Widget*()> control;
  std::function<bool()> done;     // the effect has come
};

engine::Widget* hudWidget(const char* name) {
  GameBubbleLayer* hud = runningHud();
  return hud && hud->uiLayer ? hud->uiLayer->getWidgetByName(name) : nullptr;
}

engine::Widget* dialogWidget(engine::Node* dialog, const char* name) {
  if (!dialog) return nullptr;
  for (engine::Node* child : dialog->getChildren())
    if (auto* layer = dynamic_cast<engine::WidgetLayer*>(child))
      if (engine::Widget* w = layer->getWidgetByName(name)) return w;
  return nullptr;
}

bool armedAs(int slot) {
  GameBubbleLayer* hud = runningHud();
  GameBubble* shot = runningPlayfield() ? runningPlayfield()->shotBubble : nullptr;
  if (!hud || !shot) return false;
  const bool flags[3] = {hud->skillArmed1, hud->skillArmed2, hud->skillArmed3};
  const bool kinds[3] = {shot->getIsZhaDan(), shot->getIsHuoQiu(), shot->getIsCaiQiu()};
  return flags[slot] && kinds[slot];
}

bool purchaseFor(int slot) {
  GameBubbleLayer* hud = runningHud();
  if (!hud || !hud->buyDialog) return false;
  const int index[3] = {hud->skillIndex1, hud->skillIndex2, hud->skillIndex3};
  return GlobalData::sharedGlobalData()->getBuySkillType() == index[slot];
}

void emptyBoosters() {
  GameBubbleLayer* hud = runningHud();
  GlobalData* g = GlobalData::sharedGlobalData();
  for (int index : {hud->skillIndex1, hud->skillIndex2, hud->skillIndex3})
    g->SetXXSkillNum(index, 0);
}

// Frames before a click on the HUD (its counts refreshed) and on a dialog (its entry over), and
// the most frames an effect may take to show.
constexpr int kHudFrames = 5;
constexpr int kEntryFrames = 75;
constexpr int kEffectFrames = 120;
constexpr int kMatchFrames = 1800;

std::vector<Click> matchClicks() {
  auto pause = [] { return runningHud() ? runningHud()->pauseDialog : nullptr; };
  auto buy = [] { return runningHud() ? runningHud()->buyDialog : nullptr; };
  auto purchaseClosed = [buy] { return buy() == nullptr; };
  auto closePurchase = [buy] { return dialogWidget(buy(), "item_btn_close"); };
  return {
      {"pause", kHudFrames, nullptr, [] { return hudWidget("main_pause_bt"); },
       [pause] { return pause() != nullptr; }},
      {"resume", kEntryFrames, nullptr, [pause] { return dialogWidget(pause(), "btn_resume"); },
       [pause] { return pause() == nullptr; }},
      {"bomb slot", kHudFrames, nullptr, [] { return hudWidget("main_skill1_pic"); },
       [] { return armedAs(0); }},
      {"fireball slot", kHudFrames, nullptr, [] { return hudWidget("main_skill2_pic"); },
       [] { return armedAs(1); }},
      {"rainbow slot", kHudFrames, nullptr, [] { return hudWidget("main_skill3_pic"); },
       [] { return armedAs(2); }},
      {"bomb buy button", kHudFrames, emptyBoosters, [] { return hudWidget("main_skill1_bt"); },
       [] { return purchaseFor(0); }},
      {"purchase close", kEntryFrames, nullptr, closePurchase, purchaseClosed},
      {"fireball buy button", kHudFrames, nullptr, [] { return hudWidget("main_skill2_bt"); },
       [] { return purchaseFor(1); }},
      {"purchase close", kEntryFrames, nullptr, closePurchase, purchaseClosed},
      {"rainbow buy button", kHudFrames, nullptr, [] { return hudWidget("main_skill3_bt"); },
       [] { return purchaseFor(2); }},
      {"purchase close", kEntryFrames, nullptr, closePurchase, purchaseClosed},
  };
}

/// Walks the clicks through the running game, one frame at a time.
class ClickWalk {
 public:
  explicit ClickWalk(std::string display) : display_(std::move(display)), clicks_(matchClicks()) {}

  bool beforeFrame(int frame) {
    if (frame > kMatchFrames + int(clicks_.size()) * (kEntryFrames + kEffectFrames)) {
      failures_.push_back("the walk ran out of frames at step " + std::to_string(step_));
      return false;
    }
    if (!inMatch_) return startMatch();
    if (step_ >= clicks_.size()) return false;
    const Click& c = clicks_[step_];
    if (waited_ == 0 && c.prepare) c.prepare();
    if (++waited_ < c.settle) return true;
    if (!clicked_) return click(c);
    if (c.done()) return next(true);
    if (waited_ > c.settle + kEffectFrames) return next(false);
    return true;
  }

  const std::vector<std::string>& failures() const { return failures_; }
  size_t clicked() const { return step_; }

 private:
  bool startMatch() {
    engine::Director& d = engine::Director::instance();
    engine::Scene* scene = d.getRunningScene();
    auto* menu =
        scene ? dynamic_cast<majorScene*>(scene->getChildByTag(majorScene::kTag)) : nullptr;
    if (!requested_ && menu && menu->isLoaded()) {
      // A level without a guide, whose pause button is live from the first shot on.
      int level = 1;
      while (UiConfig::getInstance()->getHaveGuid(level)) ++level;
      UserData::sharedUserData()->setCurrentLevel(level);
      d.replaceScene(BubbleGameScene::scene());
      requested_ = true;
      return true;
    }
    atlasMapLayer* field = runningPlayfield();
    inMatch_ = field && field->fieldReady && field->shotBubble && !field->launcherBusy &&
               gameIsSettled();
    return true;
  }

  bool click(const Click& c) {
    engine::Widget* w = c.control();
    if (!w) {
      failures_.push_back(std::string(c.what) + ": the control is not on the screen");
      return false;
    }
    shots_ = runningHud()->getLaveBubbleNum();
    shot_ = runningPlayfield()->shotBubble;
    if (windowSize_.width <= 0.f && !measureWindow()) {
      failures_.push_back("the window's size cannot be read");
      return false;
    }
    const engine::Vec2 at = engine::worldCentre(w);
    const engine::Size win = engine::Director::instance().getWinSize();
    // The window shows the whole design area scaled to its size; its y runs down.
    const int x = int(at.x * windowSize_.width / win.width + 0.5f);
    const int y = int((win.height - at.y) * windowSize_.height / win.height + 0.5f);
    char command[256];
    std::snprintf(command, sizeof command,
                  "DISPLAY=%s timeout 20 xdotool search --sync --name '^bubblejar$' "
                  "mousemove --window %%1 %d %d click 1",
                  display_.c_str(), x, y);
    if (std::system(command) != 0) {
      failures_.push_back(std::string(c.what) + ": xdotool could not click");
      return false;
    }
    clicked_ = true;
    return true;
  }

  // The window may have been made smaller to fit the screen.
  bool measureWindow() {
    const std::string command = "DISPLAY=" + display_ +
                                " timeout 20 xdotool search --sync --name '^bubblejar$' "
                                "getwindowgeometry --shell %1";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return false;
    char line[128];
    int width = 0, height = 0;
    while (std::fgets(line, sizeof line, out)) {
      std::sscanf(line, "WIDTH=%d", &width);
      std::sscanf(line, "HEIGHT=%d", &height);
    }
    pclose(out);
    windowSize_ = engine::Size(float(width), float(height));
    return width > 0 && height > 0;
  }

  bool next(bool effect) {
    const Click& c = clicks_[step_];
    if (!effect) failures_.push_back(std::string(c.what) + ": the click did nothing it should");
    if (runningHud()->getLaveBubbleNum() != shots_ || (shot_ && shot_->getIsShootBubble()))
      failures_.push_back(std::string(c.what) + ": the click fired a shot");
    ++step_;
    waited_ = 0;
    clicked_ = false;
    return true;
  }

  std::string display_;
  std::vector<Click> clicks_;
  std::vector<std::string> failures_;
  bool requested_ = false, inMatch_ = false, clicked_ = false;
  size_t step_ = 0;
  int waited_ = 0;
  int shots_ = 0;
  GameBubble* shot_ = nullptr;
  engine::Size windowSize_;
};

// Plays the walk in the window and writes what came of it to `out`: the run's status, the
// clicks made, then one line per failure.
void playWalk(const std::string& display, FILE* out) {
  setenv("DISPLAY", display.c_str(), 1);
  session::RunSetup setup;
  setup.contentDirs = {testsupport::contentDir()};
  setup.freshProfile = true;
  setup.hasSeed = true;
  setup.seed = 1;
  engine::RunOptions options;
  options.backend = engine::Backend::Window;
  options.frameSize = engine::Size(360, 640);  // a small window: less to draw, the same game
  options.silent = true;
  options.fixedStep = true;
  DesktopActivityOptions answers;
  answers.videoReady = false;
  answers.giftAdAvailable = false;
  ClickWalk walk(display);
  session::GameRun run(setup);
  DesktopActivity activity(answers, nullptr);
  activity.install(engine::NativeRegistry::instance());
  session::FrameHooks hooks;
  hooks.beforeEachFrame([&walk](int frame) { return walk.beforeFrame(frame); });
  AppDelegate game;
  std::string error;
  const int status = run.run(game, options, hooks, error);
  std::fprintf(out, "%d\n%zu\n", status, walk.clicked());
  // Why a run ended early (the window could not open, the display went away): the one clue a
  // failure seen only under load leaves behind.
  if (status != 0) std::fprintf(out, "the run ended with status %d: %s\n", status, error.c_str());
  for (const std::string& f : walk.failures()) std::fprintf(out, "%s\n", f.c_str());
  std::fflush(out);
}

TEST(WindowControls, EveryMatchControlClickedInTheWindowDoesItsPartAndFiresNoShot) {
  if (!installed("Xvfb") || !installed("xdotool"))
    GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/deps.sh installs them): the "
                    "window run of the match controls is skipped";
  VirtualDisplay display;
  if (display.name().empty()) GTEST_SKIP() << "Xvfb did not start: the window run is skipped";

  // The window runs in a process of its own, which ends without the exit handlers: what the
  // windowing libraries keep until the end is theirs, not a leak of the game's.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    FILE* out = fdopen(fds[1], "w");
    playWalk(display.name(), out);
    _exit(0);
  }
  close(fds[1]);
  FILE* in = fdopen(fds[0], "r");
  std::vector<std::string> lines;
  char line[512];
  while (std::fgets(line, sizeof line, in)) lines.emplace_back(line);
  std::fclose(in);
  int childStatus = 0;
  waitpid(child, &childStatus, 0);
  ASSERT_TRUE(WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0) << "the window run died";
  ASSERT_GE(lines.size(), 2u) << "the window run said nothing";
  EXPECT_EQ(std::stoi(lines[0]), 0) << "the window run failed";
  std::string failures;
  for (size_t i = 2; i < lines.size(); ++i) failures += lines[i];
  EXPECT_EQ(failures, "");
  EXPECT_EQ(std::stoul(lines[1]), matchClicks().size()) << "clicks made";
}

}  // namespace
