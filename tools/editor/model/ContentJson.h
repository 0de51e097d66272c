#pragma once
// The layout in which the content generator writes JSON files (tools/gen/text_content.py,
// `dump`): one space of indent a level, short objects of plain values and lists of plain values
// on one line. Writing a parsed file back in this layout gives the same bytes, so a level or
// the UI configuration saved unchanged stays byte-identical.

#include <rapidjson/document.h>

#include <string>

namespace leveledit {

/// `value` in the generator's layout, with the final line feed.
std::string formatContentJson(const rapidjson::Value& value);

/// A number as the generator writes it: integers plainly, other numbers as their shortest
/// round-trip form (a whole number keeps ".0"; exponents below -4 or from 16 on go
/// scientific, "1e-05").
std::string formatNumber(const rapidjson::Value& number);

}  // namespace leveledit
