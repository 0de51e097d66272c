/*
 * Exercises the three CSV-backed catalogues and the level-map table, from parsed columns through
 * key look-ups to the list of armature files. The catalogue accessors hand out an unloaded object,
 * so a test puts its content in place, calls initData and only then queries. planeMapData differs
 * in that its accessor also loads the table. Because a load is not repeated on the same object,
 * content written after it goes unseen until the singleton is destroyed and made again.
 */
#include <string>
#include <vector>

#include "Classes/CatalogueData.h"
#include "Classes/GameBubbleData.h"
#include "Classes/UpData.h"
#include "Classes/planeMapData.h"
#include "Classes/underDataLayer.h"
#include "DataTestSupport.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace {

class CatalogueTest : public DataTest {};

TEST_F(CatalogueTest, BubbleRowsKeepFileOrderAndEveryColumn) {
  useFixtureContent();
  GameBubbleData* data = GameBubbleData::SharedBubbleDate();
  EXPECT_TRUE(data->GetBubbleDate().empty());  // the accessor does not load
  data->initData();
  const std::vector<BUBBLE_DATA>& rows = data->GetBubbleDate();
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0].key, "blue");
  // The last row matters beyond file order, because a look-up that finds no match answers with
  // this row.
  EXPECT_EQ(rows[6].key, "hole");
  const BUBBLE_DATA& blue = rows[0];
  EXPECT_EQ(blue.colorNo, "1");
  EXPECT_EQ(blue.artName, "blue");
  // Joining the five text columns checks their order as well as their content: swapping the first
  // two would give "bacde".
  EXPECT_EQ(blue.text3 + blue.text4 + blue.text5 + blue.text6 + blue.text7, "abcde");
  EXPECT_EQ(blue.bodyKind, "0");
  EXPECT_EQ(blue.armatureFile, "Bubble/b%d/b%d.ExportJson");
  EXPECT_EQ(blue.armatureVariants, 2);
  EXPECT_EQ(blue.kind, 0);
  EXPECT_EQ(blue.I, 0);
  EXPECT_EQ(blue.C, 0);
  EXPECT_EQ(blue.scoreTag, "score_blue");  // column 13; column 12 ("x") is skipped
  EXPECT_EQ(rows[3].kind, 6);
  EXPECT_EQ(rows[4].armatureVariants, -3);
}

TEST_F(CatalogueTest, AShortRowReadsEmptyTextsAndZeroNumbers) {
  useFixtureContent();
  GameBubbleData::SharedBubbleDate()->initData();
  // This row has no cells from bodyKind onward. The loader has to keep the row and turn the absent
  // cells into empty strings and zeros.
  BUBBLE_DATA s = GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey("short");
  EXPECT_EQ(s.artName, "cat");
  EXPECT_EQ(s.bodyKind, "");
  EXPECT_EQ(s.armatureFile, "");
  EXPECT_EQ(s.armatureVariants, 0);
  EXPECT_EQ(s.kind, 0);
  EXPECT_EQ(s.scoreTag, "");
}

TEST_F(CatalogueTest, LookUpsFindTheFirstMatchOrFallBackToTheLastRow) {
  useFixtureContent();
  GameBubbleData::SharedBubbleDate()->initData();
  UpData::SharedUpDate()->initData();
  underDataLayer::SharedDownDate()->initData();
  EXPECT_EQ(GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey("gem").artName, "gem_%d");
  // No row has this key, so the last one answers. A caller can tell a miss from a hit only by
  // comparing the returned key with the key it asked for.
  EXPECT_EQ(GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey("nope").key, "hole");
  EXPECT_EQ(UpData::SharedUpDate()->GetUpDateByKey("cloud").artName, "yunduo");
  EXPECT_EQ(UpData::SharedUpDate()->GetUpDateByKey("cloud").number8, 7);
  EXPECT_EQ(UpData::SharedUpDate()->GetUpDateByKey("nope").key, "fog");
  EXPECT_EQ(underDataLayer::SharedDownDate()->GetUnderDateByKey("nope").key, "star");
}

TEST_F(CatalogueTest, DuplicateKeysStayAndTheFirstOneIsFound) {
  // The first line is taken as the header, which leaves three data rows. Both k rows stay in the
  // list, and the look-up stops at the earlier one, so "first" is expected and not "second".
  writeContent("CSV/BubbleUp.csv", "h\nk,one,first\nk,two,second\nz,three,third\n");
  UpData::SharedUpDate()->initData();
  EXPECT_EQ(UpData::SharedUpDate()->GetUpDate().size(), 3u);
  EXPECT_EQ(UpData::SharedUpDate()->GetUpDateByKey("k").artName, "first");
}

