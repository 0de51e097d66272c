#pragma once
// A tiny offline synthesiser: mono float buffers at 44.1 kHz, a few oscillators, noise and
// envelopes, enough to make short distinct effects and a looping tune. Deterministic: the
// noise comes from a fixed linear congruential sequence.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;

enum class Wave { Sine, Square, Triangle, Saw };

class Buffer {
 public:
  explicit Buffer(double seconds) : samples_(static_cast<size_t>(seconds * kRate), 0.f) {}
  std::vector<float>& samples() { return samples_; }
  const std::vector<float>& samples() const { return samples_; }
  double seconds() const { return samples_.size() / static_cast<double>(kRate); }

  /// A tone from `f0` to `f1` Hz (exponential glide) starting at `start` seconds, with a
  /// linear attack and an exponential-ish release to silence at the end of `dur`.
  void tone(double start, double dur, double f0, double f1, Wave wave, double amp,
            double attack = 0.005, double release = 0.05);
  /// A note with a plucked envelope (fast attack, exponential decay over `dur`).
  void pluck(double start, double dur, double freq, Wave wave, double amp);
  /// Filtered noise (one-pole low-pass at `cutoff` Hz) with a decaying envelope.
  void noise(double start, double dur, double amp, double cutoff, double decay);
  /// Scales to an RMS of `rms` over the sounding part, then limits peaks to 0.97.
  void normalise(double rms);

 private:
  std::vector<float> samples_;
  uint32_t noiseState_ = 0x2545F491u;
};

/// Frequency of a MIDI note number.
double midi(int note);

}  // namespace synth
