/*
 * Makes a powered-on machine and puts characters, attributes and pixels straight into its display
 * memory, with no console involved. NewMachine comes first; EnterGraphics clears the colour
 * memory, so it has to come before SetPixel.
 */
#pragma once

#include <cstring>
#include <memory>
#include <string_view>

#include "platform/machine.h"

// Machines in plain memory for the presenter tests, written the way the
// console writes display memory.
namespace plot::testing {

inline std::unique_ptr<MachineState> NewMachine(DisplayConfig display = DisplayConfig::Colour) {
  auto machine = std::make_unique<MachineState>();
  PowerOn(*machine, display);
  machine->cursorVisible = 0;
  return machine;
}

// ASCII text into the colour text memory at 0-based (row, col).
inline void PutText(MachineState& m, int row, int col, std::string_view text, uint8_t attr) {
  int columns = m.columns;
  for (char c : text) {
    // A cell is two bytes, character then attribute: at 80 columns, row 1, column 2 starts at (80
    // + 2) * 2 = 164. Text too long for its row runs on into the next.
    std::size_t offset = (static_cast<std::size_t>(row) * columns + col++) * 2;
    m.colourMemory[offset] = static_cast<uint8_t>(c);
    m.colourMemory[offset + 1] = attr;
  }
}

inline void PutCode(MachineState& m, int row, int col, uint8_t code, uint8_t attr) {
  std::size_t offset = (static_cast<std::size_t>(row) * m.columns + col) * 2;
  m.colourMemory[offset] = code;
  m.colourMemory[offset + 1] = attr;
}

inline void PutMono(MachineState& m, int row, int col, std::string_view text, uint8_t attr) {
  for (char c : text) {
    // The monochrome rows are 80 wide whatever m.columns says.
    std::size_t offset = (static_cast<std::size_t>(row) * 80 + col++) * 2;
    m.monoMemory[offset] = static_cast<uint8_t>(c);
    m.monoMemory[offset + 1] = attr;
  }
}

inline void EnterGraphics(MachineState& m, int background = 0, int palette = 1) {
  m.mode = VideoMode::Graphics320;
  m.columns = 40;
  m.graphicsBackground = static_cast<uint8_t>(background);
  m.graphicsPalette = static_cast<uint8_t>(palette);
  std::memset(m.colourMemory, 0, kColourMemorySize);
  std::memset(m.graphicsText, 0, sizeof m.graphicsText);
}

inline void SetPixel(MachineState& m, int x, int y, int colour) {
  uint8_t& byte = m.colourMemory[GraphicsLineOffset(y) + x / 4];
  // Four pixels share a byte, the leftmost in the top bits: x = 5 is in byte 1 at shift 4, and its
  // neighbours keep their bits.
  int shift = 6 - 2 * (x & 3);
  byte = static_cast<uint8_t>((byte & ~(3 << shift)) | ((colour & 3) << shift));
}

}  // namespace plot::testing
