/*
 * Holds the conversions between numbers, typed text and code page characters to exact results.
 * Numbers are written in the old machine's form and read back from the front of a text, typed
 * lines are cut into items, and floats are rounded into 16 bits. The calls need no console or
 * disk.
 */
#include "platform/basic_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace plot {
namespace {

struct NumberCase {
  float value;
  const char* text;
};

// The first character is the place of the sign, blank unless negative, and a blank follows the
// number. Seven digits are the limit: 1234567 stays plain, while 12345678 needs eight and is
// rounded to 1.234568E+07.
TEST(NumberText, MatchesTheOldMachinesForm) {
  const NumberCase cases[] = {
      {24, " 24 "},
      {1.5f, " 1.5 "},
      {0.25f, " .25 "},
      {15000000, " 1.5E+07 "},
      {-3, "-3 "},
      {0, " 0 "},
      {0.5f, " .5 "},
      {1.0f / 3, " .3333333 "},
      {1e-8f, " 1E-08 "},
      {123456.7f, " 123456.7 "},
      {-0.75f, "-.75 "},
      {1234567, " 1234567 "},
      {12345678, " 1.234568E+07 "},
      {0.001f, " .001 "},
      {0.0001234567f, " 1.234567E-04 "},
      {100, " 100 "},
      {2.0f / 3, " .6666667 "},
      // Past the range: the largest value of the sign, which reads back.
      {std::numeric_limits<float>::infinity(), " 3.402823E+38 "},
      {-std::numeric_limits<float>::infinity(), "-3.402823E+38 "},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
  EXPECT_EQ(NumberString(24), " 24");
  EXPECT_EQ(NumberString(-3), "-3");
}

TEST(TextToNumber, TakesTheLeadingNumberOnly) {
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"12", 12},     {"  12", 12}, {"12?", 12},   {"-5", -5},
      {"+2.5", 2.5f}, {".5", 0.5f}, {"1E3", 1000}, {"1.5E+07", 15000000},
      {"abc", 0},     {"", 0},      {"-", 0},      {"3 4", 3},
      {"2.0", 2},     {"7x", 7},    {" 24 ", 24},  {"1e", 1},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(TextToNumber(c.text), c.value) << c.text;
}

TEST(TextToNumber, ReportsANumberBeyondSinglePrecisionAsOverflow) {
  const struct {
    const char* text;
    bool overflow;
  } cases[] = {
      {"3.4E38", false}, {"-3.4E38", false}, {"3.5E38", true}, {"1E39", true}, {"-1E39", true},
      {"1D40", true},    {"1E-50", false},   {"12", false},    {"abc", false},
  };
  for (const auto& c : cases) {
    // Starts at the opposite of the expected answer, so a call that left the flag alone would
    // fail.
    bool overflow = !c.overflow;
    TextToNumber(c.text, &overflow);
    EXPECT_EQ(overflow, c.overflow) << c.text;
  }
}

// A comma inside quotes doesn't split, and text after the closing quote is dropped up to the next
// comma. An empty line still gives one empty item.
TEST(TypedItems, SplitsATypedLineAtItsCommas) {
  const struct {
    const char* line;
    std::vector<std::string> items;
  } cases[] = {
      {"12,3.5", {"12", "3.5"}},
      {"  12 ,  3 ", {"12", "3"}},
      {"", {""}},
      {"5", {"5"}},
      {"1,2,3", {"1", "2", "3"}},
      {",", {"", ""}},
      {"\"A,B\" x,C", {"A,B", "C"}},
      {"\"open, no end", {"open, no end"}},
      {"?,4", {"?", "4"}},
      {"\x1b", {"\x1b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(TypedItems(c.line), c.items) << c.line;
}

TEST(RoundToInt16, RoundsHalvesAwayFromZeroAndReportsOverflow) {
  bool overflow = true;
  EXPECT_EQ(RoundToInt16(2.5f, &overflow), 3);
  EXPECT_FALSE(overflow);
  EXPECT_EQ(RoundToInt16(-2.5f), -3);
  EXPECT_EQ(RoundToInt16(2.4f), 2);
  EXPECT_EQ(RoundToInt16(32767.4f, &overflow), 32767);
  EXPECT_FALSE(overflow);
  // 32767.5 rounds to 32768, one more than 16 signed bits hold; 32767.4 above still fits.
  RoundToInt16(32767.5f, &overflow);
  EXPECT_TRUE(overflow);
  RoundToInt16(-40000, &overflow);
  EXPECT_TRUE(overflow);
}

TEST(CodePage, BoxDrawingRoundTrips) {
  const std::string frame = "╔═╗║╚╝";
  const std::string cp = Utf8ToCp437(frame);
  // Each of the six characters takes three bytes in UTF-8 but one in the code page.
  ASSERT_EQ(cp.size(), 6u);
  EXPECT_EQ(static_cast<uint8_t>(cp[0]), 0xC9);
  EXPECT_EQ(static_cast<uint8_t>(cp[1]), 0xCD);
  EXPECT_EQ(Cp437ToUtf8(cp), frame);
  // A byte that is not UTF-8 passes through as a code page byte.
  EXPECT_EQ(Utf8ToCp437(std::string("\xC9x")), std::string("\xC9x"));
}

}  // namespace
}  // namespace plot
