#pragma once
// What the frame benchmarks share: the thread's CPU clock, the median of a series, the time a
// device's display gives the worker threads between frames, and callgrind's collection switch
// (a no-op without valgrind's header).
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/services/PictureDecoder.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(label) ((void)(label))
#endif

namespace bench {

/// CPU time of this thread: unlike the wall clock it stops while the shared machine runs
/// another process, so a worst frame is the frame's own and not a time slice lost.
inline double threadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

/// BJ_PROFILE_FRAME=N: the one frame (from 0) that callgrind is to count, or -1 for all of them.
inline int profiledFrame() {
  const char* v = std::getenv("BJ_PROFILE_FRAME");
  return v ? std::atoi(v) : -1;
}

/// BJ_PROFILE_FRAME=N or N-M: the frames callgrind is to count (first -1: all of them). A range
/// is counted frame by frame, one dump each (callgrind_annotate's totals, or the "totals:" line
/// of each file), so that every frame of a loading screen is seen in one run.
struct ProfiledFrames {
  int first = -1;
  int last = -1;
  bool contains(int frame) const { return first >= 0 && frame >= first && frame <= last; }
  bool dumpEach() const { return last > first; }
};

inline ProfiledFrames profiledFrames() {
  ProfiledFrames out;
  const char* v = std::getenv("BJ_PROFILE_FRAME");
  if (!v) return out;
  char* end = nullptr;
  out.first = static_cast<int>(std::strtol(v, &end, 10));
  out.last = out.first;
  if (end && *end == '-') out.last = std::max(out.first, static_cast<int>(std::atoi(end + 1)));
  return out;
}

/// A headless run draws its frames back to back; on a device each lasts 1/60 s, and the picture
/// decoder's worker goes on decoding meanwhile. Called between two frames (outside their timing),
/// this lets it go on for up to that long, and returns at once when it has nothing to do.
/// BJ_WORKER_FRAME_MS=M gives it M ms instead: under valgrind, whose threads take turns and run
/// tens of times slower, 16 ms are not a frame's worth.
inline void giveWorkersAFrame() {
  static const int millis = [] {
    const char* v = std::getenv("BJ_WORKER_FRAME_MS");
    return v && std::atoi(v) > 0 ? std::atoi(v) : 16;
  }();
  engine::PictureDecoder::instance().waitIdle(millis);
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

}  // namespace bench
