/*
 * Loads the UI configuration from JSON into the UiConfig singleton and checks its look-ups and its
 * count of level files. A text that cannot be parsed leaves the held values alone, while a
 * readable one replaces them, and a member it lacks then reads zero or empty instead of its
 * starting value. Look-ups without a match either fall back to an entry of the list or give null,
 * depending on the method. Content starts without the configuration file, so tests that need the
 * full one call useFixtureContent before InitUiConfig.
 */
#include <string>

#include "Classes/UiConfig.h"
#include "DataTestSupport.h"

namespace {

class UiConfigTest : public DataTest {
 protected:
  UiConfig* config() { return UiConfig::getInstance(); }
  // Counting looks at whether the files exist, so an empty object is enough as content.
  void writeLevels(std::initializer_list<int> levels) {
    for (int n : levels) writeContent("Level/Level_" + std::to_string(n) + ".json", "{}");
  }
};

TEST_F(UiConfigTest, DefaultsBeforeAnyFileIsRead) {
  UiConfig* c = config();
  EXPECT_FALSE(c->debug);
  EXPECT_EQ(c->rated, 10);
  EXPECT_EQ(c->noRate, 5);
  EXPECT_EQ(c->RateloseTime, 10);
  EXPECT_EQ(c->initgold, 0);
  EXPECT_TRUE(c->initskill.empty());
  EXPECT_TRUE(c->scrollviewbg.empty());
  EXPECT_EQ(c->getMaxConfigLevel(), -1);  // not counted yet
  EXPECT_EQ(UiConfig::kAddBubbleReward, 3);
}

TEST_F(UiConfigTest, AMissingOrMalformedFileKeepsTheDefaults) {
  EXPECT_FALSE(config()->InitUiConfig("UI/ui_cfg.json"));
  EXPECT_EQ(countLogged("UI/ui_cfg.json"), 1);
  // The break comes after a complete member, yet initgold stays 0: nothing is taken from a text
  // that fails to parse. The log is not cleared in between, hence 2 lines at the end.
  writeContent("UI/ui_cfg.json", "{\"initgold\": 50, ");
  EXPECT_FALSE(config()->InitUiConfig("UI/ui_cfg.json"));
  EXPECT_EQ(config()->initgold, 0);
  EXPECT_EQ(config()->rated, 10);
  EXPECT_EQ(countLogged("UI/ui_cfg.json"), 2);
}

TEST_F(UiConfigTest, ReadsEveryRecordOfTheFile) {
  useFixtureContent();
  ASSERT_TRUE(config()->InitUiConfig("UI/ui_cfg.json"));
  UiConfig* c = config();
  EXPECT_EQ(c->rated, 20);
  EXPECT_EQ(c->noRate, 7);
  EXPECT_EQ(c->initgold, 300);
  EXPECT_EQ(c->levelCount, 40);
  ASSERT_EQ(c->initskill.size(), 3u);
  EXPECT_EQ(c->initskill[1].skillth, 1);
  EXPECT_EQ(c->initskill[1].num, 2);
  ASSERT_EQ(c->guid_param.size(), 2u);
  ASSERT_EQ(c->guid_param[1].picarray.size(), 2u);
  EXPECT_EQ(c->guid_param[1].picarray[1].noticestr, "Second");
  EXPECT_EQ(c->guid_param[1].picarray[1].fontsize, 22);
  ASSERT_EQ(c->shop.size(), 1u);
  // 0.99 has no exact binary form, so fractions are compared with EXPECT_FLOAT_EQ, which allows a
  // few units in the last place.
  EXPECT_FLOAT_EQ(c->shop[0].price, 0.99f);
  EXPECT_TRUE(c->shop[0].adfree);
  ASSERT_EQ(c->skillitems.size(), 1u);
  EXPECT_EQ(c->skillitems[0].paramCount, 3);  // the fourth pack is outside the format
  EXPECT_EQ(c->skillitems[0].param[1].beishunumber, 3);
  EXPECT_EQ(c->skillitems[0].param[2].goldnumber, 220);
  EXPECT_FLOAT_EQ(c->skillitems[0].param[0].scal, 0.8f);
  EXPECT_EQ(c->mainskill.three, 2);
  EXPECT_FLOAT_EQ(c->mainskill.tscal, 0.7f);
  EXPECT_EQ(c->selectedskill.first, 2);
  ASSERT_EQ(c->goalmaps.size(), 1u);
  EXPECT_EQ(c->goalmaps[0].static_, "Static");
  EXPECT_EQ(c->goalmaps[0].armpath, "UI/goal/goal_star.ExportJson");
  EXPECT_FLOAT_EQ(c->goalmaps[0].delay, 0.25f);
  EXPECT_EQ(c->mainadd5.goldnumber, 80);
  EXPECT_EQ(c->mainadd5.addbubblenum, 5);
  EXPECT_EQ(c->scoreparam.size(), 2u);
  EXPECT_TRUE(c->scoreparam[0].setcolor);
  EXPECT_EQ(c->bigscoreparam[0].atlaspng, "UI/score/big.png");
  EXPECT_EQ(c->encourage[0].size, 30);
  EXPECT_EQ(c->lavebubbleparam.width, 22);
  EXPECT_FLOAT_EQ(c->lavebubbleparam.scal, 0.75f);
  EXPECT_EQ(c->lavebubblecolor.size(), 2u);
  EXPECT_EQ(c->buy_notice[0].noticestr, "Fireball burns through");
  EXPECT_EQ(c->selected_notice[0].leveltype, 1);
  EXPECT_EQ(c->mainlvparam.colorb, 230);
  EXPECT_EQ(c->ComboFont[0].heigh, 40);
  EXPECT_EQ(c->ComboFontParam[0].exchangebone, "num");
  EXPECT_FLOAT_EQ(c->ComboFontParam[0].persety, 0.6f);
  EXPECT_EQ(c->ComboArm[0].armpath, "UI/combo/combo.ExportJson");
  EXPECT_TRUE(c->ComboArmParam[0].current);
  EXPECT_TRUE(logged("\"param\""));
}

TEST_F(UiConfigTest, DebugIsOnlyTheLiteralTrue) {
  const struct {
    const char* value;
    bool debug;
  } cases[] = {{"true", true}, {"false", false}, {"1", false}, {"\"true\"", false},
               {"null", false}};
  for (const auto& c : cases) {
    // A fresh instance for each value keeps the true read in the first case from showing up in the
    // later ones.
    UiConfig::destroyInstance();
    writeContent("UI/ui_cfg.json", std::string("{\"debug\": ") + c.value + "}");
    ASSERT_TRUE(config()->InitUiConfig("UI/ui_cfg.json"));
    EXPECT_EQ(config()->debug, c.debug) << c.value;
  }
}

TEST_F(UiConfigTest, AbsentMembersReadZeroAndWrongTypesAreLogged) {
  writeContent("UI/ui_cfg.json",
               R"({"initgold": "lots", "levelCount": 2.5, "shop": {"not": "a list"},
                   "scrollviewbg": [{"page": 1}, 7]})");
  ASSERT_TRUE(config()->InitUiConfig("UI/ui_cfg.json"));
  // rated starts at 10, but a file that loads without the member sets it to 0. The starting values
  // last only until the first successful read.
  EXPECT_EQ(config()->rated, 0);
  EXPECT_EQ(config()->initgold, 0);
  EXPECT_EQ(config()->levelCount, 0);
  EXPECT_TRUE(config()->shop.empty());
  // The list holds an object and the number 7. The object is kept although its path is missing and
  // reads empty; the 7 is dropped.
  ASSERT_EQ(config()->scrollviewbg.size(), 1u);
  EXPECT_EQ(config()->scrollviewbg[0].bgpath, "");
  EXPECT_TRUE(logged("\"initgold\""));
  EXPECT_TRUE(logged("\"scrollviewbg\"[0] \"bgpath\" is missing"));
  // The index in the message is the position in the file, which helps to find an entry that never
  // reached the list.
  EXPECT_TRUE(logged("\"scrollviewbg\"[1] is not an object"));
}

