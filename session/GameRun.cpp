/*
 * Points the file services at a profile folder, brings the services up on it and seeds the random
 * numbers; the destructor takes this down, and run only installs the hooks and hands control to
 * the engine.
 */
#include "session/GameRun.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"
#include "session/Session.h"

namespace fs = std::filesystem;

namespace session {

namespace {
std::string makeTempFolder() {
  // mkdtemp replaces the X's in place, so pattern afterwards holds the folder's real name.
  std::string pattern = (fs::temp_directory_path() / "bubblejar-profile-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : "";
}
}  // namespace

GameRun::GameRun(const RunSetup& setup) {
  engine::FileUtils& files = engine::FileUtils::instance();
  std::string profile = setup.profileDir;
  if (setup.freshProfile) {
    freshProfileDir_ = makeTempFolder();
    profile = freshProfileDir_;
  }
  if (!profile.empty()) files.setWritablePath(profile);
  Setup services;
  services.contentDirs = setup.contentDirs;
  // Read after setWritablePath, so that the store lands in the chosen profile.
  services.storePath = storePath_ = files.getWritablePath() + "settings.db";
  bringUp(services);
  srand48(setup.hasSeed ? setup.seed : long(std::time(nullptr)));
}

GameRun::~GameRun() {
  tearDown();
  engine::TextureCache::instance().removeAllTextures();
  if (!freshProfileDir_.empty()) {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(freshProfileDir_, ec);
  }
}

int GameRun::run(engine::Application& app, engine::RunOptions options, const FrameHooks& hooks,
                 std::string& error) {
  hooks.installIn(options);
  return engine::run(app, options, error);
}

}  // namespace session
