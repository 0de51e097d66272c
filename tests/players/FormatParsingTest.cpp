// The three content formats read into plain data, and malformed files are refused with a log
// line naming the file and the place.

#include <gtest/gtest.h>

#include "PlayersFixtures.h"
#include "engine/anim/ArmatureData.h"
#include "engine/physics/ShapeData.h"
#include "engine/ui/LayoutData.h"

using namespace engine;
using players::LogCapture;
using players::readFixture;

namespace {

// Searches depth first: a widget is tested before its children, and children in file order, so
// with duplicate names the first one met wins. The result points into the tree passed in, so it
// holds only while that LayoutData lives unchanged. It is null when no widget matches, and the
// callers below that dereference it directly rely on the fixture holding that name.
const WidgetData* findWidget(const WidgetData& w, const std::string& name) {
  if (w.name == name) return &w;
  for (const WidgetData& c : w.children)
    if (const WidgetData* f = findWidget(c, name)) return f;
  return nullptr;
}

}  // namespace

TEST(LayoutFormat, ReadsTheWidgetTreeWithKindsAndDefaults) {
  LayoutData layout;
  // The parser gets text that is already read; the second argument is the name its log lines
  // carry. A failed parse has to end the test here, since what follows reads the tree.
  ASSERT_TRUE(parseLayout(readFixture("UI/Dialog.ExportJson"), "UI/Dialog.ExportJson", layout));
  EXPECT_EQ(layout.root.kind, WidgetKind::Panel);
  EXPECT_TRUE(layout.root.touchable);
  const WidgetData* button = findWidget(layout.root, "btn_ok");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->kind, WidgetKind::Button);
  EXPECT_EQ(button->tag, 5);
  EXPECT_TRUE(button->touchable);  // buttons take touches unless told otherwise
  EXPECT_EQ(button->anchor, Vec2(0.5f, 0.5f));
  EXPECT_EQ(button->size, Size(200, 80));
  const WidgetData* panel = findWidget(layout.root, "Panel_btn");
  EXPECT_EQ(panel->anchor, Vec2(0, 0));  // containers sit on their bottom-left corner
  EXPECT_FALSE(panel->touchable);
  // Glyph size and first character belong together: the label's picture is a strip of 20 x 30
  // cells whose first cell stands for '0'.
  const WidgetData* digits = findWidget(layout.root, "AtlasLabel_num");
  EXPECT_EQ(digits->glyphSize, Size(20, 30));
  EXPECT_EQ(digits->startChar, '0');
  EXPECT_EQ(findWidget(layout.root, "progress")->percent, 25);
  EXPECT_TRUE(findWidget(layout.root, "progress")->fillFromRight);
  const WidgetData* title = findWidget(layout.root, "title");
  EXPECT_TRUE(title->hasPercentPosition);
  EXPECT_EQ(title->align, TextAlignment::Left);
  EXPECT_EQ(title->textColor, Color3B(255, 230, 120));
}

TEST(LayoutFormat, ReadsNamedActionsWithDurationsAndKeyframes) {
  LayoutData layout;
  ASSERT_TRUE(parseLayout(readFixture("UI/Dialog.ExportJson"), "UI/Dialog.ExportJson", layout));
  const UiActionData* add = layout.findAction("Add");
  ASSERT_NE(add, nullptr);
  EXPECT_FLOAT_EQ(add->duration, 0.25f);  // the latest frame
  EXPECT_FALSE(add->loop);
  // Asserted rather than expected because tracks 0 and 1 are indexed below.
  ASSERT_EQ(add->tracks.size(), 2u);
  float opacity = 0;
  // Time 0.125 is half of the 0.25 duration. Sine-out gives sin(pi/4), about 0.707, so the opacity
  // is near 180, where a linear fade would give 127.5. The tolerance of 0.5 leaves room for
  // rounding but not for a wrong curve.
  ASSERT_TRUE(add->tracks[0].opacity.sample(0.125f, opacity, false));
  EXPECT_NEAR(opacity, 255 * std::sin(0.25f * 3.14159265f), 0.5f);  // sine-out half way
  // Starts as true, so the check for false passes only if sample() really wrote the value.
  bool visible = true;
  ASSERT_TRUE(add->tracks[1].visible.sample(0.05f, visible, false));
  EXPECT_FALSE(visible);
  EXPECT_FLOAT_EQ(layout.findAction("Remove")->duration, 0.5f);  // an explicit duration wins
  EXPECT_TRUE(layout.findAction("Blink")->loop);
  EXPECT_EQ(layout.findAction("Missing"), nullptr);
}

