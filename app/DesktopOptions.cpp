/*
 * Turns the command line into a DesktopOptions in two stages. The loop reads arguments from left
 * to right and checks each value by itself; the tests after it compare options with one another,
 * so their order on the command line does not matter there. Problems are written to err and end
 * the parse at once, leaving the options read so far in o. Callers should therefore use o only
 * when the result is Run.
 */
#include "DesktopOptions.h"

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <vector>

namespace {

struct Phone {
  const char* name;
  int width, height;
};

// Common portrait phone and tablet screens.
const Phone kPhones[] = {
    {"hd", 720, 1280},         {"wxga", 800, 1280},  {"fhd", 1080, 1920},
    {"fhd-tall", 1080, 2400},  {"wuxga", 1200, 1920},
};

// Option names and phone sizes are written out by hand here, so a new entry in kPhones or a new
// branch in the parser needs its own line in this text.
const char* kHelp =
    "usage: bubblejar [options]\n"
    "\n"
    "  --help              show this text\n"
    "  --content DIR       add DIR to the content search path (may be repeated)\n"
    "  --window WxH        screen size in pixels (default 720x1280)\n"
    "  --phone NAME        screen of a common phone: hd 720x1280, wxga 800x1280,\n"
    "                      fhd 1080x1920, fhd-tall 1080x2400, wuxga 1200x1920\n"
    "  --offscreen         draw into memory instead of a window (no display needed)\n"
    "  --headless          draw nothing at all (fastest; no screenshots)\n"
    "  --frames N          stop after N frames (off-screen and headless default: 60;\n"
    "                      with a script or a scenario, until it is played out, but\n"
    "                      at most 216000 frames, an hour of play)\n"
    "  --screenshot FILE   save the last frame as PNG (implies --offscreen)\n"
    "  --script FILE       touches, back key and screenshots by frame number\n"
    "                      (lines \"FRAME tap X Y\", \"FRAME tap @TAG\", \"FRAME back\",\n"
    "                      \"FRAME screenshot F\", \"FRAME wait TAG\", \"FRAME end\")\n"
    "  --autoplay          matches play themselves through touches (the autoplay bot);\n"
    "                      the menus and the result dialog are left to you or the script\n"
    "  --profile DIR       keep the settings store in DIR\n"
    "                      (default $XDG_DATA_HOME/bubblejar, i.e. ~/.local/share/bubblejar)\n"
    "  --fresh-profile     start from an empty settings store in a temporary folder\n"
    "  --seed N            seed the random numbers\n"
    "  --silent            play no sound\n"
    "  --verbose           also print the game's trace lines (a loading screen's ticks,\n"
    "                      the end-of-match checks)\n"
    "  --demo-engine       show the engine's demo scene instead of the game\n"
    "  --scenario FILE     play the scripted scenario FILE headless (docs/scenarios.md)\n"
    "  --report OUT        write the scenario's snapshots to OUT as JSON lines\n"
    "  --record FILE       record the game as played (seed, screen, every input) to FILE\n"
    "  --replay FILE       play a recording back headless, frame for frame\n"
    "  --edit N            edit level N of the first content folder in the level editor\n"
    "                      (a new level when N is past the last; docs/editor.md)\n";

// The phone's inputs in the window; the text sits in the options' column.
const char* kKeys =
    "\n"
    "In the window:\n"
    "  left mouse button   the finger: press, drag and lift to aim and shoot, click a button\n"
    "  Escape, Backspace   the phone's back key: pauses a match, closes the gift box, leaves\n"
    "                      the level map; on the welcome screen it quits the program\n"
    "  minimising          sends the game to the background (the music pauses)\n";

// Accepts whole sizes from 1 to 16384 a side and leaves size alone on failure. The extra %c
// catches trailing text: "720x1280" converts two items and passes, "720x1280p" converts three and
// "720" only one, so both fail.
bool parseSize(const std::string& text, engine::Size& size) {
  int w = 0, h = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0 ||
      w > 16384 || h > 16384) {
    return false;
  }
  size = engine::Size(float(w), float(h));
  return true;
}

// The whole text must be a number: "12x" stops at the x and fails, and the empty test is needed
// because strtol would end at once on the terminator with 0. The value is written even on failure.
// A number too big for long comes out as its limit, which the range tests of --frames and --edit
// turn down.
bool parseNumber(const std::string& text, long& value) {
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && end && *end == 0;
}

}  // namespace

