/*
 * Gives milliseconds from an installed function when there is one, otherwise from steady_clock,
 * which never runs backwards but says nothing about the date.
 */
#include "engine/services/Clock.h"

#include <chrono>
#include <utility>

namespace engine {
namespace {
// Being a function-local static, it is constructed on first use, whichever file asks first.
std::function<int64_t()>& source() {
  static std::function<int64_t()> s;
  return s;
}
}  // namespace

int64_t currentTimeMillis() {
  if (source()) return source()();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void setClockSource(std::function<int64_t()> s) { source() = std::move(s); }

bool hasClockSource() { return bool(source()); }

}  // namespace engine
