/*
 * Gives the process one temporary content folder, made on the first setUp() and deleted at exit,
 * into which writeContent() puts the input files. setUp() must run first, since the other
 * functions do not create the folder.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace fs = std::filesystem;

namespace fuzzsupport {
namespace {

std::string& folder() {
  static std::string path;
  return path;
}

void removeFolder() {
  std::error_code ec;
  if (!folder().empty()) fs::remove_all(folder(), ec);
}

}  // namespace

void setUp() {
  if (!folder().empty()) return;
  std::string pattern = (fs::temp_directory_path() / "bubblejar-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("bubblejar fuzz: mkdtemp");
    std::abort();
  }
  folder() = pattern;
  // Registered after the static string in folder() was built, so at exit the handler runs before
  // that string is destroyed.
  std::atexit(removeFolder);
  engine::FileUtils::instance().addSearchPath(folder(), true);
  engine::FileUtils::instance().setWritablePath(folder());
  // Log lines are formatted (that is part of what is tested) but not printed.
  engine::setLogSink([](const std::string&) {});
}

void writeContent(const std::string& relative, const uint8_t* data, size_t size) {
  // The path must be relative: joining an absolute one would discard the folder.
  fs::path path = fs::path(folder()) / relative;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void forgetBetweenInputs() { engine::clearContentMisses(); }

}  // namespace fuzzsupport
