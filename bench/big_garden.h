#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/basic_text.h"
#include "shared/charts.h"
#include "shared/chosen_vegetables.h"

// The garden of the layout's benchmarks: 200 x 200 feet with 50 chosen
// vegetables of every kind of shape, 40 to 1200 row feet, 12 to 42 inches
// between rows, groups 0 to 5, some in the north, some with a longest row.
// Together they ask for more than the garden holds, so the last beds search
// the whole garden, row by row, before they are skipped.
namespace plot::bench {

inline constexpr float kBigGardenFeet = 200;
inline constexpr int kBigGardenVegetables = 50;

struct BigGarden {
  std::vector<ChosenVegetableRecord> chosen;
  std::vector<LayoutRecord> layoutChart;
  std::vector<DimensionRecord> dimensionChart;
};

inline BigGarden FiftyVegetables() {
  BigGarden g;
  for (int i = 1; i <= kBigGardenVegetables; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "V%02d", i);
    const float rowfeet = static_cast<float>(40 + (i * 97) % 1160);
    const float spacing = static_cast<float>(12 + (i * 7) % 31);
    g.chosen.push_back({.name = name, .peopleToFeed = 4, .unitsToPlant = 1, .rowfeetToPlant = rowfeet});
    g.layoutChart.push_back({.name = name,
                             .plantInNorth = i % 9 == 0 ? "Y" : "",
                             .vegetableGroup = static_cast<int16_t>(i % 6),
                             .minRows = static_cast<int16_t>(1 + i % 3),
                             .maxRowLength = i % 4 == 0 ? static_cast<float>(30 + i) : 0});
    g.dimensionChart.push_back({.name = name,
                                .rowfeetPerPerson = 10,
                                .quantityPer100Feet = 1,
                                .units = "OZ",
                                .plantingDepth = 1,
                                .rowSpacing = spacing,
                                .plantSpacing = 6});
  }
  return g;
}

// The files of the garden "BIG" as the system writes them.
struct BigGardenFiles {
  std::string gardenName, description, chosen, layoutChart, dimensionChart;
};

inline BigGardenFiles BigGardenFilesOf(const BigGarden& g) {
  BigGardenFiles files;
  files.gardenName = "BIG\r\n";
  files.description = NumberText(kBigGardenFeet) + "," + NumberText(kBigGardenFeet) + ",1, 1 , 3 , 4 \r\n";
  for (const ChosenVegetableRecord& r : g.chosen) files.chosen += FormatChosenRecord(r) + "\r\n";
  for (const LayoutRecord& r : g.layoutChart) files.layoutChart += FormatRecord(r) + "\r\n";
  for (const DimensionRecord& r : g.dimensionChart) files.dimensionChart += FormatRecord(r) + "\r\n";
  return files;
}

}  // namespace plot::bench
