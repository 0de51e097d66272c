#pragma once
// A push button: normal, pressed and disabled pictures and an optional title. The pressed
// picture shows while a finger is down on it; the disabled picture while it is not enabled or
// not bright. A button that is not enabled takes no touches.

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class LabelTTF;

class Button : public Widget {
 public:
  static Button* create();
  /// "" leaves a state without picture; pressed and disabled fall back to normal.
  void loadTextures(const std::string& normal, const std::string& pressed,
                    const std::string& disabled);
  void setFixedSize(const Size& size);
  /// Not bright: shown with the disabled picture but still touchable when enabled.
  void setBright(bool bright) { bright_ = bright; }
  bool isBright() const { return bright_; }
  void setTitle(const std::string& text, const std::string& font, float fontSize,
                const Color3B& color);
  /// The title label, or nullptr.
  LabelTTF* getTitle() const { return title_; }

  void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
            const Color3B& color) override;

 protected:
  Button();

 private:
  Texture* currentPicture() const;
  RefPtr<Texture> normal_, pressed_, disabled_;
  bool fixedSize_ = false;
  bool bright_ = true;
  LabelTTF* title_ = nullptr;  // a child
};

}  // namespace engine
