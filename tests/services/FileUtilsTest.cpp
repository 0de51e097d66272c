/*
 * Checks how relative names are resolved through an ordered list of search folders, and how files
 * are read once found. The fixture fills two temporary folders and lists them first, then second,
 * so the bytes that come back tell which folder answered. The FileUtils instance is shared, so the
 * old search paths, and in the last test the writable path, are saved and restored.
 */
#include <gtest/gtest.h>

#include "engine/services/FileUtils.h"
#include "support/TestSupport.h"

using engine::FileUtils;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Two content folders that both hold "CSV/a.csv" (with different bytes) and one file each.
class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = FileUtils::instance().getSearchPaths();
    writeFile(first_.file("CSV/a.csv"), "first");
    writeFile(second_.file("CSV/a.csv"), "second");
    writeFile(second_.file("only-second.txt"), "2");
    FileUtils::instance().setSearchPaths({first_.path(), second_.path()});
  }
  void TearDown() override { FileUtils::instance().setSearchPaths(saved_); }

  FileUtils& files() { return FileUtils::instance(); }
  TempDir first_, second_;
  std::vector<std::string> saved_;
};

TEST_F(FileUtilsTest, EarlierSearchPathWins) {
  EXPECT_EQ(files().getStringFromFile("CSV/a.csv"), "first");
  EXPECT_EQ(files().fullPathForFilename("CSV/a.csv"), first_.path() + "/CSV/a.csv");
  EXPECT_EQ(files().getStringFromFile("only-second.txt"), "2");
}

TEST_F(FileUtilsTest, PathAddedAtFrontIsSearchedFirstAndNotDuplicated) {
  // The trailing slash must not make this a new folder: the listed entry moves to the front, so
  // the order becomes second, first and the count stays 2.
  files().addSearchPath(second_.path() + "/", true);
  EXPECT_EQ(files().getStringFromFile("CSV/a.csv"), "second");
  EXPECT_EQ(files().getSearchPaths().size(), 2u);
  files().addSearchPath(first_.path());  // already there: stays behind
  EXPECT_EQ(files().getSearchPaths().size(), 2u);
  EXPECT_EQ(files().getStringFromFile("CSV/a.csv"), "second");
}

TEST_F(FileUtilsTest, AbsolutePathIsUsedAsItStands) {
  std::string absolute = second_.file("CSV/a.csv");
  EXPECT_EQ(files().fullPathForFilename(absolute), absolute);
  EXPECT_EQ(files().getStringFromFile(absolute), "second");
  // An absolute path to a file that does not exist resolves to an empty string, not to the path
  // itself.
  EXPECT_EQ(files().fullPathForFilename(second_.file("missing")), "");
}

TEST_F(FileUtilsTest, MissingFilesAndFoldersAreNotFiles) {
  // Besides an absent file, a folder with or without its slash and the empty name must all fail.
  for (const char* path : {"CSV/missing.csv", "CSV", "", "CSV/"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(files().isFileExist(path));
    // The old text shows that a failed getData clears its output instead of leaving earlier
    // content there.
    std::string out = "stale";
    EXPECT_FALSE(files().getData(path, out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(files().getStringFromFile(path), "");
  }
}

TEST_F(FileUtilsTest, ReadsBinaryAndEmptyFilesWhole) {
  // The explicit length of 6 keeps the bytes after the embedded zero; without it the string would
  // end after "a".
  std::string bytes("a\0b\r\n\xff", 6);
  writeFile(first_.file("bin"), bytes);
  writeFile(first_.file("empty"), "");
  std::string out;
  ASSERT_TRUE(files().getData("bin", out));
  EXPECT_EQ(out, bytes);
  // Here out still holds the six bytes, so the read must replace them with nothing and yet return
  // true, unlike a missing file.
  EXPECT_TRUE(files().getData("empty", out));
  EXPECT_TRUE(out.empty());
}

TEST(FileUtilsWritablePath, EndsWithSlash) {
  std::string saved = FileUtils::instance().getWritablePath();
  FileUtils::instance().setWritablePath("/tmp/profile");
  EXPECT_EQ(FileUtils::instance().getWritablePath(), "/tmp/profile/");
  FileUtils::instance().setWritablePath(saved);
}

}  // namespace
