#pragma once

#include "platform/console.h"
#include "platform/disk.h"
#include "platform/keyboard.h"
#include "platform/link.h"
#include "platform/machine.h"
#include "platform/pc_config.h"
#include "platform/printer.h"
#include "platform/program.h"
#include "platform/screen_pictures.h"

// The virtual PC as a module sees it: one object that holds its parts. A
// module program is a function taking a Pc&.
namespace plot {

class Pc {
 public:
  Pc(MachineState& machine, KeySource& keys, HostLink& link, const PcConfig& config)
      : machine_(machine),
        link_(link),
        keyboard(machine, keys, link),
        console(machine, keyboard, link),
        disk(config.diskDir, config.driveADir.empty() ? config.diskDir : config.driveADir),
        printer(config.printer, &machine.printerGroup, config.printerNamed ? PrinterFile::Named : PrinterFile::Default),
        program(machine, link, config.modulesDir, config.pauseStepMicros),
        pictures(console, disk, program, link, config.snapshotDir) {
    keyboard.UseHook(&pictures);
  }

  MachineState& Machine() { return machine_; }
  HostLink& Link() { return link_; }

 private:
  MachineState& machine_;
  HostLink& link_;

 public:
  Keyboard keyboard;
  Console console;
  Disk disk;
  Printer printer;
  Program program;
  ScreenPictures pictures;
};

using ModuleMain = void (*)(Pc& pc);

}  // namespace plot
