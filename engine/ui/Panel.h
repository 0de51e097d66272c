#pragma once
// A container widget with an optional background colour and picture stretched over its size.

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Panel : public Widget {
 public:
  static Panel* create();
  void setBackgroundColor(const Color4B& color);
  void clearBackgroundColor() { hasBackground_ = false; }
  /// "" removes the picture.
  void setBackgroundPicture(const std::string& path);

  void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
            const Color3B& color) override;

 protected:
  Panel() = default;

 private:
  bool hasBackground_ = false;
  Color4B background_;
  RefPtr<Texture> picture_;
};

}  // namespace engine