TEST_F(UiConfigTest, PageAndStarLookUpsFallBackToLastAndFirst) {
  useFixtureContent();
  ASSERT_TRUE(config()->InitUiConfig("UI/ui_cfg.json"));
  EXPECT_EQ(config()->getScrollViewBg(1), "UI/map/bg1.jpg");
  // There is no entry for page 7, so the last background is used; a star count without a picture,
  // such as 2 below, takes the first one instead.
  EXPECT_EQ(config()->getScrollViewBg(7), "UI/map/bg2.jpg");
  EXPECT_EQ(config()->getScrollMenuPic(3), "UI/map/s3.png");
  EXPECT_EQ(config()->getScrollMenuPic(2), "UI/map/s0.png");
  EXPECT_TRUE(config()->getHaveGuid(3));
  EXPECT_FALSE(config()->getHaveGuid(2));
  EXPECT_EQ(config()->getGuidPicArray(3).picarray.size(), 2u);
  // The fallback looks like a real answer, so a caller has to ask getHaveGuid to learn whether the
  // level has a guide of its own.
  EXPECT_EQ(config()->getGuidPicArray(2).level, 1);  // the first entry
}

TEST_F(UiConfigTest, LookUpsInEmptyListsAnswerEmptyRecords) {
  EXPECT_EQ(config()->getScrollViewBg(1), "");
  EXPECT_EQ(config()->getScrollMenuPic(0), "");
  EXPECT_TRUE(config()->getGuidPicArray(1).picarray.empty());
  // The two style look-ups give a pointer and answer null on an empty list, so callers must check
  // it; the look-ups above answer with an empty value.
  EXPECT_EQ(config()->getScoreParam(5), nullptr);
  EXPECT_EQ(config()->getLaveBubbleColor(3), nullptr);
}

