/*
 * Runs argument lists through parseDesktopOptions and checks the result code, the options filled
 * in and the text sent to the two streams. The tests go through parse(), which builds the argv and
 * hands everything back in one Parsed, so no state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/DesktopOptions.h"

namespace {

struct Parsed {
  ParseResult result;
  DesktopOptions options;
  std::string out, err;
};

Parsed parse(std::vector<std::string> args) {
  // Fills argv[0], where a program's name stands. It goes in before the pointers are taken, since
  // an insert may move the strings and leave those pointers dangling.
  args.insert(args.begin(), "bubblejar");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  Parsed p;
  std::ostringstream out, err;
  p.result = parseDesktopOptions(int(argv.size()), argv.data(), p.options, out, err);
  p.out = out.str();
  p.err = err.str();
  return p;
}

TEST(DesktopOptions, DefaultsToAPortraitWindow) {
  Parsed p = parse({});
  EXPECT_EQ(p.result, ParseResult::Run);
  EXPECT_EQ(p.options.backend, engine::Backend::Window);
  EXPECT_EQ(p.options.frameSize, engine::Size(720, 1280));
}

TEST(DesktopOptions, PhonesAndWindowSizesSetTheFrame) {
  struct Case { std::vector<std::string> args; engine::Size frame; } cases[] = {
      {{"--phone", "wxga"}, {800, 1280}},
      {{"--phone", "fhd-tall"}, {1080, 2400}},
      {{"--phone", "1200x1920"}, {1200, 1920}},
      {{"--window", "640x960"}, {640, 960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    Parsed p = parse(c.args);
    EXPECT_EQ(p.result, ParseResult::Run);
    EXPECT_EQ(p.options.frameSize, c.frame);
  }
}

TEST(DesktopOptions, ScreenshotIsTakenOffscreen) {
  Parsed p = parse({"--demo-engine", "--screenshot", "shot.png"});
  EXPECT_EQ(p.result, ParseResult::Run);
  // Neither argument names a backend, yet the result is not the default Window.
  EXPECT_EQ(p.options.backend, engine::Backend::Offscreen);
  EXPECT_TRUE(p.options.demoEngine);
  EXPECT_EQ(p.options.screenshot, "shot.png");
}

TEST(DesktopOptions, EveryValueIsTaken) {
  Parsed p = parse({"--content", "a", "--content", "b", "--headless", "--frames", "30",
                    "--profile", "/tmp/p", "--seed", "-4", "--silent", "--fresh-profile"});
  ASSERT_EQ(p.result, ParseResult::Run) << p.err;
  // A repeated --content adds to the list, in the order given, and does not replace the earlier
  // one.
  EXPECT_EQ(p.options.contentDirs, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(p.options.backend, engine::Backend::Null);
  EXPECT_EQ(p.options.frames, 30);
  EXPECT_EQ(p.options.profileDir, "/tmp/p");
  EXPECT_TRUE(p.options.hasSeed);
  // "-4" after --seed must be read as its value, though it starts with a dash like an option.
  EXPECT_EQ(p.options.seed, -4);
  EXPECT_TRUE(p.options.silent);
  EXPECT_TRUE(p.options.freshProfile);
}

TEST(DesktopOptions, BadCommandLinesSayWhatIsWrongInOneLine) {
  // The last row pairs two options that are accepted separately; its error has to point to
  // --offscreen, which is not on the command line.
  struct Case { std::vector<std::string> args; const char* mentions; } cases[] = {
      {{"--window", "720"}, "--window"},
      {{"--window", "0x100"}, "--window"},
      {{"--phone", "brick"}, "brick"},
      {{"--frames", "ten"}, "--frames"},
      {{"--frames", "-3"}, "--frames"},
      {{"--seed", "1.5"}, "--seed"},
      {{"--frames"}, "needs a value"},
      {{"--fullscreen"}, "--fullscreen"},
      {{"--headless", "--screenshot", "x.png"}, "--offscreen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    Parsed p = parse(c.args);
    EXPECT_EQ(p.result, ParseResult::Error);
    EXPECT_NE(p.err.find(c.mentions), std::string::npos) << p.err;
    // Exactly one newline: the message ends its line and nothing follows it.
    EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err;
  }
}

TEST(DesktopOptions, HelpListsEveryOption) {
  Parsed p = parse({"--help"});
  EXPECT_EQ(p.result, ParseResult::ShowedHelp);
  for (const char* option : {"--content", "--window", "--phone", "--offscreen", "--headless",
                             "--frames", "--screenshot", "--profile", "--fresh-profile", "--seed",
                             "--silent", "--demo-engine"}) {
    EXPECT_NE(p.out.find(option), std::string::npos) << option;
  }
}

}  // namespace
