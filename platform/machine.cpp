/*
 * Builds the power-on state by zeroing the whole machine and then setting the fields that start at
 * something else.
 */
#include "platform/machine.h"

#include <cstring>

namespace plot {

void PowerOn(MachineState& machine, DisplayConfig config) {
  // Must come first, as it wipes everything. Zero is already the start value for the cursor
  // position, the F10 binding and the hand-over block.
  std::memset(&machine, 0, sizeof machine);
  machine.magic = kMachineMagic;
  machine.layoutVersion = kMachineLayoutVersion;
  switch (config) {
    case DisplayConfig::Colour:
      machine.adapters = kAdapterColour;
      machine.equipment = kEquipmentVideo80x25Colour;
      machine.active = Display::Colour;
      break;
    case DisplayConfig::Mono:
      machine.adapters = kAdapterMono;
      machine.equipment = kEquipmentVideo80x25Mono;
      machine.active = Display::Mono;
      break;
    case DisplayConfig::Both:
      machine.adapters = kAdapterMono | kAdapterColour;
      // With both adapters the machine starts on the mono display; bit 0, set below, makes this
      // byte 31h.
      machine.equipment = kEquipmentVideo80x25Mono;
      machine.active = Display::Mono;
      break;
  }
  // Diskette drive present, as the old machine's BIOS reported it.
  machine.equipment |= 0x01;
  machine.mode = VideoMode::Text;
  machine.columns = 80;
  machine.colourEnabled = 1;
  machine.cursorVisible = 1;
  machine.cursorStartLine = 6;
  machine.cursorEndLine = 7;
  machine.foreground = 7;
  machine.background = 0;
  machine.functionKeyLine = 1;
  // A cell is a character and its attribute. All 8192 cells are blanked, not just the 2000 of an
  // 80x25 screen.
  for (std::size_t i = 0; i < kColourMemorySize; i += 2) {
    machine.colourMemory[i] = ' ';
    machine.colourMemory[i + 1] = 0x07;
  }
  for (std::size_t i = 0; i < kMonoMemorySize; i += 2) {
    machine.monoMemory[i] = ' ';
    machine.monoMemory[i + 1] = 0x07;
  }
}

}  // namespace plot
