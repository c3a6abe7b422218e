#pragma once

#include <string_view>

#include "chart/chart_modules.h"
#include "layout/how.h"
#include "layout/plotmenu.h"
#include "layout/plotsync.h"
#include "main/main_menu.h"
#include "platform/pc.h"
#include "plotgfx/plotgfx.h"
#include "plottext/plotedit.h"
#include "plottext/plottext.h"
#include "season/season1.h"
#include "season/season2.h"
#include "start/start.h"
#include "what/what.h"
#include "where/where.h"

// Every module of the system that is built, by its name, for the tests that
// run any module (the fuzzers' module runner, the fault table). A new
// module is its header above and one line of the table; the fault table's
// SystemModules test checks the table against the system's ModuleNames().
// A test using the table links the libraries of the global property
// PLOT_MODULE_LIBRARIES.
namespace plot {

struct SystemModule {
  std::string_view name;
  ModuleMain main;
};

inline constexpr SystemModule kSystemModules[] = {
    {"START", &StartModule},       {"MAIN", &MainModule},         {"WHERE", &WhereModule},
    {"WHAT", &WhatModule},         {"SEASON1", &Season1Module},   {"SEASON2", &Season2Module},
    {"PLOTMENU", &PlotMenuModule}, {"HOW", &HowModule},           {"PLOTSYNC", &PlotSyncModule},
    {"PLOTTEXT", &PlotTextModule}, {"PLOTEDIT", &PlotEditModule}, {"CHART", &ChartModule},
    {"DIMTAB", &DimtabModule},     {"LAYTAB", &LaytabModule},     {"DAYTAB", &DaytabModule},
    {"PLOTGFX", &PlotGfxModule},
};

// The module function of a module name, or nullptr when it is not built.
inline ModuleMain SystemModuleMain(std::string_view name) {
  for (const SystemModule& module : kSystemModules)
    if (module.name == name) return module.main;
  return nullptr;
}

}  // namespace plot
