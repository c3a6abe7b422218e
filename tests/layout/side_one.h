#pragma once

#include <string>

#include "tests/support/module_test.h"

namespace plot {

// Puts the module file back on the disk, and answers ENTER, the first time
// a side-1 prompt on a cleared screen waits with no key typed ahead.
inline void PutBackAtTheSideOnePrompt(HeadlessPc& pc, ScreenLog& log, const std::string& module) {
  log.onFlush = [&pc, module, done = false]() mutable {
    if (done || pc.Screen().rfind("INSERT SIDE 1 DISK", 0) != 0 || !pc.keys().Empty()) return;
    done = true;
    pc.InstallModule(module);
    pc.Line("");
  };
}

}  // namespace plot
