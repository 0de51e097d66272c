// Scenario files: the reader either refuses the bytes with a one-line error (no control bytes)
// or holds a scenario whose written form reads back to the same scenario (a recording is
// replayed through exactly that round trip).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "session/Scenario.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = fuzzsupport::text(data, size);
  Scenario first;
  std::string error;
  if (!parseScenario(bytes, first, error)) {
    if (error.empty()) fail("refused without a reason", bytes);
    for (unsigned char c : error) {
      if (c < 0x20 || c == 0x7f) fail("error with a control byte", error);
    }
    return 0;
  }
  const std::string written = writeScenario(first);
  Scenario second;
  if (!parseScenario(written, second, error)) fail("written scenario refused", error);
  if (writeScenario(second) != written) fail("round trip changed the scenario", written);
  if (second.events.size() != first.events.size() || second.files != first.files ||
      second.store.size() != first.store.size()) {
    fail("round trip lost entries", written);
  }
  return 0;
}
