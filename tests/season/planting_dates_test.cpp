#include "season/planting_dates.h"

#include <gtest/gtest.h>

namespace plot {
namespace {

TEST(PlantingDates, HarvestDates) {
  const struct {
    const char* plant;
    float days;
    const char* plantAfter;
    const char* harvest;
  } cases[] = {
      {"0415", 60, "0415", "0615"},
      {"0402", 29, "0402", "0501"},  // day 31 is carried into the next month
      {"1201", 90, "1201", "0301"},
      {"1220", 15, "1220", "0105"},
      {"0101", 0, "0101", "0101"},
      {"0130", 30, "0130", "0230"},  // day 30 stays in its month
      {"0131", 0, "0131", "0201"},   // day 31 is kept in the plant date, carried in the harvest
      {"1231", 365, "1231", "0106"},
      // Plant dates out of range are normalised first.
      {"1305", 10, "0105", "0115"},
      {"0145", 10, "0115", "0125"},
      {"2562", 0, "0102", "0102"},
      {"0099", 0, "0009", "0009"},  // month 0 is left as it is
      // Perennials: the first crop comes in a later year, on the same rule.
      {"0415", 750, "0415", "0515"},
      {"0320", 730, "0320", "0330"},
      {"1115", 400, "1115", "1225"},
      // A fractional value counts to the nearest whole day.
      {"0415", 59.5f, "0415", "0615"},
      {"0415", 59.4f, "0415", "0614"},
      {"0415", 0.5f, "0415", "0416"},
      // A negative value means nothing and counts as none.
      {"0415", -20, "0415", "0415"},
  };
  for (const auto& c : cases) {
    const PlantingDates dates = HarvestFrom(c.plant, c.days);
    EXPECT_EQ(dates.plantDate, c.plantAfter) << c.plant << " + " << c.days;
    EXPECT_EQ(dates.harvestDate, c.harvest) << c.plant << " + " << c.days;
  }
}

TEST(PlantingDates, PaddingTypedDates) {
  const struct {
    const char* typed;
    const char* padded;
  } cases[] = {{"515", "0515"}, {"0", "0000"}, {"12", "0012"}, {"1205", "1205"}, {"", "0000"}};
  for (const auto& c : cases) EXPECT_EQ(PadDate(c.typed), c.padded) << c.typed;
}

TEST(PlantingDates, WholeDaysToHarvest) {
  const struct {
    float days;
    long whole;
  } cases[] = {{60, 60}, {55.5f, 56}, {55.49f, 55}, {0.4f, 0}, {-3, 0}, {750, 750}, {3e38f, 1000000000}};
  for (const auto& c : cases) EXPECT_EQ(WholeDaysToHarvest(c.days), c.whole) << c.days;
}

}  // namespace
}  // namespace plot