TEST_F(CatalogueTest, EmptyCataloguesAnswerADefaultRecord) {
  writeContent("CSV/Bubble.csv", "key,colorNo,artName\n");  // header only
  GameBubbleData::SharedBubbleDate()->initData();
  UpData::SharedUpDate()->initData();          // file missing
  underDataLayer::SharedDownDate()->initData();  // file missing
  EXPECT_TRUE(GameBubbleData::SharedBubbleDate()->GetBubbleDate().empty());
  // With no rows there is no last row to fall back on, so the answer is a record with an empty key
  // and zero numbers. A header-only file and a missing file end in the same state, except that the
  // missing one is logged by path.
  BUBBLE_DATA b = GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey("blue");
  EXPECT_EQ(b.key, "");
  EXPECT_EQ(b.kind, 0);
  EXPECT_EQ(UpData::SharedUpDate()->GetUpDateByKey("cloud").key, "");
  EXPECT_EQ(underDataLayer::SharedDownDate()->GetUnderDateByKey("star").armatureVariants, 0);
  EXPECT_TRUE(logged("CSV/BubbleUp.csv"));
  EXPECT_TRUE(logged("CSV/BubbleDown.csv"));
}

TEST_F(CatalogueTest, InitDataLoadsOnlyOnce) {
  writeContent("CSV/BubbleDown.csv", "h\nstar,s,star\n");
  underDataLayer::SharedDownDate()->initData();
  // The file grows to two rows between the calls. The size stays 1, whereas a reload would give 2,
  // or 3 if it appended.
  writeContent("CSV/BubbleDown.csv", "h\nstar,s,star\nice,i,ice\n");
  underDataLayer::SharedDownDate()->initData();
  EXPECT_EQ(underDataLayer::SharedDownDate()->GetDownDate().size(), 1u);
}

TEST_F(CatalogueTest, AMissingCatalogueStillCountsAsLoaded) {
  // No file exists at this first call, yet the attempt uses up the one load: the table written
  // next is ignored. Content therefore has to be in place before the first initData.
  GameBubbleData::SharedBubbleDate()->initData();
  writeContent("CSV/Bubble.csv", "h\nblue,1,blue\n");
  GameBubbleData::SharedBubbleDate()->initData();
  EXPECT_TRUE(GameBubbleData::SharedBubbleDate()->GetBubbleDate().empty());
}

// One expansion case, with `registered` listing the resulting paths in order. A positive count
// gives one path for each number from 1 up, with the number put into every %d, so 2 gives b1 and
// b2. A count of zero or less keeps the file name as written, placeholders included.
struct VariantCase {
  std::string file;
  int variants;
  std::vector<std::string> registered;
};

TEST(ArmatureVariants, ExpandBothPlaceholdersOrKeepTheFile) {
  const std::vector<VariantCase> cases = {
      {"Bubble/b%d/b%d.ExportJson", 2, {"Bubble/b1/b1.ExportJson", "Bubble/b2/b2.ExportJson"}},
      {"Bubble/b%d/b%d.ExportJson", 0, {"Bubble/b%d/b%d.ExportJson"}},
      {"Bubble/red.ExportJson", -1, {"Bubble/red.ExportJson"}},
      {"Tile/t%d.ExportJson", 1, {"Tile/t1.ExportJson"}},
      // A stray conversion is copied, never handed to printf.
      {"Odd/%s_%d.ExportJson", 1, {"Odd/%s_1.ExportJson"}},
  };
  for (const VariantCase& c : cases) {
    EXPECT_EQ(catalogue::armatureFilePaths(c.file, c.variants), c.registered) << c.file;
  }
}

TEST(ArmatureVariants, FormattedPathsAreCutTo63Bytes) {
  // The formatted text would be 71 bytes, 70 letters and the digit 1. The cut at 63 falls among
  // the letters, so the variant number is lost with the tail.
  std::string longFile = std::string(70, 'a') + "%d";
  std::vector<std::string> paths = catalogue::armatureFilePaths(longFile, 1);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0], std::string(63, 'a'));
}

