#pragma once
// A horizontal slider, 0 % at the left. A finger down on it moves the thumb under the finger
// and keeps following it; every change of the integer percent is reported.

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

enum class SliderEventType { PercentChanged };

class Slider : public Widget {
 public:
  using Callback = std::function<void(Slider* sender, SliderEventType type)>;

  static Slider* create();
  void loadBarTexture(const std::string& bar);
  void loadProgressBarTexture(const std::string& progress);
  void loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                            const std::string& disabled);
  void setFixedSize(const Size& size);
  /// 0 to 100 (clamped); does not report.
  void setPercent(int percent);
  int getPercent() const { return percent_; }
  /// Called when a drag changes the percent.
  void addEventListener(Callback cb) { listener_ = std::move(cb); }

  void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
            const Color3B& color) override;

 protected:
  Slider();
  void onTouchEvent(TouchEventType type, const Vec2& local) override;

 private:
  RefPtr<Texture> bar_, progress_, thumb_, thumbPressed_, thumbDisabled_;
  bool fixedSize_ = false;
  int percent_ = 0;
  Callback listener_;
};

}  // namespace engine
