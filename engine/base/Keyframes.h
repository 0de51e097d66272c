#pragma once
// Keyframed values shared by UI actions and armature movements: a track of (time, value, ease)
// that is sampled at any time. Times are seconds for UI actions and frames for movements.

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

/// Shape of the stretch that ends at a keyframe.
enum class Ease { Linear, SineIn, SineOut, SineInOut, Step };

/// Parses "linear", "sineIn", "sineOut", "sineInOut", "step"; false for anything else.
bool parseEase(const std::string& text, Ease& out);

/// Maps u in [0, 1] through the ease.
inline float applyEase(Ease ease, float u) {
  constexpr float kHalfPi = 1.57079632679f;
  switch (ease) {
    case Ease::Linear:
      return u;
    case Ease::SineIn:
      return 1.f - std::cos(u * kHalfPi);
    case Ease::SineOut:
      return std::sin(u * kHalfPi);
    case Ease::SineInOut:
      return -0.5f * (std::cos(2.f * kHalfPi * u) - 1.f);
    case Ease::Step:
      return 0.f;
  }
  return u;
}

inline float interpolate(float a, float b, float u) { return a + (b - a) * u; }
inline Vec2 interpolate(const Vec2& a, const Vec2& b, float u) { return a + (b - a) * u; }
/// Discrete values switch when their keyframe is reached.
inline int interpolate(int a, int, float) { return a; }
inline bool interpolate(bool a, bool, float) { return a; }

template <class T>
class KeyTrack {
 public:
  struct Key {
    float time;
    T value;
    Ease ease;
  };

  /// Keys must be added in increasing time.
  void add(float time, const T& value, Ease ease) { keys_.push_back({time, value, ease}); }
  bool empty() const { return keys_.empty(); }
  const std::vector<Key>& keys() const { return keys_; }

  /// The value at `time`: interpolated between the surrounding keys, the last key's value after
  /// the end. Before the first key: the first value when `holdBefore`, else false (no value).
  bool sample(float time, T& out, bool holdBefore) const {
    if (keys_.empty()) return false;
    if (time < keys_.front().time) {
      if (!holdBefore) return false;
      out = keys_.front().value;
      return true;
    }
    for (size_t i = 1; i < keys_.size(); ++i) {
      const Key& b = keys_[i];
      if (time < b.time) {
        const Key& a = keys_[i - 1];
        float span = b.time - a.time;
        float u = span > 0.f ? (time - a.time) / span : 1.f;
        out = interpolate(a.value, b.value, applyEase(b.ease, u));
        return true;
      }
    }
    out = keys_.back().value;
    return true;
  }

 private:
  std::vector<Key> keys_;
};

}  // namespace engine
