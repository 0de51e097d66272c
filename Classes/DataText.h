#pragma once
// Small text conversions used by the data loaders. None of them reads past its input, and the
// integer ones never overflow: values beyond int32 clamp to its bounds.

#include <cstdint>
#include <string>

namespace datatext {

/// The leading decimal integer of `text` (leading blanks skipped, optional sign); 0 when there
/// are no digits; clamped to the int32 range.
int leadingInt(const std::string& text);

/// As much of a floating-point number as leads `text`; 0 when nothing does or when it is not
/// finite.
float leadingFloat(const std::string& text);

/// `pattern` with every "%d" (or "%i") replaced by `value` and "%%" by "%"; any other '%' stays
/// as it is. Content texts are never used as a printf format. The result is cut to `maxLength`
/// bytes (a negative maxLength means no limit).
std::string formatIntPlaceholders(const std::string& pattern, int value, int maxLength = -1);

/// `text` fit for one log line: control bytes written as \xNN, cut after 40 bytes.
std::string quotedForLog(const std::string& text);

/// a + b clamped to the int32 range.
int saturatingAdd(int a, int b);

/// A 64-bit value clamped to the int32 range.
int clampToInt(int64_t v);

}  // namespace datatext
