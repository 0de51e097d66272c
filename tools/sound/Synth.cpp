/*
 * Mixes tones, plucked notes and filtered noise into one mono sample buffer and then sets its
 * loudness. The generators turn seconds into sample indices, drop what runs past the end of the
 * buffer and add to what is already there, so sounds can overlap. Noise state carries over between
 * calls, so the order of noise calls changes the result. Normalising measures the whole buffer, so
 * it belongs after the last generator.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Phase counts cycles, not radians; only its fraction matters, so 2.25 reads as a quarter cycle.
double waveAt(Wave w, double phase) {
  const double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return std::sin(2 * kPi * p);
    case Wave::Square: return p < 0.5 ? 0.7 : -0.7;
    case Wave::Triangle: return 4 * std::fabs(p - 0.5) - 1;
    case Wave::Saw: return 2 * p - 1;
  }
  return 0;
}
}  // namespace

// Twelve notes double the frequency: 69 gives 440 Hz, 81 gives 880 Hz.
double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

void Buffer::tone(double start, double dur, double f0, double f1, Wave wave, double amp,
                  double attack, double release) {
  const size_t first = static_cast<size_t>(start * kRate);
  const size_t count = static_cast<size_t>(dur * kRate);
  double phase = 0;
  for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Equal times give equal ratios: 440 to 880 Hz passes about 622 Hz halfway. Both ends must be
    // nonzero.
    const double f = f0 * std::pow(f1 / f0, t / dur);
    // Summing the phase keeps the wave continuous while the frequency glides.
    phase += f / kRate;
    double env = 1;
    if (t < attack) env = t / attack;
    const double left = dur - t;
    if (left < release) env *= left / release;
    samples_[first + i] += static_cast<float>(amp * env * waveAt(wave, phase));
  }
}

void Buffer::pluck(double start, double dur, double freq, Wave wave, double amp) {
  const size_t first = static_cast<size_t>(start * kRate);
  const size_t count = static_cast<size_t>(dur * kRate);
  double phase = 0;
  for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += freq / kRate;
    const double attack = std::min(1.0, t / 0.004);
    const double fadeOut = std::min(1.0, (dur - t) / 0.02);
    // The exponential still leaves about 0.018 at the end, so the last 20 ms fade to zero to avoid
    // a click.
    const double env = attack * std::exp(-4.0 * t / dur) * fadeOut;
    samples_[first + i] += static_cast<float>(amp * env * waveAt(wave, phase));
  }
}

void Buffer::noise(double start, double dur, double amp, double cutoff, double decay) {
  const size_t first = static_cast<size_t>(start * kRate);
  const size_t count = static_cast<size_t>(dur * kRate);
  const double a = 1 - std::exp(-2 * kPi * cutoff / kRate);
  double low = 0;
  for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    noiseState_ = noiseState_ * 1664525u + 1013904223u;
    // The top 23 bits map to the range -1 up to just below 1.
    const double white = ((noiseState_ >> 9) / 4194304.0) - 1.0;
    low += a * (white - low);
    const double t = static_cast<double>(i) / kRate;
    const double env = std::exp(-t * decay) * std::min(1.0, (dur - t) / 0.01) * std::min(1.0, t / 0.002);
    samples_[first + i] += static_cast<float>(amp * env * low);
  }
}

void Buffer::normalise(double rms) {
  double sum = 0;
  size_t sounding = 0;
  for (float s : samples_) {
    // Near-silent samples are left out, so pauses do not raise the gain.
    if (std::fabs(s) > 1e-4f) {
      sum += s * s;
      ++sounding;
    }
  }
  if (sounding == 0) return;
  const double gain = rms / std::sqrt(sum / sounding);
  for (float& s : samples_) {
    // Beyond 0.97 the curve bends towards 1.0 without passing it: 1.07 becomes about 0.993.
    const double v = s * gain;
    s = static_cast<float>(v > 0.97 ? 0.97 + 0.03 * std::tanh((v - 0.97) * 10)
                         : v < -0.97 ? -0.97 - 0.03 * std::tanh((-v - 0.97) * 10) : v);
  }
}

}  // namespace synth
