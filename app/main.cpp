// bubblejar on the desktop: parse the options, bring the services up, run the application.
#include <iostream>

#include "Classes/AppDelegate.h"
#include "DesktopOptions.h"
#include "DesktopSession.h"
#include "ScriptedRun.h"
#include "engine/demo/DemoScene.h"
#include "engine/platform/NativeRegistry.h"
#include "session/DesktopActivity.h"

int main(int argc, char** argv) {
  DesktopOptions options;
  switch (parseDesktopOptions(argc, argv, options, std::cout, std::cerr)) {
    case ParseResult::ShowedHelp: return 0;
    case ParseResult::Error: return 2;
    case ParseResult::Run: break;
  }
  // Decided before any session exists, because runScripted changes its own copy of the options and
  // builds its session from that. The engine demo below is therefore reached only by unscripted
  // runs.
  if (wantsScriptedRun(options)) return runScripted(options);
  DesktopSession session(options);
  // Declared after the session, so it is destroyed first.
  DesktopActivity activity(options.activity, quitDesktopProgram);
  activity.install(engine::NativeRegistry::instance());
  if (options.demoEngine) {
    engine::demo::DemoApplication demo;
    return session.run(demo);
  }
  AppDelegate game;
  return session.run(game);
}
