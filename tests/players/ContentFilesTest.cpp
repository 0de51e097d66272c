// Every layout, armature and shape file committed under content/ reads without fault, so a
// hand edit or a generator change that breaks a format is caught with the file named.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <rapidjson/document.h>

#include "PlayersFixtures.h"
#include "engine/anim/ArmatureData.h"
#include "engine/physics/ShapeData.h"
#include "engine/ui/LayoutData.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The environment variable takes precedence over the source tree's content folder; set but empty
// counts as not set.
std::string contentRoot() {
  const char* dir = std::getenv("BJ_PLAYERS_CONTENT");
  return dir && *dir ? dir : testsupport::sourceDir() + "/content";
}

std::string readAll(const fs::path& p) {
  // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an
  // empty string.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(ContentFiles, EveryLayoutArmatureAndShapeFileReads) {
  fs::path root = contentRoot();
  if (!fs::is_directory(root)) GTEST_SKIP() << "no content folder at " << root;
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    std::string relative = fs::relative(entry.path(), root).generic_string();
    // A new capture for each file, so the line quoted on failure belongs to the file being
    // checked.
    players::LogCapture log;
    bool ok = true;
    if (ext == ".ExportJson") {
      std::string text = readAll(entry.path());
      rapidjson::Document doc;
      doc.Parse<rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag>(text.c_str());
      // The order matters: HasMember may only be asked of an object, and GetString only of a
      // string. Text that does not parse, or has another type, goes to parseLayout.
      bool armature = !doc.HasParseError() && doc.IsObject() && doc.HasMember("type") &&
                      doc["type"].IsString() && std::string(doc["type"].GetString()) == "armature";
      if (armature) {
        ArmatureFileData data;
        ok = parseArmatureFile(text, relative, data);
      } else {
        LayoutData data;
        ok = parseLayout(text, relative, data);
      }
    } else if (ext == ".plist") {
      std::vector<ShapeBody> bodies;
      ok = parseShapeFile(readAll(entry.path()), relative, bodies);
    } else {
      continue;
    }
    ++checked;
    // An expectation, not an assertion, so one run reports all the faulty files.
    EXPECT_TRUE(ok) << (log.lines().empty() ? relative : log.lines().front());
  }
  RecordProperty("files", checked);
}
