/*
 * Turns the state of the running game into JSON members for a report, and its stored settings into
 * a list of scenario values. The report side passes one SnapshotWriter through its helpers, which
 * write into whatever object or array is open, so a key must be followed by its value and the
 * order of calls is the order of the output. The report and the list both walk the store through
 * forEachStoreKey, so they cover the same keys in the same order.
 */
#include "MatchSnapshot.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "Classes/BubbleGameScene.h"
#include "Classes/GameBubble.h"
#include "Classes/GameBubbleDown.h"
#include "Classes/GameBubbleLayer.h"
#include "Classes/UiConfig.h"
#include "Classes/UserData.h"
#include "Classes/atlasMapLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/SettingsStore.h"
#include "session/Scenario.h"

namespace {

// Booster numbers whose counts the store may hold.
constexpr int kMaxBooster = 9;

// How the store holds a value, which alone picks the getter: Encoded values go through
// UserData::GetValueByKey, the others straight to the settings store.
enum class StoreForm { Bool, Int, Float, Encoded };
struct StoreKey {
  const char* key;
  StoreForm form;
};
// A key added here reaches both the report and currentStoreValues.
const StoreKey kFixedKeys[] = {
    {"TheGameIsInited", StoreForm::Bool},    {"USER_GOLD", StoreForm::Encoded},
    {"UNLOCK_LEVEL", StoreForm::Encoded},    {"DESIGN_LEVEL_NUM", StoreForm::Encoded},
    {"SOUND_ON", StoreForm::Bool},           {"MUSIC_ON", StoreForm::Bool},
    {"AD_FREE", StoreForm::Bool},            {"IS_ADFREE", StoreForm::Bool},
    {"FIRST_TIME_VALUE", StoreForm::Bool},   {"SOUND_VOLUME_PERCENT", StoreForm::Float},
    {"MUSIC_VOLUME_PERCENT", StoreForm::Float}, {"HAVE_RATE", StoreForm::Bool},
    {"HAVE_RATE_LEVEL", StoreForm::Int},     {"GAME_RESURRECTION", StoreForm::Int},
    {"CarIndex", StoreForm::Int},            {"GIFT_BUBBLE_NUM", StoreForm::Encoded},
};

void writeStoreKey(SnapshotWriter& w, const std::string& key, StoreForm form) {
  engine::SettingsStore& store = engine::SettingsStore::instance();
  // An absent key is left out and gets no default, so the report tells a missing value from a
  // stored 0 or false.
  if (!store.hasKey(key)) return;
  w.Key(key.c_str());
  switch (form) {
    case StoreForm::Bool: w.Bool(store.getBoolForKey(key)); break;
    case StoreForm::Int: w.Int(store.getIntegerForKey(key)); break;
    case StoreForm::Float: w.Double(double(store.getFloatForKey(key))); break;
    case StoreForm::Encoded: w.Int(UserData::sharedUserData()->GetValueByKey(key, "0")); break;
  }
}

// Every key the game uses: the fixed ones, then the per-level and per-booster ones.
template <typename Fn>
void forEachStoreKey(Fn fn) {
  for (const StoreKey& k : kFixedKeys) fn(std::string(k.key), k.form);
  // The larger count wins: with levelCount 100 and a design level number of 120, the keys of
  // levels 101 to 120 are covered too.
  int levels = std::max(UiConfig::getInstance()->levelCount,
                        UserData::sharedUserData()->GetDesignLevelNum());
  char key[64];
  for (int level = 1; level <= levels; ++level) {
    for (const char* pattern : {"LEVEL_SCORE_%d", "LEVEL_HIGH_SCORE_%d", "LEVEL_STAR_%d"}) {
      std::snprintf(key, sizeof key, pattern, level);
      fn(std::string(key), StoreForm::Encoded);
    }
  }
  for (int booster = 0; booster <= kMaxBooster; ++booster) {
    for (const char* pattern : {"SKILL_NUM_%d", "SKILL_ARMED_%d"}) {
      std::snprintf(key, sizeof key, pattern, booster);
      fn(std::string(key), StoreForm::Encoded);
    }
  }
}

void writeStore(SnapshotWriter& w) {
  w.Key("store");
  w.StartObject();
  forEachStoreKey([&w](const std::string& key, StoreForm form) { writeStoreKey(w, key, form); });
  w.EndObject();
}

// Depth 1 takes in the direct children only; depth 3 also their children and grandchildren. Nodes
// without a tag add nothing themselves but are still searched below. The set drops repeats and
// keeps the tags ascending, so the output does not depend on the order of the children.
void collectTags(const engine::Node* node, int depth, std::set<int>& tags) {
  for (const engine::Node* child : node->getChildren()) {
    if (child->getTag() != engine::Node::kInvalidTag) tags.insert(child->getTag());
    if (depth > 1) collectTags(child, depth - 1, tags);
  }
}

void writeScreens(SnapshotWriter& w) {
  // Screens and dialogs sit at most three levels below the scene (scene layer, HUD, dialog).
  std::set<int> tags;
  if (engine::Scene* scene = engine::Director::instance().getRunningScene())
    collectTags(scene, 3, tags);
  w.Key("screens");
  w.StartArray();
  for (int tag : tags) w.Int(tag);
  w.EndArray();
}

// The flags are independent, so a bubble may carry several or none. "hidden" is the one written
// when its getter is false.
void writeBubbleFlags(SnapshotWriter& w, const GameBubble* b) {
  w.Key("flags");
  w.StartArray();
  if (b->getIsMoving()) w.String("moving");
  if (b->getIsRemoving()) w.String("removing");
  if (b->getIsfall()) w.String("falling");
  if (b->getIsHuoQiu()) w.String("fireball");
  if (b->getIsZhaDan()) w.String("bomb");
  if (b->getIsCaiQiu()) w.String("rainbow");
  if (b->cloud) w.String("cloud");
  if (!b->getIsShow()) w.String("hidden");
  w.EndArray();
}

// Row and column come from the bubble itself, not from the grid cell it was found in, so launcher
// bubbles can be written here too.
void writeBubble(SnapshotWriter& w, const GameBubble* b) {
  w.StartObject();
  w.Key("row");
  w.Int(b->getRowIndex());
  w.Key("col");
  w.Int(b->getColumnIndex());
  w.Key("key");
  w.String(b->bubbleData.key.c_str());
  w.Key("kind");
  w.Int(b->bubbleData.kind);
  w.Key("color");
  w.Int(b->bubbleData.C);
  w.Key("lives");
  w.Int(b->getLefe());
  writeBubbleFlags(w, b);
  w.EndObject();
}

// Adds members to the match object that writeGameState has open. Empty cells are skipped in both
// grids, so a reader must go by row and col, not by position in the array; tiles take theirs from
// the loop indices.
void writeField(SnapshotWriter& w, const atlasMapLayer* field) {
  w.Key("field");
  w.StartArray();
  for (int r = 0; r < atlasMapLayer::kRows; ++r) {
    for (int c = 0; c < atlasMapLayer::kCols; ++c) {
      if (const GameBubble* b = field->bubbleGrid[r][c]) writeBubble(w, b);
    }
  }
  w.EndArray();
  w.Key("tiles");
  w.StartArray();
  for (int r = 0; r < atlasMapLayer::kRows; ++r) {
    for (int c = 0; c < atlasMapLayer::kCols; ++c) {
      if (const GameBubbleDown* t = field->tileGrid[r][c]) {
        w.StartObject();
        w.Key("row");
        w.Int(r);
        w.Key("col");
        w.Int(c);
        w.Key("key");
        w.String(t->downData.key.c_str());
        w.EndObject();
      }
    }
  }
  w.EndArray();
  w.Key("launcher");
  w.StartArray();
  // Empty slots are skipped: with only the second one loaded, its bubble is the first entry.
  for (const GameBubble* b : field->readyBubble) {
    if (b) writeBubble(w, b);
  }
  w.EndArray();
  w.Key("fieldReady");
  w.Bool(field->fieldReady);
  w.Key("shootEnabled");
  w.Bool(field->shootEnabled);
  w.Key("levelDone");
  w.Bool(field->levelDone);
}

void writeHud(SnapshotWriter& w, const GameBubbleLayer* hud) {
  w.Key("score");
  w.Int(hud->score);
  w.Key("shotsLeft");
  w.Int(hud->getLaveBubbleNum());
  w.Key("goal");
  w.StartObject();
  w.Key("type");
  w.Int(hud->goalType);
  w.Key("target");
  w.Int(hud->goalNumber);
  w.Key("gained");
  w.Int(hud->gain_goalnum);
  w.EndObject();
  w.Key("stars");
  w.Int(hud->findStarNum());
  w.Key("combo");
  w.Int(hud->comboCount);
  w.Key("won");
  w.Bool(hud->isGameWin());
  w.Key("boosters");
  w.StartArray();
  const int indices[3] = {hud->skillIndex1, hud->skillIndex2, hud->skillIndex3};
  const int counts[3] = {hud->skillCount1, hud->skillCount2, hud->skillCount3};
  const bool armed[3] = {hud->skillArmed1, hud->skillArmed2, hud->skillArmed3};
  // The arrays line up the HUD's separate fields, so entry i describes one booster slot. A slot is
  // written even when its count is 0.
  for (int i = 0; i < 3; ++i) {
    w.StartObject();
    w.Key("index");
    w.Int(indices[i]);
    w.Key("count");
    w.Int(counts[i]);
    w.Key("armed");
    w.Bool(armed[i]);
    w.EndObject();
  }
  w.EndArray();
}

}  // namespace

