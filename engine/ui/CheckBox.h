#pragma once
// A check box: the cross picture is drawn over the box while selected; a tap (touch ended on
// it) toggles the selection and reports it.

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

enum class CheckBoxEventType { Selected, Unselected };

class CheckBox : public Widget {
 public:
  using Callback = std::function<void(CheckBox* sender, CheckBoxEventType type)>;

  static CheckBox* create();
  void loadTextures(const std::string& box, const std::string& cross, const std::string& disabled);
  void setFixedSize(const Size& size);
  /// Sets the state without reporting it.
  void setSelected(bool selected) { selected_ = selected; }
  bool isSelected() const { return selected_; }
  /// Called after a tap changed the selection.
  void addEventListener(Callback cb) { listener_ = std::move(cb); }

  void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
            const Color3B& color) override;

 protected:
  CheckBox();
  void onTouchEvent(TouchEventType type, const Vec2& local) override;

 private:
  RefPtr<Texture> box_, cross_, disabled_;
  bool fixedSize_ = false;
  bool selected_ = false;
  Callback listener_;
};

}  // namespace engine
