/*
 * Shows a level as engine nodes and keeps them in step with it. update turns each drawable cell
 * into a text signature naming its armatures; place compares these with what is on show, removes
 * nodes whose signature changed and builds the missing ones. The cell nodes share one parent, so
 * scrolling moves that parent and rebuilds nothing.
 */
#include "FieldView.h"

#include "EditorPalette.h"
#include "FieldGrid.h"
#include "engine/anim/Armature.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

namespace leveledit {

namespace {

constexpr int kTileZ = 800;    // as in a match: tiles below the field's bubbles
constexpr int kBubbleZ = 5000;
constexpr int kOverlayZ = 6000;
const char* const kBackground = "UI/UI/bg/bg_game.jpg";

// "armature" or "armature|overlay": what a cell shows.
engine::Node* build(const std::string& signature) {
  const size_t bar = signature.find('|');
  // Without a bar, find gives npos and this takes the whole signature.
  const std::string art = signature.substr(0, bar);
  engine::Armature* a = engine::Armature::create(art);
  if (!a) return nullptr;
  a->getAnimation()->play(art + "_Static");
  if (bar != std::string::npos) {
    const std::string overlay = signature.substr(bar + 1);
    if (engine::Armature* o = engine::Armature::create(overlay)) {
      o->getAnimation()->play(overlay + "_Static");
      // As a child of the bubble's armature, the overlay is placed and removed together with it.
      a->addChild(o, kOverlayZ);
    }
  }
  return a;
}

}  // namespace

FieldView::FieldView() : scene_(engine::Scene::create()) {
  const engine::Size win = engine::Director::instance().getWinSize();
  if (engine::Sprite* bg = engine::Sprite::create(kBackground)) {
    const engine::Size s = bg->getContentSize();
    bg->setPosition(win.width / 2, win.height / 2);
    if (s.width > 0 && s.height > 0) {
      bg->setScaleX(win.width / s.width);
      bg->setScaleY(win.height / s.height);
    }
    scene_->addChild(bg, -10);
  }
  field_ = engine::Node::create();
  scene_->addChild(field_, 1);
}

FieldView::~FieldView() = default;

void FieldView::place(std::map<std::pair<int, int>, Shown>& shown,
                      std::map<std::pair<int, int>, std::string>& wanted, int z) {
  for (auto it = shown.begin(); it != shown.end();) {
    auto w = wanted.find(it->first);
    if (w == wanted.end() || w->second != it->second.signature) {
      if (it->second.node) it->second.node->removeFromParent();
      // erase returns the next entry, so the loop steps forward itself only when it keeps one.
      it = shown.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& [cell, signature] : wanted) {
    if (shown.count(cell)) continue;
    Shown s;
    s.signature = signature;
    s.node = build(signature);
    if (s.node) {
      s.node->setPosition(cellCentre(cell.first, cell.second));
      field_->addChild(s.node, z);
    }
    // Recorded even when build gave no node, so an armature that cannot be made is not tried again
    // at each update.
    shown[cell] = s;
  }
}

void FieldView::update(const Level& level) {
  std::map<std::pair<int, int>, std::string> bubbles, tiles;
  for (const LEVELDATA& b : level.bubbles) {
    if (!validCell(b.x, b.y)) continue;
    std::string art = bubbleArmature(b);
    if (art.empty()) continue;
    if (b.F != "N") art += "|" + overlayArmature(b.F);
    // If two bubbles name the same cell, the later one in the list is shown.
    bubbles[{b.x, b.y}] = art;
  }
  for (const DOWNDATA& t : level.tiles)
    if (validCell(t.x, t.y)) tiles[{t.x, t.y}] = tileArmature(t.key);
  place(tiles_, tiles, kTileZ);
  place(bubbles_, bubbles, kBubbleZ);
}

void FieldView::setScroll(float points) {
  scroll_ = points;
  field_->setPosition(0, points);
}

}  // namespace leveledit
