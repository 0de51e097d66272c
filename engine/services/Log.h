#pragma once
// The engine's log, and the record of content look-ups that found nothing.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// printf-style line to the log (stderr by default, one line per call).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// printf-style trace line of a normal path (a tick counter, a state the game passes through
/// every match): it reaches an installed sink like any line, but stderr only while traces are
/// shown, so that an ordinary run prints only what is worth reading.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// How many lines log() has been given since the start (traces not counted): a piece of work
/// can tell whether it had anything to say.
std::size_t logLineCount();

/// Where log lines go. Tests install a sink to read them; nullptr restores stderr.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

/// Whether trace lines are printed to stderr when no sink is installed (off by default).
void setTracesShown(bool shown);

/// A look-up of content that found nothing: kind is "picture", "armature", "movement",
/// "widget", "frame event", "shape", "sound", "layout", "ui action", "font"...; name says what
/// was asked for. Logged once per (kind, name) and always counted.
void reportContentMiss(const std::string& kind, const std::string& name);

struct ContentMiss {
  std::string kind;
  std::string name;
};
/// Every miss reported since the last clear (strict mode for tests).
const std::vector<ContentMiss>& contentMisses();
void clearContentMisses();

}  // namespace engine
