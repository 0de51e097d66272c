/*
 * Turns a parsed JSON value into text, choosing a layout from the value's shape. format walks the
 * value recursively and decides for each container between one line and one line per entry;
 * appendInline writes the one-line form and the scalars. Both paths share appendString and
 * formatNumber, so escapes and numbers look the same in either layout. Members and elements keep
 * the order of the parsed value. The helpers hold no state between calls.
 */
#include "ContentJson.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace leveledit {

namespace {

// One line holds an object only while it fits this width (with its indent).
constexpr size_t kLineWidth = 100;

bool isScalar(const rapidjson::Value& v) { return !v.IsArray() && !v.IsObject(); }

// An empty list counts as scalar, so a member holding [] does not stop its object from going on
// one line.
bool allScalar(const rapidjson::Value& list) {
  for (const auto& x : list.GetArray())
    if (!isScalar(x)) return false;
  return true;
}

void appendHex4(std::string& out, unsigned code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "\\u%04x", code);
  out += buf;
}

// Decodes one UTF-8 sequence at `s[i]`; a malformed byte stands for itself.
unsigned nextCodePoint(const std::string& s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  unsigned code = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
  // i + extra is the index of the last byte of the sequence, so one cut off by the end of the
  // string is not read past it and consumes its lead byte alone.
  if (extra && i + extra >= s.size()) extra = 0;
  // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0xE9.
  for (int k = 1; k <= extra; ++k) code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += 1 + extra;
  return code;
}

// ASCII-only, as the generator's writer escapes every other character.
void appendString(std::string& out, const std::string& s) {
  out += '"';
  for (size_t i = 0; i < s.size();) {
    const unsigned code = nextCodePoint(s, i);
    switch (code) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (code < 0x20 || (code >= 0x7F && code < 0x10000)) {
          appendHex4(out, code);
        } else if (code >= 0x10000) {
          const unsigned v = code - 0x10000;
          appendHex4(out, 0xD800 + (v >> 10));
          appendHex4(out, 0xDC00 + (v & 0x3FF));
        } else {
          out += static_cast<char>(code);
        }
    }
  }
  out += '"';
}

// Takes the shortest digits from to_chars, then places the point itself. 1250.0 comes as
// "1.25e+03": figures "125", exponent 3, so four whole digits are needed and one zero is padded,
// giving "1250.0". 12.5 has the same figures with exponent 1 and is split after two digits.
std::string formatDouble(double d) {
  char digits[64];
  auto res = std::to_chars(digits, digits + sizeof digits, d, std::chars_format::scientific);
  // to_chars writes no terminating null, so the string is bounded by res.ptr.
  std::string sci(digits, res.ptr);  // d.ddde[+-]XX, shortest round trip
  const size_t e = sci.find('e');
  const int exponent = std::atoi(sci.c_str() + e + 1);
  std::string mantissa = sci.substr(0, e);
  const bool negative = mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  std::string figures;  // the significant digits without the point
  for (char ch : mantissa)
    if (ch != '.') figures += ch;
  std::string out = negative ? "-" : "";
  if (exponent < -4 || exponent >= 16) {
    out += figures.substr(0, 1);
    if (figures.size() > 1) out += "." + figures.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + exp;
  }
  // 0.05 has exponent -2 and figures "5", so one zero goes between the point and the figures.
  if (exponent < 0) return out + "0." + std::string(size_t(-exponent - 1), '0') + figures;
  const size_t whole = size_t(exponent) + 1;
  if (figures.size() <= whole) return out + figures + std::string(whole - figures.size(), '0') + ".0";
  return out + figures.substr(0, whole) + "." + figures.substr(whole);
}

// The generator's one-line form of any value (", " and ": " separators).
void appendInline(std::string& out, const rapidjson::Value& v) {
  if (v.IsObject()) {
    out += '{';
    bool first = true;
    for (const auto& m : v.GetObject()) {
      if (!first) out += ", ";
      first = false;
      appendString(out, std::string(m.name.GetString(), m.name.GetStringLength()));
      out += ": ";
      appendInline(out, m.value);
    }
    out += '}';
  } else if (v.IsArray()) {
    out += '[';
    bool first = true;
    for (const auto& x : v.GetArray()) {
      if (!first) out += ", ";
      first = false;
      appendInline(out, x);
    }
    out += ']';
  } else if (v.IsString()) {
    appendString(out, std::string(v.GetString(), v.GetStringLength()));
  } else if (v.IsBool()) {
    out += v.GetBool() ? "true" : "false";
  } else if (v.IsNull()) {
    out += "null";
  } else {
    out += formatNumber(v);
  }
}

std::string format(const rapidjson::Value& v, size_t depth) {
  const std::string pad(depth, ' '), inner(depth + 1, ' ');
  // A non-empty list of scalars stays on one line however long it is; the width limit below
  // applies to objects alone.
  if (v.IsArray() && !v.Empty() && allScalar(v)) {
    std::string line;
    appendInline(line, v);
    return line;
  }
  if (v.IsObject()) {
    bool plain = true;
    for (const auto& m : v.GetObject())
      if (!(isScalar(m.value) || (m.value.IsArray() && allScalar(m.value)))) plain = false;
    if (plain) {
      std::string line;
      appendInline(line, v);
      // Only the indent and the object's own text count, not a member name before it or a comma
      // after it. At depth 2 an object of 98 characters still fits and one of 99 is broken up.
      if (line.size() + depth <= kLineWidth) return line;
    }
  }
  if (v.IsArray()) {
    if (v.Empty()) return "[]";
    std::string out = "[\n";
    bool first = true;
    for (const auto& x : v.GetArray()) {
      if (!first) out += ",\n";
      first = false;
      // The nested text comes back without indent on its first line, so it is added here; later
      // lines already carry theirs from depth + 1.
      out += inner + format(x, depth + 1);
    }
    return out + "\n" + pad + "]";
  }
  if (v.IsObject()) {
    if (v.ObjectEmpty()) return "{}";
    std::string out = "{\n";
    bool first = true;
    for (const auto& m : v.GetObject()) {
      if (!first) out += ",\n";
      first = false;
      out += inner;
      appendString(out, std::string(m.name.GetString(), m.name.GetStringLength()));
      out += ": " + format(m.value, depth + 1);
    }
    return out + "\n" + pad + "}";
  }
  std::string line;
  appendInline(line, v);
  return line;
}

}  // namespace

// The integer tests come first because GetDouble would lose digits of large integers. A number
// parsed from "3.0" is stored as a double, passes neither test and so keeps its ".0".
std::string formatNumber(const rapidjson::Value& n) {
  if (n.IsInt64()) return std::to_string(n.GetInt64());
  if (n.IsUint64()) return std::to_string(n.GetUint64());
  return formatDouble(n.GetDouble());
}

std::string formatContentJson(const rapidjson::Value& value) { return format(value, 0) + "\n"; }

}  // namespace leveledit
