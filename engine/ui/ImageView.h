#pragma once
// A picture widget. Its size is the picture's unless a fixed size was given, in which case the
// picture is stretched over it.

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class ImageView : public Widget {
 public:
  static ImageView* create();
  /// Shows the picture at the content path ("" shows nothing); a missing one is reported.
  void loadTexture(const std::string& path);
  const std::string& getPicturePath() const { return path_; }
  /// Keeps `size` whatever picture is loaded.
  void setFixedSize(const Size& size);

  void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
            const Color3B& color) override;

 protected:
  ImageView() = default;

 private:
  std::string path_;
  RefPtr<Texture> picture_;
  bool fixedSize_ = false;
  bool loaded_ = false;
};

}  // namespace engine