TEST(ArmatureFormat, ReadsBonesMovementsAndSortedFrameEvents) {
  ArmatureFileData file;
  ASSERT_TRUE(parseArmatureFile(readFixture("anim/Hero.ExportJson"), "anim/Hero.ExportJson", file));
  ASSERT_EQ(file.armatures.size(), 2u);
  const ArmatureData& hero = file.armatures[0];
  EXPECT_EQ(hero.name, "hero");
  // findBone returns an index into bones, not a pointer. Parent links use the same indices: bone 1
  // hangs on bone 0.
  ASSERT_EQ(hero.findBone("number"), 1);
  EXPECT_EQ(hero.bones[1].parentIndex, 0);
  EXPECT_EQ(hero.bones[1].size, Size(60, 30));
  const MovementData* add = hero.findMovement("hero_Add");
  ASSERT_NE(add, nullptr);
  // Movement durations count frames, the same unit as the event frames below, so the event at 20
  // lies inside the 30.
  EXPECT_EQ(add->duration, 30);
  EXPECT_FALSE(add->loop);
  ASSERT_EQ(add->events.size(), 2u);
  EXPECT_EQ(add->events[0].name, "half");  // sorted by frame, not by file order
  EXPECT_EQ(add->events[1].frame, 20);
  EXPECT_TRUE(hero.findMovement("hero_Static")->loop);
  EXPECT_EQ(hero.findMovement("hero_Blend")->blend, 5);
}

TEST(ShapeFormat, ReadsBodiesAnchorsAndFixtureSettings) {
  std::vector<ShapeBody> bodies;
  ASSERT_TRUE(parseShapeFile(readFixture("box2d/jar.plist"), "box2d/jar.plist", bodies));
  // Sizes are asserted before indexing, here and for the fixtures below, as a short vector would
  // otherwise be read past its end.
  ASSERT_EQ(bodies.size(), 2u);
  const ShapeBody& jar = bodies[0];
  EXPECT_EQ(jar.name, "jar_gold");
  EXPECT_EQ(jar.anchor, Vec2(0.5f, 0.25f));
  ASSERT_EQ(jar.fixtures.size(), 2u);
  const ShapeFixture& poly = jar.fixtures[0];
  // One fixture of the file may hold several convex polygons that share its settings;
  // ShapeCacheTest sees them become separate Box2D fixtures.
  EXPECT_EQ(poly.polygons.size(), 2u);
  EXPECT_FLOAT_EQ(poly.density, 2.5f);
  EXPECT_EQ(poly.mask, 4);
  EXPECT_EQ(poly.group, -2);
  EXPECT_TRUE(poly.sensor);
  EXPECT_EQ(jar.fixtures[1].type, ShapeFixture::Type::Circle);
  // The radius stays in the file's points here. The conversion to metres comes later, when the
  // shape is added to a body: 16 points become 0.5 m.
  EXPECT_FLOAT_EQ(jar.fixtures[1].radius, 16.f);
  EXPECT_EQ(bodies[1].anchor, Vec2(0.5f, 0.5f));  // the default anchor
  EXPECT_FLOAT_EQ(bodies[1].fixtures[0].friction, 0.2f);
}

// Each malformed file is refused, and the log line says which file and where.
TEST(MalformedFiles, AreRejectedWithALogLineNamingTheFileAndPlace) {
  {
    // Each case has its own block, so its LogCapture starts empty and gives up the log sink before
    // the next one takes it. A line from an earlier file can't satisfy a later check.
    LogCapture log;
    LayoutData layout;
    EXPECT_FALSE(parseLayout(readFixture("UI/Broken.ExportJson"), "UI/Broken.ExportJson", layout));
    // All three parts must stand in one line: the file, the path to the field and the value that
    // was refused.
    EXPECT_TRUE(log.has({"UI/Broken.ExportJson", "root.children[0].kind", "buton"}));
  }
  {
    LogCapture log;
    ArmatureFileData file;
    EXPECT_FALSE(
        parseArmatureFile(readFixture("anim/Broken.ExportJson"), "anim/Broken.ExportJson", file));
    EXPECT_TRUE(log.has({"anim/Broken.ExportJson", "armatures[0].bones[0].parent", "shoulder"}));
  }
  {
    LogCapture log;
    std::vector<ShapeBody> bodies;
    EXPECT_FALSE(parseShapeFile(readFixture("box2d/broken.plist"), "box2d/broken.plist", bodies));
    EXPECT_TRUE(log.has({"box2d/broken.plist", "bodies.arrow.fixtures[0].polygons[0]", "convex"}));
    // A refused file leaves no bodies behind, so a caller can't pick up a half-read list.
    EXPECT_TRUE(bodies.empty());
  }
}

