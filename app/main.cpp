// bubblejar on the desktop: parse the options, bring the services up, run the application.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "DesktopOptions.h"
#include "DesktopSession.h"
#include "ScriptedRun.h"
#include "engine/demo/DemoScene.h"
#include "engine/platform/NativeRegistry.h"
#include "session/DesktopActivity.h"

namespace {

// The level editor is a tool (tools/editor) and a program of its own; --edit hands over to it.
int runEditor(const DesktopOptions& options) {
  std::vector<std::string> args = {BJ_EDITOR_PROGRAM, std::to_string(options.editLevel)};
  for (const std::string& dir : options.contentDirs) {
    args.push_back("--content");
    args.push_back(dir);
  }
  if (options.silent) args.push_back("--silent");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  std::cerr << "bubblejar: cannot start the level editor " << BJ_EDITOR_PROGRAM << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  DesktopOptions options;
  switch (parseDesktopOptions(argc, argv, options, std::cout, std::cerr)) {
    case ParseResult::ShowedHelp: return 0;
    case ParseResult::Error: return 2;
    case ParseResult::Run: break;
  }
  if (!options.demoEngine && !contentFoldersUsable(options.contentDirs, std::cerr)) return 2;
  if (wantsScriptedRun(options)) return runScripted(options);
  if (options.editLevel > 0) return runEditor(options);
  DesktopSession session(options);
  DesktopActivity activity(options.activity, quitDesktopProgram);
  activity.install(engine::NativeRegistry::instance());
  if (options.demoEngine) {
    engine::demo::DemoApplication demo;
    return session.run(demo);
  }
  AppDelegate game;
  return session.run(game);
}
