#pragma once

#include <string_view>

#include "platform/pc.h"

// Every module of the system that is built, by its name, for the tests that
// run any module (the fuzzers' module runner, the fault table). A new
// module is one line of the list: its name and its module function. A test
// using the table links the libraries of the global property
// PLOT_MODULE_LIBRARIES.
#define PLOT_SYSTEM_MODULES(X) \
  X(START, StartModule)        \
  X(MAIN, MainModule)          \
  X(WHERE, WhereModule)        \
  X(WHAT, WhatModule)

namespace plot {

#define PLOT_DECLARE_MODULE(name, function) void function(Pc& pc);
PLOT_SYSTEM_MODULES(PLOT_DECLARE_MODULE)
#undef PLOT_DECLARE_MODULE

struct SystemModule {
  std::string_view name;
  ModuleMain main;
};

inline constexpr SystemModule kSystemModules[] = {
#define PLOT_MODULE_ENTRY(name, function) {#name, &function},
    PLOT_SYSTEM_MODULES(PLOT_MODULE_ENTRY)
#undef PLOT_MODULE_ENTRY
};

// The module function of a module name, or nullptr when it is not built.
inline ModuleMain SystemModuleMain(std::string_view name) {
  for (const SystemModule& module : kSystemModules)
    if (module.name == name) return module.main;
  return nullptr;
}

}  // namespace plot
