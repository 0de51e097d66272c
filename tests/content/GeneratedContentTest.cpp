// The build's content folder holds every sound and picture the committed text content names.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/TestSupport.h"

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool startsLikeMp3(const std::string& bytes) {
  if (bytes.size() < 4) return false;
  if (bytes.compare(0, 3, "ID3") == 0) return true;
  const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
  return b0 == 0xFF && (b1 & 0xE0) == 0xE0;  // MPEG frame sync
}

// Every string member anywhere in the document whose value ends in ".png" or ".jpg".
void collectPictures(const rapidjson::Value& v, std::set<std::string>& out) {
  if (v.IsString()) {
    const std::string s = v.GetString();
    if (s.size() > 4 && (s.compare(s.size() - 4, 4, ".png") == 0 || s.compare(s.size() - 4, 4, ".jpg") == 0))
      out.insert(s);
  } else if (v.IsArray()) {
    for (const auto& e : v.GetArray()) collectPictures(e, out);
  } else if (v.IsObject()) {
    for (const auto& m : v.GetObject()) collectPictures(m.value, out);
  }
}

TEST(GeneratedContent, EverySoundOfTheTableIsARealMp3) {
  const std::string dir = testsupport::contentDir();
  rapidjson::Document doc;
  doc.Parse(readAll(dir + "/sound/sound.json").c_str());
  ASSERT_TRUE(doc.IsObject() && doc.HasMember("soundUrl") && doc["soundUrl"].IsArray());
  bool eliminateSeen = false;
  for (const auto& e : doc["soundUrl"].GetArray()) {
    const std::string name = e["name"].GetString(), path = e["path"].GetString();
    if (name == "eliminate") {
      EXPECT_EQ(path, "sound/eliminate.mp3");
      eliminateSeen = true;
    }
    const std::string bytes = readAll(dir + "/" + path);
    EXPECT_GT(bytes.size(), 400u) << path;
    EXPECT_TRUE(startsLikeMp3(bytes)) << path << " is not an MP3 stream";
  }
  EXPECT_TRUE(eliminateSeen);
}

TEST(GeneratedContent, EveryPictureTheConfigurationNamesExists) {
  const std::string dir = testsupport::contentDir();
  rapidjson::Document doc;
  doc.Parse(readAll(dir + "/UI/ui_cfg.json").c_str());
  ASSERT_TRUE(doc.IsObject());
  std::set<std::string> pictures;
  collectPictures(doc, pictures);
  EXPECT_GT(pictures.size(), 10u);
  for (const auto& p : pictures) {
    std::ifstream in(dir + "/" + p, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing picture " << p;
  }
}

}  // namespace

