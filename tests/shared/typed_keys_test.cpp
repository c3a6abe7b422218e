#include "shared/typed_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "shared/row_text.h"

namespace plot {
namespace {

TEST(Capitalised, OneKeyAboveZMovesThirtyTwoCodesDown) {
  const struct {
    std::string key, capitalised;
  } cases[] = {
      {"s", "S"},   {"z", "Z"},         {"S", "S"},       {"Z", "Z"},         {"{", "["},
      {"5", "5"},   {"\x80", "\x60"},   {"\xe1", "\xc1"}, {kKeyUp, kKeyUp},   {"", ""},
      {"sf", "sf"},
  };
  for (const auto& c : cases) EXPECT_EQ(Capitalised(c.key), c.capitalised) << c.key;
}

TEST(TypedCharacter, DigitsCapitalsAndThePointAreTakenLowerCaseAsTheCellSays) {
  const struct {
    std::string key;
    LowerCase lowerCase;
    std::optional<char> typed;
  } cases[] = {
      {"7", LowerCase::Refused, '7'},
      {".", LowerCase::Refused, '.'},
      {"Q", LowerCase::Refused, 'Q'},
      {"q", LowerCase::Refused, std::nullopt},
      {"q", LowerCase::Capitalised, 'Q'},
      {"-", LowerCase::Capitalised, std::nullopt},
      {"{", LowerCase::Capitalised, std::nullopt},  // "[" after the capitalising
      {"\xe1", LowerCase::Capitalised, std::nullopt},
      {kKeyF10, LowerCase::Capitalised, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TypedCharacter(c.key, c.lowerCase), c.typed) << c.key << static_cast<int>(c.lowerCase);
}

TEST(PlaceText, AFieldOverwritesFromItsColumnAndIsCutAtTheRowsEnd) {
  const struct {
    int column;
    std::string text, row;
  } cases[] = {
      {1, "AB", "AB...."},  {3, "XY", "..XY.."}, {5, "LONG", "....LO"},
      {6, "Z", ".....Z"},   {7, "Z", "......"},  {0, "Z", "......"},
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