TEST_F(UiConfigTest, StyleThresholds) {
  useFixtureContent();
  ASSERT_TRUE(config()->InitUiConfig("UI/ui_cfg.json"));
  // The score style is the first whose socre is at least the value: 10 still takes 10, 11 moves on
  // to 100, and beyond the end the last entry serves. Passing true selects another list, which
  // reaches 1000.
  EXPECT_EQ(config()->getScoreParam(10)->socre, 10);
  EXPECT_EQ(config()->getScoreParam(11)->socre, 100);
  EXPECT_EQ(config()->getScoreParam(5000)->socre, 100);  // the last entry
  EXPECT_EQ(config()->getScoreParam(5000, true)->socre, 1000);
  // Here the limit is exclusive: 4 takes the entry for 5, but 5 already takes the one for 10. At
  // 10 no entry is left and the answer is null, not the last entry as with scores.
  EXPECT_EQ(config()->getLaveBubbleColor(4)->num, 5);
  EXPECT_EQ(config()->getLaveBubbleColor(5)->num, 10);
  EXPECT_EQ(config()->getLaveBubbleColor(10), nullptr);
}

TEST_F(UiConfigTest, LevelFilesAreCountedUpToTheFirstGapOnce) {
  writeLevels({1, 2, 3, 4, 5, 6, 7, 9});
  EXPECT_EQ(config()->getMaxConfigLevel("Level/Level_%d.json"), 7);
  // Filling the gap would now make the count 9, but the first result is kept and returned even
  // when the pattern is passed again.
  writeLevels({8});
  EXPECT_EQ(config()->getMaxConfigLevel(), 7);
  EXPECT_EQ(config()->getMaxConfigLevel("Level/Level_%d.json"), 7);
}

TEST_F(UiConfigTest, NoLevelFilesCountZero) {
  // 0 means counted and none found, as opposed to the -1 that stands for not counted yet.
  EXPECT_EQ(config()->getMaxConfigLevel("Level/Level_%d.json"), 0);
  EXPECT_EQ(config()->getMaxConfigLevel(), 0);
}

TEST_F(UiConfigTest, APatternWithoutAPlaceholderCountsItsOneFile) {
  // Without %d the pattern gives the same name for each number, so counting up to the first gap
  // would never end; the one file counts as 1.
  writeContent("Level/only.json", "{}");
  EXPECT_EQ(config()->getMaxConfigLevel("Level/only.json"), 1);
}

}  // namespace
