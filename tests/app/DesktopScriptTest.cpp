#include <gtest/gtest.h>

#include "DesktopScript.h"

namespace {

TEST(DesktopScript, StepsComeInFrameOrderAndATapLiftsOnTheNextFrame) {
  DesktopScript script;
  std::string error;
  ASSERT_TRUE(script.parse("# to the map\n\n30 tap 360 560\n40 press 1 2\n40 move 3 4\n"
                           "41 release 3 4\n50 back\n60 screenshot a.png\n",
                           error))
      << error;
  const auto& s = script.steps();
  ASSERT_EQ(s.size(), 7u);
  EXPECT_EQ(s[0].frame, 30);
  EXPECT_EQ(s[0].kind, ScriptStep::Kind::Press);
  EXPECT_EQ(s[1].frame, 31);
  EXPECT_EQ(s[1].kind, ScriptStep::Kind::Release);
  EXPECT_EQ(s[1].point, engine::Vec2(360, 560));
  EXPECT_EQ(s[3].kind, ScriptStep::Kind::Move);
  EXPECT_EQ(s[5].kind, ScriptStep::Kind::Back);
  EXPECT_EQ(s[6].path, "a.png");
  EXPECT_EQ(script.length(), 61);
}

TEST(DesktopScript, AMalformedLineIsRefusedWithItsNumber) {
  const char* bad[] = {"x tap 1 2", "10 tap 1", "10 jump", "20 back\n10 back", "5 screenshot"};
  for (const char* text : bad) {
    DesktopScript script;
    std::string error;
    EXPECT_FALSE(script.parse(text, error)) << text;
    EXPECT_NE(error.find("script line "), std::string::npos) << text;
  }
}

}  // namespace
