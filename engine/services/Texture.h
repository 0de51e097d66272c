#pragma once
// A decoded picture known to the renderer. Textures are owned by the texture cache.

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

/// What a renderer keeps for a texture (GPU texture, surface...). Null renderers keep nothing.
class TextureBackendData {
 public:
  virtual ~TextureBackendData() = default;
};

class Texture : public Ref {
 public:
  Texture(std::string path, int pixelWidth, int pixelHeight);
  ~Texture() override;

  const std::string& path() const { return path_; }
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  /// Content size in points (pictures are authored at the design resolution: 1 pixel = 1 point).
  Size contentSize() const { return Size(float(width_), float(height_)); }

  TextureBackendData* backendData() const { return backend_.get(); }
  void setBackendData(std::unique_ptr<TextureBackendData> data) { backend_ = std::move(data); }

 private:
  std::string path_;
  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<TextureBackendData> backend_;
};

}  // namespace engine
