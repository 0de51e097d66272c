#pragma once
// Reading a file the user names on the command line (a script, a scenario, a recording) with a
// bound on its size: a device such as /dev/zero, or a file that never ends, must not be read
// for ever.

#include <cstddef>
#include <string>

/// More than any script or recording of hours of play.
constexpr size_t kMaxCommandFileBytes = 64u << 20;

/// Reads all of `path` into `out`. False with `error` ("cannot be read", "is larger than N
/// bytes") when it cannot be read whole within `limit` bytes.
bool readCommandFile(const std::string& path, std::string& out, std::string& error,
                     size_t limit = kMaxCommandFileBytes);