// One row of a fault table: `text` goes straight to the parser in place of a file, and `what`
// labels the row when a check fails.
struct BadText {
  const char* what;
  const char* text;
  const char* expected;  // part of the log line
};

// Truncated files, wrong types and values out of range are faults, never silent defaults.
TEST(MalformedFiles, SmallFaultsOfEachFormat) {
  // Apart from the truncated row, each text is well-formed JSON with one fault in its content, so
  // the expected part is a field or value. Text that breaks off has no such place, and its line
  // gives an offset instead. In the row of unordered frames the second time, 0.5, comes after 1,
  // so the path names frames[1].
  const BadText layouts[] = {
      {"truncated", R"({"type": "layout", "root": {"kind": "panel")", "offset"},
      {"wrong type", R"({"type": "armature", "root": {"kind": "panel"}})", "expected \"layout\""},
      {"no root", R"({"type": "layout"})", "root: missing"},
      {"bad percent", R"({"type": "layout", "root": {"kind": "slider", "percent": 130}})",
       "percent"},
      {"frames out of order",
       R"({"type": "layout", "root": {"kind": "panel"}, "actions": [{"name": "A", "tracks":
          [{"widget": "x", "frames": [{"time": 1}, {"time": 0.5}]}]}]})",
       "actions[0].tracks[0].frames[1].time"},
      {"unknown ease",
       R"({"type": "layout", "root": {"kind": "panel"}, "actions": [{"name": "A", "tracks":
          [{"widget": "x", "frames": [{"time": 0, "ease": "bounce"}]}]}]})",
       "bounce"},
  };
  // The log and the layout are made anew for each row, so no row can pass on what an earlier one
  // left.
  for (const BadText& b : layouts) {
    LogCapture log;
    LayoutData layout;
    EXPECT_FALSE(parseLayout(b.text, "UI/x.ExportJson", layout)) << b.what;
    EXPECT_TRUE(log.has({"UI/x.ExportJson", b.expected})) << b.what;
  }
  // Several rows break a link between parts of the file rather than a single value: a track for
  // "arm" when the bone list is empty, an event at frame 9 of a movement 5 long, and display 1 on
  // a bone that declares no displays.
  const BadText armatures[] = {
      {"no duration", R"({"type": "armature", "armatures": [{"name": "a", "bones": [],
          "movements": [{"name": "m"}]}]})",
       "duration: missing"},
      {"track of unknown bone", R"({"type": "armature", "armatures": [{"name": "a", "bones": [],
          "movements": [{"name": "m", "duration": 5, "bones": {"arm": []}}]}]})",
       "no bone \"arm\""},
      {"event after the end", R"({"type": "armature", "armatures": [{"name": "a", "bones": [],
          "movements": [{"name": "m", "duration": 5, "events": [{"frame": 9, "name": "e"}]}]}]})",
       "events[0].frame"},
      {"display index",
       R"({"type": "armature", "armatures": [{"name": "a", "bones": [{"name": "b"}],
          "movements": [{"name": "m", "duration": 5, "bones": {"b": [{"frame": 0, "display": 1}]}}]}]})",
       "display"},
  };
  for (const BadText& b : armatures) {
    LogCapture log;
    ArmatureFileData file;
    EXPECT_FALSE(parseArmatureFile(b.text, "Skill/x.ExportJson", file)) << b.what;
    EXPECT_TRUE(log.has({"Skill/x.ExportJson", b.expected})) << b.what;
  }
  // `head` opens the plist down to the contents of one body and `tail` closes exactly those
  // levels. `polyHead` leaves its fixture dict and array open, so a row using it must add
  // "</dict></array>" before `tail`.
  const std::string head = R"(<plist><dict><key>bodies</key><dict><key>b</key><dict>)";
  const std::string tail = R"(</dict></dict></dict></plist>)";
  const std::string polyHead =
      R"(<key>fixtures</key><array><dict><key>type</key><string>polygon</string>)";
  // A valid convex 10 x 10 polygon, for rows whose fault lies elsewhere.
  const std::string square =
      R"(<key>polygons</key><array><array><string>{0,0}</string><string>{10,0}</string>)"
      R"(<string>{10,10}</string><string>{0,10}</string></array></array>)";
  // Each row is a text and the part its log line must hold. The mask 70000 is above 65535, the
  // most that Box2D's 16-bit filter holds, and the points at x 0, 10 and 20 lie on one line, so
  // they enclose nothing. The last row edits a copy of `head`; 12 is the length of "<key>b</key>",
  // so just that key is swapped.
  const std::string shapes[][2] = {
      {"<plist><dict>", "offset"},
      {head + polyHead + "</dict></array>" + tail, "polygons"},
      {head + polyHead + "<key>mask</key><integer>70000</integer>" + square + "</dict></array>" +
           tail,
       "mask"},
      {head + polyHead +
           R"(<key>polygons</key><array><array><string>{0,0}</string><string>{10,0}</string>)"
           R"(<string>{20,0}</string></array></array></dict></array>)" +
           tail,
       "no area"},
      {head +
           R"(<key>fixtures</key><array><dict><key>type</key><string>circle</string>)"
           R"(<key>radius</key><real>-3</real></dict></array>)" +
           tail,
       "radius"},
      {head + R"(<key>anchor</key><string>0.5,0.5</string>)" + polyHead + square +
           "</dict></array>" + tail,
       "anchor"},
      // Garbage in a body's name used to read as another body, and the file went unnamed.
      {std::string(head).replace(head.find("<key>b</key>"), 12, "<key>b\x05</key>") + polyHead +
           square + "</dict></array>" + tail,
       "control byte"},
  };
  for (const auto& s : shapes) {
    LogCapture log;
    std::vector<ShapeBody> bodies;
    EXPECT_FALSE(parseShapeFile(s[0], "box2d/x.plist", bodies)) << s[1];
    EXPECT_TRUE(log.has({"box2d/x.plist", s[1]})) << s[1];
  }
}

