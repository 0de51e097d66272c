#pragma once
// A progress bar: its picture cut at the percent, filling from the left (or the right).

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class LoadingBar : public Widget {
 public:
  static LoadingBar* create();
  void loadTexture(const std::string& path);
  void setFixedSize(const Size& size);
  /// 0 to 100 (clamped).
  void setPercent(int percent);
  int getPercent() const { return percent_; }
  void setFillFromRight(bool fromRight) { fromRight_ = fromRight; }

  void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
            const Color3B& color) override;

 protected:
  LoadingBar();

 private:
  RefPtr<Texture> picture_;
  bool fixedSize_ = false;
  bool fromRight_ = false;
  int percent_ = 100;
};

}  // namespace engine
