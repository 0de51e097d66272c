#pragma once
// The field being edited, drawn by the game's engine with the game's armatures at the game's
// scale: tiles under bubbles under overlays, in the cells of the grid, scrolled up by
// `scroll` points to reach the rows of a tall field. Only the cells that changed since the
// last update are rebuilt, so painting a run stays quick on a tall field.

#include <map>
#include <string>
#include <utility>

#include "LevelText.h"
#include "engine/base/Ref.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace leveledit {

class FieldView {
 public:
  /// A scene with the match's background and the field; the view keeps it alive.
  FieldView();
  ~FieldView();
  FieldView(const FieldView&) = delete;
  FieldView& operator=(const FieldView&) = delete;

  engine::Scene* scene() const { return scene_.get(); }
  void update(const Level& level);
  void setScroll(float points);
  float scroll() const { return scroll_; }

 private:
  struct Shown {
    std::string signature;
    engine::Node* node = nullptr;
  };
  void place(std::map<std::pair<int, int>, Shown>& shown,
             std::map<std::pair<int, int>, std::string>& wanted, int z);

  engine::RefPtr<engine::Scene> scene_;
  engine::Node* field_ = nullptr;
  float scroll_ = 0.f;
  std::map<std::pair<int, int>, Shown> bubbles_, tiles_;
};

}  // namespace leveledit
