#pragma once

#include "chart/chart_editor.h"
#include "platform/pc.h"
#include "shared/charts.h"

// The four programs of chart maintenance: the chart menu and the editors of
// the planting dimensions, layout parameters and region dates charts.
namespace plot {

[[noreturn]] void ChartModule(Pc& pc);
[[noreturn]] void DimtabModule(Pc& pc);
[[noreturn]] void LaytabModule(Pc& pc);
[[noreturn]] void DaytabModule(Pc& pc);

// What each editor is made of.
const ChartDesign<DimensionRecord>& DimtabDesign();
const ChartDesign<LayoutRecord>& LaytabDesign();
const ChartDesign<DatesRecord>& DaytabDesign();

}  // namespace plot
