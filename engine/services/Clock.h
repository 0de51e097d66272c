#pragma once
// Wall-clock milliseconds for the game's timing rules, replaceable by tests.

#include <cstdint>
#include <functional>

namespace engine {

/// Milliseconds from an arbitrary start (monotonic), or the installed source's value.
int64_t currentTimeMillis();
/// Installs a source (tests drive time with it); nullptr restores the monotonic clock.
void setClockSource(std::function<int64_t()> source);
/// True while a source installed by setClockSource gives the time.
bool hasClockSource();

}  // namespace engine
