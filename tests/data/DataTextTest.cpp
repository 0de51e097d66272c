/*
 * Checks the text helpers on their edge cases: number prefixes, placeholder replacement and
 * clamped addition.
 */
#include <climits>
#include <string>

#include "Classes/DataText.h"
#include <gtest/gtest.h>

namespace {

TEST(DataText, LeadingIntegers) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"42", 42},         {"  -7x", -7},       {"+3", 3},           {"", 0},
               {"abc", 0},         {"-", 0},            {"12.9", 12},        {"\r", 0},
               {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"-2147483648", INT_MIN},
               {"-99999999999999999999999", INT_MIN}};
  // Parsing stops at the first character that does not fit, so "12.9" reads 12, and text without
  // leading digits reads 0. Values beyond int stop at the nearer limit.
  for (const auto& c : cases) EXPECT_EQ(datatext::leadingInt(c.text), c.value) << c.text;
}

TEST(DataText, LeadingFloats) {
  const struct {
    const char* text;
    float value;
  } cases[] = {{"120.5", 120.5f}, {"90.5px", 90.5f}, {"12abc", 12.f}, {"abc", 0.f},
               {"", 0.f},         {"nan", 0.f},      {"inf", 0.f},    {"1e99", 0.f},
               {"-3.25\r", -3.25f}};
  // Text that reads as not-a-number, infinite or too large for a float, such as 1e99, gives 0.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(datatext::leadingFloat(c.text), c.value) << c.text;
}

TEST(DataText, PlaceholdersAreReplacedWithoutPrintf) {
  using datatext::formatIntPlaceholders;
  EXPECT_EQ(formatIntPlaceholders("Level/Level_%d.json", 12), "Level/Level_12.json");
  EXPECT_EQ(formatIntPlaceholders("gem_%d", 3), "gem_3");
  EXPECT_EQ(formatIntPlaceholders("a%d/b%i", 2), "a2/b2");
  EXPECT_EQ(formatIntPlaceholders("100%% %s %n %", 1), "100% %s %n %");
  // The limit of 5 applies to the finished text, abcdef123, so the number is cut off entirely.
  EXPECT_EQ(formatIntPlaceholders("abcdef%d", 123, 5), "abcde");
}

TEST(DataText, SaturatingAdd) {
  EXPECT_EQ(datatext::saturatingAdd(INT_MAX, 1), INT_MAX);
  EXPECT_EQ(datatext::saturatingAdd(INT_MIN, -1), INT_MIN);
  // Operands of opposite sign cannot overflow, so the plain sum is expected.
  EXPECT_EQ(datatext::saturatingAdd(INT_MAX, INT_MIN), -1);
  EXPECT_EQ(datatext::saturatingAdd(5, -7), -2);
}

}  // namespace
