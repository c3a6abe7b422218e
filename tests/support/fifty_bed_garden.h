#pragma once

// A garden of 50 beds, 100 by 60 feet: five beds of 18 feet across each
// 6-foot strip, three rows in each, every vegetable in the chart, for the
// tests and the benchmark of the plan sheet. Lines without their line ends.
#include <string>
#include <vector>

namespace plot {

struct FiftyBedGarden {
  std::vector<std::string> layout, chosen, chart, dates;
};

inline FiftyBedGarden MakeFiftyBedGarden() {
  FiftyBedGarden g;
  for (int i = 0; i < 50; ++i) {
    const int column = i % 5, row = i / 5;
    const std::string name = "VEG" + std::to_string(i + 1);
    g.layout.push_back(name + ", " + std::to_string(column * 20) + " , " + std::to_string(column * 20 + 18) + " , " +
                       std::to_string(row * 6) + " , " + std::to_string(row * 6 + 5) + " , 3 ");
    g.chosen.push_back(name + ", 2 , 1 , 54 ,N");
    g.chart.push_back(name + ", 10 , 2 ,LB, 1 , 18 , 12 ");
    g.dates.push_back(name + ",0415,0615");
  }
  return g;
}

}  // namespace plot