namespace {

// The text content is committed beside its generator: a change to one without the other
// ships levels or catalogues that nobody can regenerate. Skipped where Python is missing
// (the build itself does not need it).
TEST(GeneratedContent, TheCommittedTextContentIsWhatItsGeneratorWrites) {
  if (std::system("python3 -c 'import sys' > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  testsupport::TempDir tmp;
  const std::string source = testsupport::sourceDir();
  ASSERT_EQ(std::system(("python3 '" + source + "/tools/gen/make_content.py' '" + tmp.path() +
                         "' > /dev/null").c_str()),
            0);
  int compared = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp.path())) {
    if (!entry.is_regular_file()) continue;
    const std::string rel = std::filesystem::relative(entry.path(), tmp.path()).string();
    EXPECT_EQ(readAll(entry.path().string()), readAll(source + "/content/" + rel))
        << rel << ": the committed file is not what tools/gen/make_content.py writes";
    ++compared;
  }
  EXPECT_GT(compared, 60);
}

// Runs `body` as a Python program beside the level generator (tools/gen on its path), its
// output in `out`; the exit status.
int runWithGenerator(const testsupport::TempDir& tmp, const std::string& body, std::string& out) {
  const std::string script = tmp.file("run.py");
  EXPECT_TRUE(testsupport::writeFile(
      script, "import sys\nsys.path.insert(0, '" + testsupport::sourceDir() + "/tools/gen')\n" +
                  "import budgets\nfrom levelgen import build_level\n" + body));
  const int status =
      std::system(("python3 '" + script + "' > '" + tmp.file("out") + "' 2>&1").c_str());
  out = readAll(tmp.file("out"));
  return status;
}

// A small design of each goal type; `extra` is appended to its parameters.
std::string design(const std::string& kind, int rows, int goal, const std::string& extra) {
  std::string d = "dict(number=3, rows=" + std::to_string(rows) + ", colours=list('rybg')";
  if (kind == "pop")
    d += ", goal=('pop', 'r', " + std::to_string(goal) + ")";
  else if (kind == "tiles")
    d += ", goal=('tiles',), tiles=" + std::to_string(goal);
  else if (kind == "gems")
    d += ", goal=('gems',), gems=[1] * " + std::to_string(goal) + ", gem_band=(0.1, 0.9)";
  else
    d += ", goal=('cats',), cat=" + std::to_string(goal);
  return d + extra + ")";
}

struct BudgetCase {
  const char* name;
  const char* extra;  // parameters added to the design
  bool built;
};

class LevelBudget : public ::testing::TestWithParam<BudgetCase> {};

// A level's budget comes from its goal and field; its own adjustment stays inside the band,
// and a design that leaves it (or writes a budget of its own) is refused, naming the level.
TEST_P(LevelBudget, LeavingTheBandIsRefused) {
  if (std::system("python3 -c 'import sys' > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  const BudgetCase& c = GetParam();
  testsupport::TempDir tmp;
  std::string out;
  const int status = runWithGenerator(
      tmp, "print(build_level(" + design("tiles", 8, 6, c.extra) + ")['BallNumber'])\n", out);
  if (c.built) {
    EXPECT_EQ(status, 0) << out;
  } else {
    EXPECT_NE(status, 0) << "built: " << out;
    EXPECT_NE(out.find("level 3: "), std::string::npos) << out;
  }
}

const BudgetCase kBudgetCases[] = {
    {"no adjustment", "", true},
    {"at the lower edge", ", budget_adjust=-budgets.BAND", true},
    {"below the band", ", budget_adjust=-budgets.BAND - 1", false},
    {"at the upper edge", ", budget_adjust=budgets.BAND", true},
    {"above the band", ", budget_adjust=budgets.BAND + 1", false},
    {"a fraction of a percent", ", budget_adjust=2.5", false},
    {"a budget of its own", ", shots=20", false},
};

INSTANTIATE_TEST_SUITE_P(Adjustments, LevelBudget, ::testing::ValuesIn(kBudgetCases),
                         testsupport::ParamName());

// For every goal type, a taller field or a larger goal never gets fewer shots, and the two
// together get more.
TEST(LevelBudget, GrowsWithTheFieldAndTheGoal) {
  if (std::system("python3 -c 'import sys' > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  for (const char* kind : {"pop", "tiles", "gems", "cats"}) {
    SCOPED_TRACE(kind);
    const bool gems = std::string(kind) == "gems";
    const int small = gems ? 1 : 4, large = gems ? 3 : 8;
    testsupport::TempDir tmp;
    std::string out;
    std::string body;
    for (const auto& d : {design(kind, 10, small, ""), design(kind, 20, small, ""),
                          design(kind, 10, large, ""), design(kind, 20, large, "")})
      body += "print(build_level(" + d + ")['BallNumber'])\n";
    ASSERT_EQ(runWithGenerator(tmp, body, out), 0) << out;
    int base = 0, taller = 0, larger = 0, both = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "%d %d %d %d", &base, &taller, &larger, &both), 4) << out;
    EXPECT_GE(taller, base);
    EXPECT_GE(larger, base);
    EXPECT_GT(both, base);
  }
}

}  // namespace

#if defined(BJ_ART_TOOL) && defined(BJ_SOUND_TOOL)
namespace {

// Runs a generator into `dir` (leak reports of the font library's caches switched off).
int runGenerator(const std::string& tool, const std::string& dir) {
  const std::string command =
      "ASAN_OPTIONS=detect_leaks=0 '" + tool + "' '" + dir + "' > /dev/null";
  return std::system(command.c_str());
}

TEST(GeneratedContent, ASecondRunDrawsAndSynthesisesTheSameBytes) {
  testsupport::TempDir tmp;
  ASSERT_EQ(runGenerator(BJ_ART_TOOL, tmp.path()), 0);
  ASSERT_EQ(runGenerator(BJ_SOUND_TOOL, tmp.path()), 0);
  int compared = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp.path())) {
    if (!entry.is_regular_file()) continue;
    const std::string rel = std::filesystem::relative(entry.path(), tmp.path()).string();
    EXPECT_EQ(readAll(entry.path().string()), readAll(testsupport::contentDir() + "/" + rel))
        << rel << " differs from the build's copy";
    ++compared;
  }
  EXPECT_GT(compared, 200);
}

}  // namespace
#endif
