/*
 * Fills its box with an optional colour and then draws an optional picture over it, so the colour
 * shows only where the picture lets it through.
 */
#include "engine/ui/Panel.h"

#include "engine/core/Renderer.h"

namespace engine {

Panel* Panel::create() { return static_cast<Panel*>((new Panel())->autorelease()); }

void Panel::setBackgroundColor(const Color4B& color) {
  hasBackground_ = true;
  background_ = color;
}

void Panel::setBackgroundPicture(const std::string& path) { picture_ = loadPicture(path); }

void Panel::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                 const Color3B& color) {
  const Size& s = getContentSize();
  if (hasBackground_) {
    // The inherited tint scales each colour channel and the opacity scales the alpha: a red of 200
    // under a tint of 128 gives 200 * 128 / 255 = 100.
    Color4B c(uint8_t(background_.r * color.r / 255), uint8_t(background_.g * color.g / 255),
              uint8_t(background_.b * color.b / 255), uint8_t(background_.a * opacity / 255));
    renderer.fillRect(Rect(0, 0, s.width, s.height), toWorld, c);
  }
  drawPicture(renderer, picture_.get(), Rect(0, 0, s.width, s.height), toWorld, opacity, color);
}

}  // namespace engine
