// Renders the content off-screen at 720 x 1280 into PNG files: a board with every bubble kind,
// the jars and the pets, and every layout over its screen's background.
// Usage: bj_render CONTENT_DIR OUTPUT_DIR

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Classes/GameBubbleData.h"
#include "Classes/UpData.h"
#include "Classes/planeData.h"
#include "Classes/underDataLayer.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureRegistry.h"
#include "engine/backend/OffscreenRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLayer.h"

using namespace engine;

namespace {

constexpr float kWidth = 720.f, kHeight = 1280.f;

// The centre of a grid cell with the field in its start position.
Vec2 cell(int row, int col) {
  // Odd rows sit half a cell (32.5) to the right, and rows are 65 * 0.8658, about 56.27, apart,
  // close to the spacing of packed circles. Cell (0, 0) is at (35, 1247.5) and cell (1, 0) at
  // about (67.5, 1191.2); y falls as the row grows.
  return Vec2(65.f * col + 32.5f + 32.5f * (row % 2) + 2.5f,
              kHeight - (65.f * row * 0.8657598394923444f + 32.5f));
}

// Stretches the picture to the full canvas, each axis by its own factor, so a picture of another
// shape is distorted rather than cropped. A picture that cannot be created leaves the scene
// without a background.
void background(Node* parent, const std::string& picture) {
  Sprite* bg = Sprite::create(picture);
  if (!bg) return;
  bg->setPosition(kWidth / 2, kHeight / 2);
  const Size s = bg->getContentSize();
  // Guards the two divisions against a picture with no size.
  if (s.width > 0 && s.height > 0) {
    bg->setScaleX(kWidth / s.width);
    bg->setScaleY(kHeight / s.height);
  }
  parent->addChild(bg, -10);
}

// Returns nullptr after a message when the armature cannot be created, so a caller that hangs
// something on the result has to test it first. The position is relative to the parent, which may
// itself be an armature.
Armature* armature(Node* parent, const std::string& name, const std::string& movement, Vec2 at,
                   int z = 0, float scale = 1.f) {
  Armature* a = Armature::create(name);
  if (!a) {
    std::fprintf(stderr, "bj_render: no armature \"%s\"\n", name.c_str());
    return nullptr;
  }
  a->setPosition(at);
  a->setScale(scale);
  parent->addChild(a, z);
  // An empty movement name adds the armature without starting an animation, as the overlays in
  // buildLevel do.
  if (!movement.empty()) a->getAnimation()->play(movement);
  return a;
}

void sprite(Node* parent, const std::string& picture, Vec2 at, int z = 0) {
  if (Sprite* s = Sprite::create(picture)) {
    s->setPosition(at);
    parent->addChild(s, z);
  }
}

// The jars, the launcher and the pets as a match shows them (with the advert band).
void buildBottom(Node* scene, bool withPets) {
  // Jar positions follow from the launcher's x and the jar widths: the centres come out at x = 85,
  // 215, 360, 507 and 635. The leftmost jar stands at y = 195, the others at 185.
  const float lx = 360, ly = 400;
  sprite(scene, "UI/GameUI/transmit1.png", Vec2(lx, ly), 3);
  const float y0 = 150.f / 2 + 120;
  const float wg = 160, wp = 140, wgr = 140;
  struct Jar { const char* name; float x, y; };
  const Jar jars[] = {{"jar_green", lx - wg / 2 - wp - wgr / 2 + 15, y0},
                      {"jar_purple", lx - wg / 2 - wp / 2 + 5, y0 - 10},
                      {"jar_gold", lx, y0 - 10},
                      {"jar_purple", lx + wg / 2 + wp / 2 - 3, y0 - 10},
                      {"jar_green", lx + wg / 2 + wp + wgr / 2 - 15, y0 - 10}};
  for (const Jar& j : jars) {
    sprite(scene, std::string("box2d/") + j.name + ".png", Vec2(j.x, j.y), 1);
    // The jar is drawn at depth 1 and its rim at 7, so the launcher at 3 and the bubbles at 4 to 6
    // appear between the two, while the pets at 8 are in front of both.
    sprite(scene, std::string("box2d/") + j.name + "_collide.png", Vec2(j.x, j.y), 7);
  }
  if (!withPets) return;
  const char* pets[] = {"maoqiu_lan", "maoqiu_huang", "maoqiu_hong", "maoqiu_lan", "maoqiu_huang",
                        "maoqiu_hong"};
  const float slots[][2] = {{100, 300}, {210, 250}, {250, 340}, {470, 250}, {540, 350}, {620, 260}};
  for (int i = 0; i < 6; ++i)
    armature(scene, pets[i], std::string(pets[i]) + "_Static", Vec2(slots[i][0], slots[i][1] + 100), 8);
}

// Puts n in place of the first %d: "gem%d" with 3 gives "gem3". A name without the mark comes back
// unchanged.
std::string withNumber(const std::string& pattern, int n) {
  const size_t at = pattern.find("%d");
  return at == std::string::npos ? pattern
                                 : pattern.substr(0, at) + std::to_string(n) + pattern.substr(at + 2);
}

// A level's field as its opening scroll leaves it, with the match HUD over it.
void buildLevel(Scene* scene, int level) {
  background(scene, "UI/UI/bg/bg_game.jpg");
  planeData* data = planeData::getInstance();
  // Without level data the picture still gets made, showing only the background.
  if (!data->InitLveleData(level)) return;
  int lowest = 0;
  // In the level data x is the row and y the column, which is why the entries go to cell() as (x,
  // y).
  for (const auto& e : data->bubble) lowest = std::max(lowest, e.x);
  const float lowestY = cell(lowest, 0).y;
  float offset = 0;  // the band rule: the lowest bubble ends between 674 and 734
  // Worked cases: with row 15 lowest, its y is about 403.4 and the field moves up by 300.6 to
  // reach 704. With row 8 lowest, y is about 797.3 and the field moves down 63.3 to 734. The
  // downward move stops at 180, so a field with only row 0 ends at 1067.5, above the band.
  if (lowestY < 674) offset = 704 - lowestY;
  else if (lowestY > 734) offset = std::max(734 - lowestY, -180.f);
  for (const auto& t : data->tile) {
    const Down_Ddata row = underDataLayer::SharedDownDate()->GetUnderDateByKey(t.key);
    armature(scene, row.artName, row.artName + "_Static", cell(t.x, t.y) + Vec2(0, offset), 4);
  }
  for (const auto& e : data->bubble) {
    const BUBBLE_DATA row = GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey(e.key);
    if (row.bodyKind == "1" && e.I != 0) continue;  // a gem's ring has no picture
    // Only body kind "1" has a numbered art name, filled in from the entry's C value; the other
    // kinds use the name from the table as it is.
    const std::string art = row.bodyKind == "1" ? withNumber(row.artName, e.C) : row.artName;
    Armature* a = armature(scene, art, art + "_Static", cell(e.x, e.y) + Vec2(0, offset), 5);
    // An F of "N" means no overlay. Otherwise the overlay becomes a child of the bubble's
    // armature, so (0, 0) places it on the bubble, and the high depth puts it over the bubble's
    // own parts.
    if (a && e.F != "N")
      armature(a, UpData::SharedUpDate()->GetUpDateByKey(e.F).artName, "", Vec2(0, 0), 6000);
  }
  buildBottom(scene, false);
  if (!data->ObjChance.empty()) {
    // The first entry of the level's shot list is shown as the bubble loaded in the launcher.
    const BUBBLE_DATA first =
        GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey(data->ObjChance[0].Key);
    armature(scene, first.artName, first.artName + "_Round", Vec2(360, 444), 6);
  }
  if (Widget* hud = LayoutReader::instance().widgetFromFile("UI/Game_UI.ExportJson")) {
    WidgetLayer* layer = WidgetLayer::create();
    layer->addWidget(hud);
    scene->addChild(layer, 20);
  }
}

// Every bubble kind on the field, tiles under some, a cloud on one, the boosters in the
// launcher row, the jars with their rims and the three pets above them.
void buildBoard(Scene* scene) {
  // Uses literal art names throughout and reads no data table, so it can run before the tables are
  // loaded.
  background(scene, "UI/UI/bg/bg_game.jpg");
  const char* row0[] = {"red", "yellow", "blue", "green", "purple", "orange", "cat", "kongqi",
                        "shandian", "rock", "red"};
  for (int c = 0; c < 11; ++c) {
    const std::string art = row0[c];
    armature(scene, art, art + "_Static", cell(1, c < 10 ? c : 9), 5);
  }
  armature(scene, "heidong", "heidong_Static", cell(2, 1), 5);
  armature(scene, "heidong", "heidong_Static01", cell(2, 3), 5);
  armature(scene, "heidong", "heidong_Static02", cell(2, 5), 5);
  armature(scene, "star", "star_Static", cell(2, 7), 4);
  armature(scene, "star", "star_Static", cell(2, 9), 4);
  armature(scene, "blue", "blue_Static", cell(2, 9), 5);
  if (Armature* b = armature(scene, "green", "green_Static", cell(2, 10), 5))
    armature(b, "yunduo", "yunduo_Static", Vec2(0, 0), 6000);
  for (int n = 1; n <= 7; ++n) {
    // Gems 1 to 4 go to row 4 at columns 1, 4, 7 and 10; gems 5 to 7 go to row 7 at columns 2, 5
    // and 8.
    const int row = n <= 4 ? 4 : 7, col = n <= 4 ? 1 + (n - 1) * 3 : 2 + (n - 5) * 3;
    const std::string gem = "gem" + std::to_string(n);
    armature(scene, gem, gem + "_Static", cell(row, col), 5);
  }
  const char* boosters[] = {"fireball", "zhadan", "caiqiu"};
  for (int i = 0; i < 3; ++i)
    armature(scene, boosters[i], std::string(boosters[i]) + "_Round", Vec2(90 + 90 * i, 560), 5);
  for (int i = 0; i < 6; ++i) {
    const char* dots[] = {"red", "yellow", "blue", "green", "purple", "orange"};
    sprite(scene, std::string("Dots/") + dots[i] + ".png", Vec2(380 + 50 * i, 560), 5);
  }
  buildBottom(scene, true);
  armature(scene, "red", "red_Round", Vec2(360, 444), 6);
  armature(scene, "yellow", "yellow_Static", Vec2(360 + 0.25f * 240 - 1, 358), 6, 0.8f);
}

// One layout picture to take: the layout file, the background behind it, and whether a veil lies
// between them.
struct LayoutShot {
  const char* layout;
  const char* background;
  bool dialog;  // drawn over the black veil of a dialog
};

void buildLayout(Scene* scene, const LayoutShot& shot) {
  background(scene, shot.background);
  // The order is background at -10, veil at 1, layout at 2. An alpha of 200 out of 255 leaves the
  // background faintly visible.
  if (shot.dialog) scene->addChild(ColorLayer::create(Color4B(0, 0, 0, 200)), 1);
  Widget* root = LayoutReader::instance().widgetFromFile(shot.layout);
  if (!root) {
    std::fprintf(stderr, "bj_render: cannot load %s\n", shot.layout);
    return;
  }
  WidgetLayer* layer = WidgetLayer::create();
  layer->addWidget(root);
  scene->addChild(layer, 2);
}

// Cuts the directory and everything from the first dot: "UI/Game_UI.ExportJson" gives "Game_UI".
// Without a slash, rfind returns npos, and adding 1 wraps to 0, so the whole name is kept.
std::string stem(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  return name.substr(0, name.find('.'));
}

}  // namespace

