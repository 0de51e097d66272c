#include "engine/audio/MixLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

MixLimiter::MixLimiter(int sampleRate, int channels, float releaseSeconds)
    : channels_(std::max(1, channels)),
      release_(1.f - std::exp(-1.f / (std::max(1, sampleRate) * std::max(0.001f, releaseSeconds)))) {}

void MixLimiter::process(float* samples, size_t frames) {
  for (size_t f = 0; f < frames; ++f) {
    float* frame = samples + f * size_t(channels_);
    float peak = 0.f;
    for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(frame[c]));
    // Recover first, then drop at once to whatever keeps this frame under the ceiling: no
    // frame ever passes it, and the gain moves smoothly except when it must fall.
    gain_ += (1.f - gain_) * release_;
    if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
    // The clamp only absorbs the rounding of the division above.
    for (int c = 0; c < channels_; ++c)
      frame[c] = std::min(kCeiling, std::max(-kCeiling, frame[c] * gain_));
  }
}

}  // namespace engine
