// bubblejar on the desktop: parse the options, bring the services up, run the application.
#include <iostream>

#include "DesktopOptions.h"
#include "DesktopSession.h"
#include "engine/demo/DemoScene.h"

int main(int argc, char** argv) {
  DesktopOptions options;
  switch (parseDesktopOptions(argc, argv, options, std::cout, std::cerr)) {
    case ParseResult::ShowedHelp: return 0;
    case ParseResult::Error: return 2;
    case ParseResult::Run: break;
  }
  DesktopSession session(options);
  if (options.demoEngine) {
    engine::demo::DemoApplication demo;
    return session.run(demo);
  }
  // The game's application goes here; until it exists the engine's demo stands in for it.
  engine::demo::DemoApplication game;
  return session.run(game);
}
