/*
 * Turns raw text into numbers and fills numbers into text for the loaders. Bad input never raises
 * an error: it gives 0, a clamped bound or the text unchanged. Integer results are worked out in
 * 64 bits and narrowed through clampToInt.
 */
#include "DataText.h"

#include <cctype>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace datatext {

int clampToInt(int64_t v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

int leadingInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Accumulate in 64 bits and stop growing once past the int32 range, so any digit run is safe.
  int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    if (value <= int64_t(INT_MAX) + 1) value = value * 10 + (text[i] - '0');
  }
  // The guard keeps value below about 2.1e10, so negating cannot overflow. "-2147483648" reaches
  // 2147483648 and negates to exactly INT_MIN.
  return clampToInt(negative ? -value : value);
}

std::string quotedForLog(const std::string& text) {
  constexpr size_t kShown = 40;
  std::string out;
  for (size_t i = 0; i < text.size() && i < kShown; ++i) {
    // Unsigned, so that bytes from 0x80 up are not taken for control bytes where char is signed.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > kShown) out += "...";
  return out;
}

float leadingFloat(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtof leaves end at begin when no number leads the text; "12.5px" gives 12.5.
  float v = std::strtof(begin, &end);
  // "nan", "inf" and numbers beyond float would put a map button nowhere: read them as 0.
  if (end == begin || !std::isfinite(v)) return 0.f;
  return v;
}

std::string formatIntPlaceholders(const std::string& pattern, int value, int maxLength) {
  const std::string number = std::to_string(value);
  std::string out;
  out.reserve(pattern.size() + 8);
  for (size_t i = 0; i < pattern.size(); ++i) {
    // Inserted text is not scanned again: "%%d" gives "%d" whatever the value. A '%' in last place
    // is copied as it is.
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      char next = pattern[i + 1];
      if (next == 'd' || next == 'i') {
        out += number;
        ++i;
        continue;
      }
      if (next == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += pattern[i];
  }
  if (maxLength >= 0 && out.size() > static_cast<size_t>(maxLength)) out.resize(maxLength);
  return out;
}

int saturatingAdd(int a, int b) { return clampToInt(int64_t(a) + int64_t(b)); }

}  // namespace datatext
