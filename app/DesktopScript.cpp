#include "DesktopScript.h"

#include <fstream>
#include <sstream>

#include "engine/backend/Renderer.h"
#include "engine/core/Director.h"
#include "engine/services/Log.h"

namespace {
bool readPoint(std::istringstream& in, engine::Vec2& p) {
  float x = 0.f, y = 0.f;
  if (!(in >> x >> y)) return false;
  p = engine::Vec2(x, y);
  return true;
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
    if (*end != 0 || frame < 0 || frame > 100000000) return fail("a frame number comes first");
    if (frame < lastFrame) return fail("frames must not decrease");
    lastFrame = int(frame);
    std::string command;
    in >> command;
    ScriptStep step;
    step.frame = int(frame);
    if (command == "tap" || command == "press" || command == "move" || command == "release") {
      if (!readPoint(in, step.point)) return fail("a touch needs x and y");
      step.kind = command == "move"      ? ScriptStep::Kind::Move
                  : command == "release" ? ScriptStep::Kind::Release
                                         : ScriptStep::Kind::Press;
      steps_.push_back(step);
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

void DesktopScript::runFrame(int frame) {
  engine::Director& d = engine::Director::instance();
  while (next_ < steps_.size() && steps_[next_].frame <= frame) {
    const ScriptStep& s = steps_[next_++];
    switch (s.kind) {
      case ScriptStep::Kind::Press: d.queueTouchBegan(0, s.point); break;
      case ScriptStep::Kind::Move: d.queueTouchMoved(0, s.point); break;
      case ScriptStep::Kind::Release: d.queueTouchEnded(0, s.point); break;
      case ScriptStep::Kind::Back: d.queueBackKey(); break;
      case ScriptStep::Kind::Screenshot: {
        engine::Renderer* r = d.getRenderer();
        if (!r || !r->saveScreenshot(s.path)) {
          ++failedScreenshots_;
          engine::log("script: cannot save the screenshot \"%s\"", s.path.c_str());
        }
        break;
      }
    }
  }
}
