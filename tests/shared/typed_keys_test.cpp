/*
 * Checks with small tables how a typed key is capitalised, compared with a letter or admitted as a
 * character, and how text is laid into a row or padded. Keys are strings, so empty and longer ones
 * are among the cases.
 */
#include "shared/typed_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "shared/row_text.h"

namespace plot {
namespace {

// The move goes by code, not by letter: "{" (0x7B) becomes "[" (0x5B).
TEST(Capitalised, OneKeyAboveZMovesThirtyTwoCodesDown) {
  const struct {
    std::string key, capitalised;
  } cases[] = {
      {"s", "S"},       {"z", "Z"},       {"S", "S"},       {"Z", "Z"}, {"{", "["},   {"5", "5"},
      {"\x80", "\x60"}, {"\xe1", "\xc1"}, {kKeyUp, kKeyUp}, {"", ""},   {"sf", "sf"},
  };
  for (const auto& c : cases) EXPECT_EQ(Capitalised(c.key), c.capitalised) << c.key;
}

// "\x99" moved down 32 gives "y", not "Y", and is not moved a second time.
TEST(IsLetterKey, TheLetterTypedAsACapitalOrNot) {
  const struct {
    std::string key;
    bool isY;
  } cases[] = {{"Y", true}, {"y", true}, {"N", false}, {"9", false}, {"YY", false}, {"", false}, {"\x99", false}};
  for (const auto& c : cases) EXPECT_EQ(IsLetterKey(c.key, 'Y'), c.isY) << c.key;
}

// The test for a permitted character comes after the move, so "{" is refused as "[".
TEST(TypedCharacter, DigitsCapitalsAndThePointAreTaken) {
  const struct {
    std::string key;
    bool capitalise;
    std::optional<char> typed;
  } cases[] = {
      {"7", false, '7'},
      {"A", false, 'A'},
      {"Z", false, 'Z'},
      {".", false, '.'},
      {"a", false, std::nullopt},
      {"a", true, 'A'},
      {"y", true, 'Y'},
      {"-", false, std::nullopt},
      {" ", true, std::nullopt},
      {"{", true, std::nullopt},
      {"@", true, std::nullopt},
      {kKeyF10, true, std::nullopt},
      {"X", false, 'X'},
      // a letter beyond ASCII moves too, and is refused
      {"\xe1", true, std::nullopt},
      {"-", true, std::nullopt},
  };
  for (const auto& c : cases) {
    const LowerCase lowerCase = c.capitalise ? LowerCase::Capitalised : LowerCase::Refused;
    EXPECT_EQ(TypedCharacter(c.key, lowerCase), c.typed) << c.key << c.capitalise;
  }
}

// Columns count from 1. From column 5 of 6 only "LO" of "LONG" fits; columns 0 and 7 lie outside
// and change nothing.
TEST(PlaceText, AFieldOverwritesFromItsColumnAndIsCutAtTheRowsEnd) {
  const struct {
    int column;
    std::string text, row;
  } cases[] = {
      {1, "AB", "AB...."}, {3, "XY", "..XY.."}, {5, "LONG", "....LO"},
      {6, "Z", ".....Z"},  {7, "Z", "......"},  {0, "Z", "......"},
  };
  for (const auto& c : cases) {
    std::string row(6, '.');
    PlaceText(&row, c.column, c.text);
    EXPECT_EQ(row, c.row) << c.column << " " << c.text;
  }
}

TEST(PaddedTo, BlanksUpToTheWidthALongerTextStaysWhole) {
  EXPECT_EQ(PaddedTo("AB", 4), "AB  ");
  EXPECT_EQ(PaddedTo("ABCDE", 4), "ABCDE");
  EXPECT_EQ(PaddedTo("AB", 0), "AB");
}

}  // namespace
}  // namespace plot