void writeGameState(SnapshotWriter& w) {
  writeScreens(w);
  w.Key("match");
  GameBubbleLayer* hud = runningHud();
  atlasMapLayer* field = runningPlayfield();
  // The match needs both objects, so it is null when either is absent. "match" has been written by
  // now, and a JSON key must get a value.
  if (!hud || !field) {
    w.Null();
  } else {
    w.StartObject();
    w.Key("level");
    w.Int(field->getLevel());
    writeHud(w, hud);
    writeField(w, field);
    w.EndObject();
  }
  writeStore(w);
}

// Uses the same key check and getters as writeStoreKey, so a new form needs a case in both
// switches. Int and Encoded values share intValue; only kind tells them apart.
std::vector<ScenarioStoreValue> currentStoreValues() {
  std::vector<ScenarioStoreValue> values;
  engine::SettingsStore& store = engine::SettingsStore::instance();
  forEachStoreKey([&](const std::string& key, StoreForm form) {
    if (!store.hasKey(key)) return;
    ScenarioStoreValue v;
    v.key = key;
    switch (form) {
      case StoreForm::Bool:
        v.kind = ScenarioStoreValue::Kind::Bool;
        v.boolValue = store.getBoolForKey(key);
        break;
      case StoreForm::Int:
        v.kind = ScenarioStoreValue::Kind::Int;
        v.intValue = store.getIntegerForKey(key);
        break;
      case StoreForm::Float:
        v.kind = ScenarioStoreValue::Kind::Float;
        v.floatValue = double(store.getFloatForKey(key));
        break;
      case StoreForm::Encoded:
        v.kind = ScenarioStoreValue::Kind::Encoded;
        v.intValue = UserData::sharedUserData()->GetValueByKey(key, "0");
        break;
    }
    values.push_back(v);
  });
  return values;
}
