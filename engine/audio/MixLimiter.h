#pragma once
// A peak limiter for the mixed output. The mixer adds every playing effect and the music in
// floating point, where a sum may pass full scale; the limiter turns the whole mix down just
// enough, at once, and lets it come back smoothly, so that a burst of effects (a big drop, a
// finale) gets quieter for a moment instead of clipping.

#include <cstddef>

namespace engine {

class MixLimiter {
 public:
  /// The loudest sample the limiter lets through: -1 dBFS, a little room for the conversion to
  /// the device's integer samples.
  static constexpr float kCeiling = 0.891f;

  /// `channels` interleaved channels at `sampleRate` frames per second; after a burst the gain
  /// recovers to within 1/e of unity in `releaseSeconds`.
  MixLimiter(int sampleRate, int channels, float releaseSeconds = 0.15f);

  /// Limits `frames` frames of interleaved samples in place.
  void process(float* samples, size_t frames);
  /// The gain applied to the last frame (1 when nothing was limited lately).
  float gain() const { return gain_; }

 private:
  int channels_;
  float release_;
  float gain_ = 1.f;
};

}  // namespace engine
