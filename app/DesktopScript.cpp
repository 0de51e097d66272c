/*
 * Turns a text script into timed steps and plays them into the engine's input queues. Parsing
 * leaves the steps in frame order, and playing moves one cursor, next_, forward over the ones that
 * are due. Tags are looked up when a step plays, not when it is parsed, as the node may not exist
 * earlier. A wait holds the cursor until its node shows, and delay_ then shifts the later steps.
 * Missed nodes and failed screenshots are counted for the caller and do not stop the script.
 */
#include "DesktopScript.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"

namespace {

// "@TAG" (a node's tag) or "X Y" (a design point).
bool readTarget(std::istringstream& in, ScriptStep& step) {
  std::string first;
  if (!(in >> first)) return false;
  char* end = nullptr;
  if (first[0] == '@') {
    long tag = std::strtol(first.c_str() + 1, &end, 10);
    // For a lone "@" strtol leaves end at the terminating zero, which looks like success, so the
    // length is checked too. "@12x" fails because end stops at the x.
    if (first.size() < 2 || *end != 0) return false;
    step.tag = int(tag);
    return true;
  }
  float x = std::strtof(first.c_str(), &end);
  float y = 0.f;
  if (*end != 0 || !(in >> y)) return false;
  step.point = engine::Vec2(x, y);
  return true;
}

// Null both when no scene runs and when no visible node has the tag; callers treat the two alike.
const engine::Node* visibleOnStage(int tag) {
  const engine::Scene* scene = engine::Director::instance().getRunningScene();
  return scene ? engine::findVisibleByTag(scene, tag) : nullptr;
}

}  // namespace

bool DesktopScript::parse(const std::string& text, std::string& error) {
  steps_.clear();
  next_ = 0;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  int lastFrame = 0;
  while (std::getline(lines, line)) {
    // Skipped lines count too, so the number in a message matches the line in the file.
    ++number;
    std::istringstream in(line);
    std::string first;
    if (!(in >> first) || first[0] == '#') continue;
    auto fail = [&](const std::string& why) {
      error = "script line " + std::to_string(number) + ": " + why + " (\"" + line + "\")";
      return false;
    };
    char* end = nullptr;
    long frame = std::strtol(first.c_str(), &end, 10);
    // The cap also catches numbers too big for a long, which strtol clamps, and keeps the frame
    // and a tap's extra frame within int.
    if (*end != 0 || frame < 0 || frame > 100000000) return fail("a frame number comes first");
    if (frame < lastFrame) return fail("frames must not decrease");
    lastFrame = int(frame);
    std::string command;
    in >> command;
    ScriptStep step;
    step.frame = int(frame);
    step.line = number;
    if (command == "tap" || command == "press" || command == "move" || command == "release") {
      if (!readTarget(in, step)) return fail("a touch needs x and y, or @tag");
      step.kind = command == "move"      ? ScriptStep::Kind::Move
                  : command == "release" ? ScriptStep::Kind::Release
                                         : ScriptStep::Kind::Press;
      steps_.push_back(step);
      // A tap becomes two steps with the same line and target: "30 tap 360 560" gives a press at
      // 30 and a release at 31. lastFrame moves to 31 as well, so a following line for frame 30 is
      // refused and steps_ keeps the order runFrame relies on.
      if (command == "tap") {
        step.frame += 1;
        step.kind = ScriptStep::Kind::Release;
        steps_.push_back(step);
        lastFrame = step.frame;
      }
    } else if (command == "back") {
      step.kind = ScriptStep::Kind::Back;
      steps_.push_back(step);
    } else if (command == "screenshot") {
      if (!(in >> step.path)) return fail("a screenshot needs a file");
      step.kind = ScriptStep::Kind::Screenshot;
      steps_.push_back(step);
    } else if (command == "end") {
      step.kind = ScriptStep::Kind::End;
      steps_.push_back(step);
    } else if (command == "wait") {
      if (!(in >> step.tag)) return fail("a wait needs the tag of a node");
      step.kind = ScriptStep::Kind::Wait;
      steps_.push_back(step);
    } else {
      return fail("unknown command \"" + command + "\"");
    }
  }
  return true;
}

bool DesktopScript::load(const std::string& path, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot read the script \"" + path + "\"";
    return false;
  }
  std::stringstream text;
  text << file.rdbuf();
  return parse(text.str(), error);
}

bool DesktopScript::waits() const {
  for (const ScriptStep& s : steps_) {
    if (s.kind == ScriptStep::Kind::Wait) return true;
  }
  return false;
}

const ScriptStep* DesktopScript::pendingWait() const {
  if (finished() || steps_[next_].kind != ScriptStep::Kind::Wait) return nullptr;
  return &steps_[next_];
}

// Expects next_ to be past `step` already, as runFrame leaves it: steps_[next_ - 1] is the step
// itself and steps_[next_ - 2] the one before. The shared line number tells a tap's release from
// one written on its own line, which looks its node up afresh.
bool DesktopScript::touchPoint(const ScriptStep& step, engine::Vec2& at) {
  if (step.tag < 0) {
    at = step.point;
    return true;
  }
  // The lift of a tap on a node lands where its press did, even if the press moved the node;
  // a press that found no node has nothing to lift.
  if (step.kind == ScriptStep::Kind::Release && next_ >= 2 &&
      steps_[next_ - 2].kind == ScriptStep::Kind::Press && steps_[next_ - 2].tag == step.tag &&
      steps_[next_ - 2].line == step.line) {
    at = pressedAt_;
    return pressLanded_;
  }
  const engine::Node* node = visibleOnStage(step.tag);
  if (step.kind == ScriptStep::Kind::Press) pressLanded_ = node != nullptr;
  if (!node) {
    ++missedTargets_;
    engine::log("script line %d: no node tagged %d on stage to touch", step.line, step.tag);
    return false;
  }
  at = engine::worldCentre(node);
  if (step.kind == ScriptStep::Kind::Press) pressedAt_ = at;
  return true;
}

void DesktopScript::runFrame(int frame) {
  engine::Director& d = engine::Director::instance();
  while (next_ < steps_.size() && steps_[next_].frame + delay_ <= frame) {
    const ScriptStep& s = steps_[next_];
    if (s.kind == ScriptStep::Kind::Wait) {
      if (!visibleOnStage(s.tag)) return;
      // With a wait written at 200 and the node seen at frame 230, delay_ becomes 30 and a step at
      // 260 runs at 290. The value replaces the former delay and is not added to it, because
      // `frame` already includes that.
      delay_ = frame - s.frame;
      ++next_;
      continue;
    }
    ++next_;
    engine::Vec2 at;
    switch (s.kind) {
      case ScriptStep::Kind::Press:
        if (touchPoint(s, at)) d.queueTouchBegan(0, at);
        break;
      case ScriptStep::Kind::Move:
        if (touchPoint(s, at)) d.queueTouchMoved(0, at);
        break;
      case ScriptStep::Kind::Release:
        if (touchPoint(s, at)) d.queueTouchEnded(0, at);
        break;
      case ScriptStep::Kind::Back: d.queueBackKey(); break;
      case ScriptStep::Kind::Screenshot: {
        engine::Renderer* r = d.getRenderer();
        if (!r || !r->saveScreenshot(s.path)) {
          ++failedScreenshots_;
          engine::log("script: cannot save the screenshot \"%s\"", s.path.c_str());
        }
        break;
      }
      case ScriptStep::Kind::End: ended_ = true; return;
      case ScriptStep::Kind::Wait: break;
    }
  }
}
