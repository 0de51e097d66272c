#include "engine/ui/ImageView.h"

namespace engine {

ImageView* ImageView::create() { return static_cast<ImageView*>((new ImageView())->autorelease()); }

void ImageView::loadTexture(const std::string& path) {
  // Screens re-apply their pictures every frame: a repeat (even of a missing picture) is free.
  if (loaded_ && path == path_) return;
  loaded_ = true;
  path_ = path;
  picture_ = loadPicture(path);
  if (!fixedSize_) setContentSize(picture_ ? picture_->contentSize() : Size());
}

void ImageView::setFixedSize(const Size& size) {
  fixedSize_ = true;
  setContentSize(size);
}

void ImageView::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                     const Color3B& color) {
  const Size& s = getContentSize();
  drawPicture(renderer, picture_.get(), Rect(0, 0, s.width, s.height), toWorld, opacity, color);
}

}  // namespace engine
