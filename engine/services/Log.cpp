/*
 * Formats log and trace lines and sends them to the installed sink or to stderr, and records
 * content misses. One mutex guards the sink, the trace switch and the writes to the miss records.
 */
#include "engine/services/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  LogSink sink;
  bool tracesShown = false;
  std::vector<ContentMiss> misses;
  std::set<std::pair<std::string, std::string>> reported;
};

LogState& state() {
  static LogState s;
  return s;
}

void emit(const char* format, va_list args, bool isTrace) {
  // Longer text is cut to 2047 characters plus the terminator.
  char buffer[2048];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.sink) {
    // The sink runs with the mutex held, so it must not log, trace or change the sink itself.
    s.sink(buffer);
  } else if (!isTrace || s.tracesShown) {
    std::fprintf(stderr, "%s\n", buffer);
  }
}

// Atomic because log() counts its line before the mutex is taken.
std::atomic<std::size_t> logLines{0};

}  // namespace

std::size_t logLineCount() { return logLines.load(); }

void log(const char* format, ...) {
  ++logLines;
  va_list args;
  va_start(args, format);
  emit(format, args, false);
  va_end(args);
}

void trace(const char* format, ...) {
  va_list args;
  va_start(args, format);
  emit(format, args, true);
  va_end(args);
}

void setTracesShown(bool shown) {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.tracesShown = shown;
}

void setLogSink(LogSink sink) {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.sink = std::move(sink);
}

void reportContentMiss(const std::string& kind, const std::string& name) {
  bool first;
  {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.misses.push_back({kind, name});
    first = s.reported.insert({kind, name}).second;
  }
  // Logged after the block has released the mutex, because emit locks the same one and it is not
  // recursive.
  if (first) log("content: no %s \"%s\"", kind.c_str(), name.c_str());
}

const std::vector<ContentMiss>& contentMisses() { return state().misses; }

void clearContentMisses() {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.misses.clear();
  // Forgetting the reported pairs as well lets the same miss be logged again after a clear.
  s.reported.clear();
}

}  // namespace engine