TEST_F(CatalogueTest, RegistrationListsBubblesThenTilesThenOverlays) {
  useFixtureContent();
  GameBubbleData::SharedBubbleDate()->initData();
  underDataLayer::SharedDownDate()->initData();
  UpData::SharedUpDate()->initData();
  const std::vector<std::string> expected = {
      "Bubble/b1/b1.ExportJson", "Bubble/b2/b2.ExportJson", "Bubble/red/red.ExportJson",
      "Skill/kongqi/kongqi.ExportJson", "Skill/gem/gem.ExportJson", "Bubble/big/big.ExportJson",
      // the short row has no armature file and registers nothing
      "Skill/heidong/heidong.ExportJson", "Tile/star/star.ExportJson",
      "Skill/yunduo/yunduo.ExportJson", "Skill/fog1/fog1.ExportJson",
      "Skill/fog2/fog2.ExportJson", "Skill/fog3/fog3.ExportJson"};
  // The call takes no arguments and draws on the three singletons, so all three must be loaded
  // beforehand. The first seven paths come from the bubble rows, where blue gives two for its
  // count of 2 and big gives one for its count of -3. One tile path and four overlay paths follow.
  EXPECT_EQ(GameBubbleData::armatureFilesToRegister(), expected);
}

TEST_F(CatalogueTest, AnArmatureFileThatCannotBeReadIsNotCounted) {
  // The five empty cells fill text3 to text7, which puts the armature file in column 9 and its
  // count in column 10, counting from 0. Dropping a comma would shift every later value into the
  // wrong field.
  writeContent("CSV/Bubble.csv", "h\nblue,1,blue,,,,,,0,Bubble/none%d.ExportJson,2,0,,s\n");
  GameBubbleData::SharedBubbleDate()->initData();
  EXPECT_EQ(GameBubbleData::registerArmatureFiles(), 0);
  // The count of 2 expands to none1 and none2, and each path that cannot be read is recorded as
  // its own miss.
  EXPECT_EQ(engine::contentMisses().size(), 2u);
}

class LevelMapTableTest : public DataTest {};

TEST_F(LevelMapTableTest, RowsGoToTheFlatListAndToTheirPage) {
  useFixtureContent();
  planeMapData* map = planeMapData::ShareLevelMapData();  // loads in the same call
  const std::vector<UserLevelData>& all = map->GetUserLevelData();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0].id, 1);
  EXPECT_FLOAT_EQ(all[0].x, 120.5f);
  EXPECT_FLOAT_EQ(all[1].y, 400.25f);
  EXPECT_EQ(all[1].mark, 1);
  ASSERT_EQ(map->GetMapLevelData(3).size(), 1u);
  EXPECT_EQ(map->GetMapLevelData(3)[0].id, 3);
  EXPECT_EQ(map->GetMapLevelData(1).size(), 2u);
  EXPECT_TRUE(map->GetMapLevelData(2).empty());
}

TEST_F(LevelMapTableTest, NumbersReadTheirLeadingPartAndStrayPagesStayOffTheMap) {
  useFixtureContent();
  planeMapData* map = planeMapData::ShareLevelMapData();
  UserLevelData four = map->GetUserLevelDataByID(4);
  EXPECT_FLOAT_EQ(four.x, 90.5f);
  EXPECT_FLOAT_EQ(four.y, 12.f);
  EXPECT_EQ(four.page, 11);
  EXPECT_EQ(map->GetUserLevelDataByID(5).page, 0);  // empty page cell
  // Pages run from 1 to kPageCount. The values 0 and 11 really occur in the fixture rows, while -1
  // and 1000 are merely out of range; all four must answer an empty list.
  for (int page : {0, 11, -1, 1000}) EXPECT_TRUE(map->GetMapLevelData(page).empty()) << page;
  size_t onPages = 0;
  for (int page = 1; page <= planeMapData::kPageCount; ++page)
    onPages += map->GetMapLevelData(page).size();
  // Five rows less the one on page 11 and the one with an empty page cell leave three: two on page
  // 1 and one on page 3. The stray rows remain in the flat list and can still be found by level.
  EXPECT_EQ(onPages, 3u);
  EXPECT_EQ(countLogged("CSV/Point.csv"), 2);
}

TEST_F(LevelMapTableTest, LookUpByLevelFallsBackToTheLastRowOrADefault) {
  useFixtureContent();
  EXPECT_EQ(planeMapData::ShareLevelMapData()->GetUserLevelDataByID(99).id, 5);
  planeMapData::destroyInstance();
  // Resetting the search paths takes the fixture tree away again. The old instance has to be
  // destroyed as well, since it would go on answering from the rows it already holds.
  engine::FileUtils::instance().setSearchPaths({dir.file("content")});
  EXPECT_EQ(planeMapData::ShareLevelMapData()->GetUserLevelDataByID(1).id, 0);
  EXPECT_TRUE(planeMapData::ShareLevelMapData()->GetUserLevelData().empty());
}

TEST_F(LevelMapTableTest, RemembersTheMapScrollPosition) {
  planeMapData::ShareLevelMapData()->setLevelLayerY(-420);
  EXPECT_EQ(planeMapData::ShareLevelMapData()->getLevelLayerY(), -420);
}

}  // namespace