TEST(LayoutFormat, HandWrittenFilesMayHoldCommentsAndTrailingCommas) {
  LayoutData layout;
  // Trailing commas follow the child, the children array and the root object. The count of one
  // below shows that the comma in the array adds no empty child.
  EXPECT_TRUE(parseLayout(R"({"type": "layout", /* the root */ "root": {"kind": "panel",
      "children": [{"kind": "image", "name": "a"},],},})",
                          "UI/x.ExportJson", layout));
  EXPECT_EQ(layout.root.children.size(), 1u);
}

TEST(LayoutFormat, NestingBeyondSixtyFourLevelsIsRefused) {
  std::string text = R"({"type": "layout", "root": )";
  // Each round opens a widget object and its children array, and the second loop closes both. The
  // text is therefore well-formed, and only its depth can be the reason for refusal.
  for (int i = 0; i < 70; ++i) text += R"({"kind": "widget", "children": [)";
  text += R"({"kind": "widget"})";
  for (int i = 0; i < 70; ++i) text += "]}";
  text += "}";
  LogCapture log;
  LayoutData layout;
  EXPECT_FALSE(parseLayout(text, "UI/deep.ExportJson", layout));
  EXPECT_TRUE(log.has({"UI/deep.ExportJson", "nested"}));
}

// Cut or garbled copies of every fixture are refused or read, never crash (run under the
// sanitizers this also checks that no read goes astray).
TEST(MalformedFiles, TruncatedAndGarbledCopiesNeverCrash) {
  const char* files[] = {"UI/Dialog.ExportJson", "anim/Hero.ExportJson", "box2d/jar.plist"};
  // A fixed seed repeats the same damage on every run, so a crash can be reproduced. The files
  // share one sequence, so changing their order or the number of draws changes the later copies.
  srand48(20261223);
  // Keeps the many expected log lines out of the test output.
  LogCapture quiet;
  for (const char* name : files) {
    const std::string text = readFixture(name);
    // An empty text would skip the cutting loop and make the modulo below divide by zero.
    ASSERT_FALSE(text.empty()) << name;
    // Every text goes to all three parsers, so each also meets the other formats. Results are
    // ignored, because a damaged copy may still be readable.
    auto parse = [&](const std::string& t) {
      LayoutData layout;
      ArmatureFileData armature;
      std::vector<ShapeBody> shapes;
      parseLayout(t, name, layout);
      parseArmatureFile(t, name, armature);
      parseShapeFile(t, name, shapes);
    };
    // Cuts at every fifth length, starting with the empty text and stopping short of the whole
    // file.
    for (size_t cut = 0; cut < text.size(); cut += 5) parse(text.substr(0, cut));
    const char garbage[] = "{}[],:\"<>/0-9.e";
    for (int i = 0; i < 300; ++i) {
      // Damage starts from the intact text each time, so it never piles up beyond three bytes.
      std::string t = text;
      // The characters are mostly JSON and plist punctuation, which upsets structure more than
      // random letters would. `sizeof garbage - 1` leaves out the closing zero byte.
      for (int k = 0; k < 3; ++k)
        t[size_t(lrand48()) % t.size()] = garbage[size_t(lrand48()) % (sizeof garbage - 1)];
      parse(t);
    }
  }
  SUCCEED();
}