// Sets up search path, renderer and armatures before the first scene, because building a scene
// already looks up its art. A picture that cannot be written makes the exit status 1; a missing
// armature or layout only prints a message.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CONTENT_DIR OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string content = argv[1], outDir = argv[2];
  std::error_code ec;
  // A failure here is not reported at once; it shows up later when the pictures cannot be written.
  std::filesystem::create_directories(outDir, ec);
  FileUtils::instance().setSearchPaths({content});
  auto renderer = OffscreenRenderer::create(720, 1280, Size(kWidth, kHeight));
  if (!renderer) {
    std::fprintf(stderr, "bj_render: no off-screen renderer\n");
    return 1;
  }
  Director& director = Director::instance();
  director.setRenderer(renderer.get());
  for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
    if (entry.path().extension() != ".ExportJson") continue;
    const std::string rel = std::filesystem::relative(entry.path(), content).string();
    // Skips files directly under UI/, such as "UI/Game_UI.ExportJson"; an .ExportJson file in a
    // deeper folder is still registered as an armature.
    if (rel.rfind("UI/", 0) == 0 && rel.find('/', 3) == std::string::npos) continue;  // layouts
    ArmatureRegistry::instance().addArmatureFile(rel);
  }

  int failures = 0;
  // Takes one picture: builds a fresh scene, runs it for 40 ticks of 1/60 second (about 0.67
  // seconds of animation), saves the result and ends the run. The fixed tick keeps the animation
  // time independent of how fast the machine renders.
  auto shoot = [&](const std::string& name, const std::function<void(Scene*)>& build) {
    Scene* scene = Scene::create();
    build(scene);
    director.runWithScene(scene);
    for (int i = 0; i < 40; ++i) director.tick(1.f / 60);
    const std::string path = outDir + "/" + name + ".png";
    if (!renderer->saveScreenshot(path)) {
      std::fprintf(stderr, "bj_render: cannot write %s\n", path.c_str());
      ++failures;
    } else {
      std::printf("%s\n", path.c_str());
    }
    // Reached whether or not the picture was saved, so a failure does not keep the later pictures
    // from being taken.
    director.end();
  };
  shoot("board", buildBoard);
  // buildLevel looks up bubble, overlay and tile rows by key, so these three tables have to be
  // loaded before the first level.
  GameBubbleData::SharedBubbleDate()->initData();
  UpData::SharedUpDate()->initData();
  underDataLayer::SharedDownDate()->initData();
  // Levels are counted up from 1 until a file is missing, so a gap in the numbering ends the
  // series there.
  for (int level = 1; FileUtils::instance().isFileExist(planeData::levelFilePath(level)); ++level)
    shoot("level_" + std::to_string(level), [level](Scene* scene) { buildLevel(scene, level); });
  const LayoutShot shots[] = {
      {"UI/Game_UI.ExportJson", "UI/UI/bg/bg_game.jpg", false},
      {"UI/Paused_UI.ExportJson", "UI/UI/bg/bg_game.jpg", true},
      {"UI/Win_UI.ExportJson", "UI/UI/bg/bg_game.jpg", true},
      {"UI/Lose_UI.ExportJson", "UI/UI/bg/bg_game.jpg", true},
      {"UI/Reborn_UI.ExportJson", "UI/UI/bg/bg_game.jpg", true},
      {"UI/Item_UI.ExportJson", "UI/UI/bg/bg_game.jpg", true},
      {"UI/guidUi_1.json", "UI/UI/bg/bg_game.jpg", true},
      {"UI/Rate_UI.ExportJson", "UI/UI/bg/bg_game.jpg", true},
      {"UI/Play_UI.ExportJson", "UI/UI/bg/bg_level.jpg", true},
      {"UI/FreeCoins_UI.ExportJson", "UI/UI/bg/bg_main.jpg", true},
      {"UI/Level_UI.ExportJson", "UI/UI/bg/bg_level.jpg", false},
      {"UI/Main_UI.ExportJson", "UI/UI/bg/bg_main.jpg", false},
  };
  for (const LayoutShot& s : shots)
    shoot("layout_" + stem(s.layout), [&s](Scene* scene) { buildLayout(scene, s); });
  // Done while the renderer still exists, since the director was given only a plain pointer to it.
  director.reset();
  return failures ? 1 : 0;
}
