// Renders every sound of the game and encodes it as MP3 into OUTPUT_DIR/sound/<name>.mp3.
// Usage: bj_sound OUTPUT_DIR

#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Recipes.h"

namespace {

// Mono 44.1 kHz at a constant 96 kbit/s, with the encoder-delay tag that lets the decoder
// drop the padding, so the looping tune has no gap.
bool writeMp3(const synth::Buffer& buffer, const std::string& path) {
  // The encoder handle must be closed on every path out of here once it exists.
  lame_global_flags* gf = lame_init();
  if (!gf) return false;
  lame_set_in_samplerate(gf, synth::kRate);
  lame_set_out_samplerate(gf, synth::kRate);
  lame_set_num_channels(gf, 1);
  lame_set_mode(gf, MONO);
  lame_set_brate(gf, 96);
  lame_set_quality(gf, 5);
  lame_set_bWriteVbrTag(gf, 1);
  if (lame_init_params(gf) < 0) {
    lame_close(gf);
    return false;
  }
  const std::vector<float>& in = buffer.samples();
  std::vector<short> pcm(in.size());
  // Samples must lie within -1 to 1, as they do after normalise; full scale 1.0 becomes 32767, the
  // largest short.
  for (size_t i = 0; i < in.size(); ++i) pcm[i] = static_cast<short>(std::lround(in[i] * 32767.0f));
  // LAME's worst-case size for one call: 1.25 bytes per sample plus 7200.
  std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200);
  int n = lame_encode_buffer(gf, pcm.data(), nullptr, static_cast<int>(pcm.size()), mp3.data(),
                             static_cast<int>(mp3.size()));
  if (n < 0) {
    lame_close(gf);
    return false;
  }
  // The encoder holds back samples until a frame is full; flushing appends the rest after the
  // first n bytes.
  const int tail = lame_encode_flush(gf, mp3.data() + n, static_cast<int>(mp3.size()) - n);
  // Opened for reading too, because writing the tag goes back into the finished file.
  FILE* f = std::fopen(path.c_str(), "wb+");
  bool ok = f && tail >= 0 && std::fwrite(mp3.data(), 1, n + tail, f) == static_cast<size_t>(n + tail);
  if (f) {
    // Needs the flushed stream on disk and the encoder still open, since it rewrites the first
    // frame with the final totals.
    if (ok) lame_mp3_tags_fid(gf, f);
    // Closing comes first in the condition so that it happens even after a failure, and a late
    // write error still counts.
    ok = std::fclose(f) == 0 && ok;
  }
  lame_close(gf);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/sound";
  std::error_code ec;
  // With an error code this does not throw; a missing directory shows up below when a file cannot
  // be opened.
  std::filesystem::create_directories(dir, ec);
  int failures = 0;
  for (const synth::Recipe& r : synth::recipes()) {
    const std::string path = dir + "/" + r.name + ".mp3";
    // A failed sound is reported and the loop goes on, so one run names every failure before
    // exiting with 1.
    if (!writeMp3(r.render(), path)) {
      std::fprintf(stderr, "bj_sound: cannot write %s\n", path.c_str());
      ++failures;
    }
  }
  if (failures) return 1;
  std::printf("bj_sound: %zu sounds in %s\n", synth::recipes().size(), dir.c_str());
  return 0;
}
