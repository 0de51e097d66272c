// The editor's window as a designer uses it, under a virtual X server: the mouse and the keys
// go in through X (xdotool), where each control is drawn. The editor says where it drew its
// controls and what it is doing in a small map file (BJ_EDITOR_WIDGETS) and saves
// screenshots on F12 (BJ_EDITOR_SHOTS).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "FieldGrid.h"
#include "LevelFolder.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool onPath(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, int fd3 = -1,
            const std::string& output = "/dev/null") {
  std::vector<char*> argv, envp;
  std::vector<std::string> a = args, e = env;
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (char** p = environ; *p; ++p) e.push_back(*p);
  for (auto& s : e) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (fd3 >= 0) posix_spawn_file_actions_adddup2(&actions, fd3, 3);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

bool waitUntil(const std::function<bool()>& ready, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return ready();
}

// What the editor reports: "widget NAME x y w h" and "state NAME values...".
struct EditorMap {
  std::map<std::string, std::vector<int>> widgets;
  std::map<std::string, std::string> states;
  bool has(const std::string& w) const { return widgets.count(w) > 0; }
  std::string state(const std::string& s) const {
    auto it = states.find(s);
    return it == states.end() ? "" : it->second;
  }
};

class EditorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!onPath("Xvfb") || !onPath("xdotool"))
      GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/deps.sh installs both): the editor's "
                      "window is not tested";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    xvfb = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"}, {}, fds[1]);
    close(fds[1]);
    std::string number;
    if (xvfb > 0) {
      fcntl(fds[0], F_SETFL, O_NONBLOCK);
      waitUntil([&] {
        char buf[16];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n > 0) number.append(buf, size_t(n));
        return number.find('\n') != std::string::npos;
      }, 15);
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) GTEST_SKIP() << "Xvfb could not start: the editor's window is not tested";
    display = ":" + number.substr(0, number.find('\n'));

    // The editor saves into the first folder: a copy of the text files it may write.
    const std::string from = testsupport::contentDir();
    fs::create_directories(dir.file("c/UI"));
    fs::copy(from + "/Level", dir.file("c/Level"), fs::copy_options::recursive);
    fs::copy(from + "/CSV", dir.file("c/CSV"), fs::copy_options::recursive);
    fs::copy_file(from + "/UI/ui_cfg.json", dir.file("c/UI/ui_cfg.json"));
    fs::create_directories(BJ_EDITOR_SHOT_DIR);
    for (const auto& f : fs::directory_iterator(BJ_EDITOR_SHOT_DIR)) fs::remove(f.path());
  }

  void TearDown() override {
    if (editor > 0) {
      kill(editor, SIGTERM);
      int status = 0;
      waitpid(editor, &status, 0);
    }
    if (xvfb > 0) {
      kill(xvfb, SIGTERM);
      waitpid(xvfb, nullptr, 0);
    }
  }

  bool startEditor(int level) {
    editor = spawn({BJ_BUBBLEJAR, "--edit", std::to_string(level), "--content", dir.file("c"), "--content",
                    testsupport::contentDir(), "--silent"},
                   {"DISPLAY=" + display, "BJ_EDITOR_WIDGETS=" + dir.file("map.txt"),
                    "BJ_EDITOR_SHOTS=" + std::string(BJ_EDITOR_SHOT_DIR), "SDL_AUDIODRIVER=dummy"},
                   -1, dir.file("editor.log"));
    if (editor <= 0 || !waitUntil([&] { return read().has("save"); }, 60)) return false;
    FILE* found = popen(("DISPLAY=" + display + " xdotool search --sync --name 'bubblejar level editor'").c_str(), "r");
    char id[64] = {0};
    if (!found || !std::fgets(id, sizeof id, found)) return false;
    pclose(found);
    window = std::to_string(std::atol(id));
    // Without a window manager nothing gives the window the keyboard.
    return xdo("windowfocus --sync " + window);
  }

  EditorMap read() const {
    EditorMap m;
    std::ifstream in(dir.file("map.txt"));
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string kind, name;
      words >> kind >> name;
      if (kind == "widget") {
        std::vector<int> r(4);
        words >> r[0] >> r[1] >> r[2] >> r[3];
        m.widgets[name] = r;
      } else if (kind == "state") {
        std::string rest;
        std::getline(words, rest);
        m.states[name] = rest.empty() ? "" : rest.substr(1);
      }
    }
    return m;
  }

  // For a failure's message: the editor's last map and the end of its log.
  std::string whatTheEditorSaid() const {
    std::stringstream out;
    out << "\n-- map:\n" << std::ifstream(dir.file("map.txt")).rdbuf();
    std::ifstream log(dir.file("editor.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    out << "-- the end of the editor's log:\n";
    for (size_t i = lines.size() > 20 ? lines.size() - 20 : 0; i < lines.size(); ++i) out << lines[i] << "\n";
    return out.str();
  }

  bool xdo(const std::string& args) const {
    return std::system(("DISPLAY=" + display + " xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
  }
  bool clickAt(int x, int y, int button = 1) const {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    const bool ok = xdo("mousemove --window " + window + " " + at + " sleep 0.1 mousedown " + std::to_string(button) + " sleep 0.1 mouseup " +
                        std::to_string(button));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return ok;
  }
  bool clickWidget(const std::string& name) const {
    const EditorMap m = read();
    if (!m.has(name)) return false;
    const std::vector<int>& r = m.widgets.at(name);
    return clickAt(r[0] + r[2] / 2, r[1] + r[3] / 2);
  }
  // A design point (720 x 1280, y up) in the window, by the design area the editor reports.
  bool clickDesign(engine::Vec2 p, int button = 1) const {
    std::istringstream area(read().state("area"));
    int x = 0, y = 0, w = 0, h = 0;
    area >> x >> y >> w >> h;
    return w > 0 && clickAt(x + int(p.x * float(w) / 720.f), y + int((1280.f - p.y) * float(h) / 1280.f), button);
  }
  bool key(const std::string& keys) const { return xdo("key " + keys); }
  bool stateIs(const std::string& name, const std::string& value, double seconds) const {
    return waitUntil([&] { return read().state(name) == value; }, seconds);
  }
  void screenshot(int n) const {
    key("F12");
    EXPECT_TRUE(waitUntil([&] { return read().state("shots") == std::to_string(n); }, 10)) << "screenshot " << n;
  }

  testsupport::TempDir dir;
  std::string display, window;
  pid_t xvfb = -1, editor = -1;
};

TEST_F(EditorWindow, PaintUndoSavePlayTestAndEstimateThroughTheWindow) {
  ASSERT_TRUE(startEditor(3)) << "the editor's window did not come up";

  // Four purple bubbles under the field, one undone, saved.
  ASSERT_TRUE(clickWidget("palette:p"));
  for (int col = 0; col < 4; ++col) ASSERT_TRUE(clickDesign(leveledit::cellCentre(7, col)));
  ASSERT_TRUE(stateIs("undo", "4", 10)) << read().state("status");
  ASSERT_TRUE(key("ctrl+z"));
  ASSERT_TRUE(stateIs("undo", "3", 10));
  ASSERT_TRUE(clickWidget("save"));
  ASSERT_TRUE(stateIs("modified", "0", 10));
  screenshot(1);

  // A play-test: the guide's pages tapped through, one shot, and back with the history.
  ASSERT_TRUE(key("p"));
  ASSERT_TRUE(stateIs("playtest", "1", 10));
  const bool ready = waitUntil([&] {
    const EditorMap m = read();
    if (m.has("guide-skip")) clickAt(m.widgets.at("guide-skip")[0] + 2, m.widgets.at("guide-skip")[1] + 2);
    return m.state("match-ready") == "1";
  }, 60);
  ASSERT_TRUE(ready) << "the match did not become ready to shoot" << whatTheEditorSaid();
  auto shotsLeft = [&] { return std::atoi(read().state("shots-left").c_str()); };
  const int before = shotsLeft();
  // The launcher ignores a release while the field scrolls, and the band rule may start a
  // short scroll between the press and the release: the lowest bubble hangs on springs and can
  // swing out of the band (seen under load, where frames are long). A player taps again: so
  // does the test, only while no shot has left and the match is at rest again.
  bool fired = false;
  for (int attempt = 0; attempt < 3 && !fired; ++attempt) {
    ASSERT_TRUE(stateIs("match-ready", "1", 20)) << whatTheEditorSaid();
    if ((fired = shotsLeft() != before)) break;  // the last click's shot, counted late
    ASSERT_TRUE(clickDesign(engine::Vec2(300, 900)));
    fired = waitUntil([&] { return shotsLeft() != before; }, 5);
  }
  EXPECT_TRUE(fired) << "three clicks fired no shot" << whatTheEditorSaid();
  EXPECT_TRUE(waitUntil([&] { return shotsLeft() == before - 1; }, 5)) << "one click spent one shot";
  screenshot(2);
  ASSERT_TRUE(key("Escape"));
  ASSERT_TRUE(stateIs("playtest", "0", 20));
  EXPECT_EQ(read().state("undo"), "3") << "the edit history survives the play-test";

  // The estimate over five games.
  ASSERT_TRUE(clickWidget("estimate-games"));
  ASSERT_TRUE(key("ctrl+a") && xdo("type 5") && key("Return"));
  ASSERT_TRUE(clickWidget("estimate"));
  EXPECT_TRUE(stateIs("estimate", "5 5 5", 180)) << read().state("estimate");
  screenshot(3);

  std::string saved;
  ASSERT_TRUE(leveledit::readFile(dir.file("c/Level/Level_3.json"), saved));
  leveledit::Level level;
  std::string error;
  ASSERT_TRUE(leveledit::parseLevel(saved, level, error));
  int purple = 0;
  for (const LEVELDATA& b : level.bubbles)
    if (b.x == 7) {
      EXPECT_EQ(b.key, "p");
      EXPECT_LT(b.y, 3);
      ++purple;
    }
  EXPECT_EQ(purple, 3);
}

}  // namespace