// A repeated option overrides the earlier one, except --content, which appends. Help returns as
// soon as it is met, so nothing to its right is checked.
ParseResult parseDesktopOptions(int argc, char** argv, DesktopOptions& o, std::ostream& out,
                                std::ostream& err) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Moves i on to the value, so the loop does not read it again as an option. The next argument
    // is taken as it stands, even if it begins with dashes.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        err << "bubblejar: " << arg << " needs a value (see --help)\n";
        return false;
      }
      into = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      out << kHelp << desktopActivityUsage() << kKeys;
      return ParseResult::ShowedHelp;
    } else if (arg == "--content") {
      if (!value(v)) return ParseResult::Error;
      // Kept in the order given.
      o.contentDirs.push_back(v);
    } else if (arg == "--window") {
      if (!value(v)) return ParseResult::Error;
      if (!parseSize(v, o.frameSize)) {
        err << "bubblejar: --window wants WIDTHxHEIGHT, e.g. 720x1280, not \"" << v << "\"\n";
        return ParseResult::Error;
      }
    } else if (arg == "--phone") {
      if (!value(v)) return ParseResult::Error;
      // Names are compared exactly, case included. Text that matches none is tried as a size, so
      // --phone 900x1600 works like --window 900x1600.
      const Phone* found = nullptr;
      for (const Phone& p : kPhones) {
        if (v == p.name) found = &p;
      }
      if (found) {
        o.frameSize = engine::Size(float(found->width), float(found->height));
      } else if (!parseSize(v, o.frameSize)) {
        err << "bubblejar: unknown phone \"" << v << "\" (see --help)\n";
        return ParseResult::Error;
      }
    } else if (arg == "--offscreen") {
      // This and --headless write the same field, so the later of the two wins.
      o.backend = engine::Backend::Offscreen;
    } else if (arg == "--headless") {
      o.backend = engine::Backend::Null;
    } else if (arg == "--frames") {
      long n = 0;
      if (!value(v)) return ParseResult::Error;
      // The upper bound also keeps the value within int for the cast below.
      if (!parseNumber(v, n) || n <= 0 || n > 100000000) {
        err << "bubblejar: --frames wants a positive number, not \"" << v << "\"\n";
        return ParseResult::Error;
      }
      o.frames = int(n);
    } else if (arg == "--screenshot") {
      // Only the file name is stored here; the switch to off-screen drawing waits until after the
      // loop, so --headless is seen whether it comes before or after.
      if (!value(o.screenshot)) return ParseResult::Error;
    } else if (arg == "--script") {
      if (!value(o.script)) return ParseResult::Error;
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--profile") {
      if (!value(o.profileDir)) return ParseResult::Error;
    } else if (arg == "--fresh-profile") {
      o.freshProfile = true;
    } else if (arg == "--seed") {
      if (!value(v)) return ParseResult::Error;
      // Zero and negative seeds are accepted, so hasSeed, not the number, tells whether one was
      // given.
      if (!parseNumber(v, o.seed)) {
        err << "bubblejar: --seed wants a number, not \"" << v << "\"\n";
        return ParseResult::Error;
      }
      o.hasSeed = true;
    } else if (arg == "--silent") {
      o.silent = true;
    } else if (arg == "--verbose") {
      o.verbose = true;
    } else if (arg == "--scenario") {
      if (!value(o.scenario)) return ParseResult::Error;
    } else if (arg == "--report") {
      if (!value(o.report)) return ParseResult::Error;
    } else if (arg == "--record") {
      if (!value(o.record)) return ParseResult::Error;
    } else if (arg == "--replay") {
      if (!value(o.replay)) return ParseResult::Error;
    } else if (arg == "--demo-engine") {
      o.demoEngine = true;
    } else if (arg == "--edit") {
      long n = 0;
      if (!value(v)) return ParseResult::Error;
      // Level numbers start at 1, which leaves 0 or less to mean no editing in the tests below.
      if (!parseNumber(v, n) || n < 1 || n > 100000) {
        err << "bubblejar: --edit wants a level number from 1, not \"" << v << "\"\n";
        return ParseResult::Error;
      }
      o.editLevel = int(n);
    } else if (isDesktopActivityOption(arg)) {
      // Reached only by names that no branch above has claimed. Each of these options takes a
      // value, and the setter supplies the wording of a refusal.
      std::string problem;
      if (!value(v)) return ParseResult::Error;
      if (!setDesktopActivityOption(arg, v, o.activity, problem)) {
        err << "bubblejar: " << problem << "\n";
        return ParseResult::Error;
      }
    } else {
      err << "bubblejar: unknown option \"" << arg << "\" (see --help)\n";
      return ParseResult::Error;
    }
  }
  // An empty string stands for an option that was not given, here and in the tests below.
  if (!o.scenario.empty() && !o.replay.empty()) {
    err << "bubblejar: --scenario and --replay exclude each other\n";
    return ParseResult::Error;
  }
  if (!o.report.empty() && o.scenario.empty() && o.replay.empty() && o.record.empty()) {
    err << "bubblejar: --report goes with --scenario, --replay or --record\n";
    return ParseResult::Error;
  }
  // The backend must still be the window, so --offscreen and --headless are refused along with the
  // scripted and automatic ways of running.
  if (o.editLevel > 0 && (o.backend != engine::Backend::Window || !o.script.empty() ||
                          !o.scenario.empty() || !o.replay.empty() || o.autoplay)) {
    err << "bubblejar: --edit opens the editor's window; it goes with no other way of running\n";
    return ParseResult::Error;
  }
  if (o.editLevel > 0) o.freshProfile = true;  // a play-test never touches the real profile
  if (!o.screenshot.empty()) {
    // Screenshots are taken off-screen.
    if (o.backend == engine::Backend::Window) o.backend = engine::Backend::Offscreen;
    // The window gives way to off-screen drawing, but a headless run is refused instead of being
    // switched.
    if (o.backend == engine::Backend::Null) {
      err << "bubblejar: --headless draws nothing to save; use --offscreen with --screenshot\n";
      return ParseResult::Error;
    }
  }
  return ParseResult::Run;
}
