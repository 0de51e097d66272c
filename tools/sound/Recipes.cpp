/*
 * Builds the game's sounds from code: a table pairs each sound name with a function that
 * synthesises its buffer. Effects layer tones, plucks and noise, many of them through the arpeggio
 * helper, and pass through finish to share one loudness target. The music loop is built note by
 * note and levelled separately. Nothing is synthesised until a caller runs a table entry's
 * function.
 */
#include "Recipes.h"

namespace synth {

namespace {

// The target finish hands to normalise for each effect; amplitudes in the recipes therefore set
// the balance between layers rather than the final loudness.
constexpr double kEffectRms = 0.16;

// Starts a note every `step` seconds and lets each last `len`, so notes overlap when `len` is the
// larger. With a step of 0 and one note, as in star1, it is just a single pluck.
Buffer arpeggio(const std::vector<int>& notes, double step, double len, Wave w, double amp) {
  // One step per note plus a full `len` leaves room beyond the last note: two notes with step 0.07
  // and len 0.16 get 0.30 seconds, while the second ends at 0.07 + 0.16 = 0.23.
  Buffer b(step * notes.size() + len);
  for (size_t i = 0; i < notes.size(); ++i) b.pluck(step * i, len, midi(notes[i]), w, amp);
  return b;
}

// Takes the buffer by value, so a recipe can hand over a temporary or its own local and get the
// levelled result back.
Buffer finish(Buffer b) {
  b.normalise(kEffectRms);
  return b;
}

// Sixteen seconds, eight bars at 120 beats per minute: C, A minor, F, G, twice, with bass,
// a soft chord pulse, a bright melody and light drums. Every note ends inside the loop so
// that the end joins the start without a click.
Buffer tune() {
  // Seconds per beat, 60 / 120. Eight bars of four beats take 8 * 4 * 0.5 = 16 seconds, the length
  // of the buffer below; tempo, bar count and length must change together.
  const double beat = 0.5;
  Buffer b(16.0);
  // MIDI note numbers for the bass, one per chord: C, A, F and G. The rows of `chords` follow the
  // same order, as both are indexed by `c`.
  const int roots[] = {48, 45, 41, 43};
  const int chords[][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  // One note per beat, 32 for the 8 * 4 beats, so the melody runs once through the loop while the
  // chords go round twice.
  const int melody[] = {72, 74, 76, 79, 76, 74, 72, 69, 72, 76, 77, 76, 74, 72, 74, 76,
                        79, 76, 74, 72, 69, 72, 74, 72, 77, 76, 74, 72, 74, 71, 72, 74};
  for (int bar = 0; bar < 8; ++bar) {
    const int c = bar % 4;
    const double t0 = bar * 4 * beat;
    for (int k = 0; k < 4; ++k) {
      // Bass falls on the beat and the chord half a beat later. The last chord starts at 15.75 and
      // lasts 0.225, ending at 15.975, just inside the 16 seconds.
      b.pluck(t0 + k * beat, beat * 0.9, midi(roots[c]), Wave::Triangle, 0.35);
      for (int n : chords[c]) b.pluck(t0 + k * beat + beat / 2, beat * 0.45, midi(n), Wave::Square, 0.05);
      // The low drum is stronger on the first and third beats, 0.5 against 0.25; the short noise
      // below answers it on the off-beat.
      b.tone(t0 + k * beat, 0.12, 120, 45, Wave::Sine, k % 2 == 0 ? 0.5 : 0.25, 0.002, 0.08);
      b.noise(t0 + k * beat + beat / 2, 0.05, 0.12, 7000, 60);
    }
    for (int k = 0; k < 4; ++k) {
      const int note = melody[(bar * 4 + k) % 32];
      // Held for 0.95 of a beat: the last note starts at 15.5 and ends at 15.975, so it does not
      // run over the loop's end.
      b.pluck(t0 + k * beat, beat * 0.95, midi(note), Wave::Triangle, 0.22);
    }
  }
  // A lower target than kEffectRms, so the music sits beneath the effects; this is why tune does
  // not go through finish.
  b.normalise(0.12);
  return b;
}

}  // namespace

// The returned reference stays valid for the rest of the program, and the order of the entries is
// the order in which a caller walks them.
const std::vector<Recipe>& recipes() {
  // Built on the first call and reused afterwards. It stores functions, not buffers, so building
  // the table costs no synthesis.
  static const std::vector<Recipe> all = {
      {"bgm", tune},
      {"btn", [] { Buffer b(0.09); b.tone(0, 0.08, 900, 600, Wave::Sine, 0.6, 0.002, 0.04); return finish(b); }},
      {"target", [] { return finish(arpeggio({67, 72}, 0.07, 0.16, Wave::Triangle, 0.5)); }},
      {"buy", [] { Buffer b = arpeggio({76, 83, 88}, 0.06, 0.25, Wave::Square, 0.3); b.noise(0, 0.3, 0.1, 9000, 12); return finish(b); }},
      {"shoot", [] { Buffer b(0.2); b.tone(0, 0.18, 300, 1100, Wave::Triangle, 0.5, 0.003, 0.08); b.noise(0, 0.1, 0.2, 3000, 30); return finish(b); }},
      {"switch", [] { Buffer b(0.2); b.tone(0, 0.08, 500, 800, Wave::Sine, 0.5); b.tone(0.09, 0.08, 800, 500, Wave::Sine, 0.5); return finish(b); }},
      {"wallhit", [] { Buffer b(0.12); b.tone(0, 0.1, 220, 160, Wave::Sine, 0.6, 0.001, 0.08); b.noise(0, 0.05, 0.3, 2500, 60); return finish(b); }},
      {"eliminate", [] { Buffer b(0.16); b.tone(0, 0.14, 700, 1500, Wave::Sine, 0.6, 0.002, 0.1); b.noise(0, 0.04, 0.25, 8000, 80); return finish(b); }},
      {"noeliminate", [] { Buffer b(0.22); b.tone(0, 0.2, 260, 200, Wave::Square, 0.35, 0.003, 0.12); return finish(b); }},
      {"lightning", [] { Buffer b(0.6); b.noise(0, 0.55, 0.8, 6000, 6); b.tone(0, 0.3, 1800, 200, Wave::Saw, 0.2, 0.001, 0.2); return finish(b); }},
      {"fire", [] { Buffer b(0.5); b.noise(0, 0.48, 0.9, 1200, 5); b.tone(0, 0.4, 180, 90, Wave::Saw, 0.15); return finish(b); }},
      {"fire_end", [] { Buffer b(0.9); b.noise(0, 0.85, 0.8, 2500, 3); b.tone(0, 0.8, 1200, 300, Wave::Triangle, 0.25, 0.01, 0.4); return finish(b); }},
      {"bomb", [] { Buffer b(0.7); b.tone(0, 0.5, 140, 35, Wave::Sine, 0.9, 0.001, 0.3); b.noise(0, 0.65, 0.8, 900, 5); return finish(b); }},
      {"item_color", [] { return finish(arpeggio({72, 76, 79, 84, 88}, 0.045, 0.2, Wave::Triangle, 0.4)); }},
      {"blackhole", [] { Buffer b(0.8); b.tone(0, 0.75, 500, 40, Wave::Saw, 0.35, 0.01, 0.3); b.tone(0, 0.75, 505, 41, Wave::Square, 0.2, 0.01, 0.3); return finish(b); }},
      {"rock", [] { Buffer b(0.35); b.noise(0, 0.3, 0.9, 700, 14); b.tone(0, 0.1, 90, 60, Wave::Sine, 0.5, 0.001, 0.08); return finish(b); }},
      {"gembreak", [] { Buffer b = arpeggio({91, 96, 88, 93}, 0.03, 0.3, Wave::Sine, 0.4); b.noise(0, 0.2, 0.3, 10000, 20); return finish(b); }},
      {"catsave", [] { Buffer b(0.5); b.tone(0, 0.22, 700, 1100, Wave::Triangle, 0.5, 0.02, 0.08); b.tone(0.22, 0.25, 1100, 800, Wave::Triangle, 0.5, 0.01, 0.15); return finish(b); }},
      {"b_drop_green", [] { Buffer b(0.25); b.tone(0, 0.22, 600, 300, Wave::Sine, 0.6, 0.002, 0.15); return finish(b); }},
      {"b_drop_purple", [] { Buffer b(0.25); b.tone(0, 0.22, 750, 380, Wave::Sine, 0.6, 0.002, 0.15); return finish(b); }},
      {"b_drop_yellow", [] { Buffer b(0.25); b.tone(0, 0.22, 900, 450, Wave::Sine, 0.6, 0.002, 0.15); return finish(b); }},
      {"canhit", [] { Buffer b(0.2); b.pluck(0, 0.18, 1320, Wave::Sine, 0.5); b.pluck(0, 0.18, 1980, Wave::Sine, 0.2); return finish(b); }},
      {"b_hit_maoqiu1", [] { Buffer b(0.2); b.tone(0, 0.18, 400, 800, Wave::Triangle, 0.55, 0.002, 0.1); return finish(b); }},
      {"collect", [] { return finish(arpeggio({84, 91}, 0.06, 0.18, Wave::Sine, 0.5)); }},
      {"complete", [] { return finish(arpeggio({72, 76, 79, 84, 79, 84}, 0.09, 0.35, Wave::Square, 0.3)); }},
      {"bonus", [] { Buffer b(0.2); b.tone(0, 0.18, 500, 1400, Wave::Sine, 0.5, 0.002, 0.06); return finish(b); }},
      {"5combo", [] { return finish(arpeggio({76, 79, 83, 86, 91}, 0.05, 0.25, Wave::Square, 0.28)); }},
      {"selectprop", [] { return finish(arpeggio({79, 86}, 0.05, 0.14, Wave::Triangle, 0.5)); }},
      {"starbegin", [] { Buffer b(0.45); b.tone(0, 0.42, 400, 1600, Wave::Sine, 0.5, 0.01, 0.1); b.noise(0, 0.4, 0.1, 9000, 6); return finish(b); }},
      {"star_lighten", [] { Buffer b = arpeggio({96, 91}, 0.05, 0.4, Wave::Sine, 0.5); return finish(b); }},
      {"star1", [] { return finish(arpeggio({76}, 0.0, 0.45, Wave::Triangle, 0.6)); }},
      {"star2", [] { return finish(arpeggio({79}, 0.0, 0.45, Wave::Triangle, 0.6)); }},
      {"star3", [] { return finish(arpeggio({84}, 0.0, 0.5, Wave::Triangle, 0.6)); }},
      {"win", [] { return finish(arpeggio({72, 76, 79, 84, 88, 91}, 0.11, 0.5, Wave::Square, 0.25)); }},
      {"lose", [] { return finish(arpeggio({67, 63, 60, 55}, 0.16, 0.45, Wave::Triangle, 0.5)); }},
      {"ui_open_chest", [] { Buffer b = arpeggio({72, 79, 84, 88, 91, 96}, 0.04, 0.3, Wave::Sine, 0.4); b.noise(0, 0.4, 0.2, 9000, 8); return finish(b); }},
  };
  return all;
}

}  // namespace synth
