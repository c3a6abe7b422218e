#pragma once

#include <cstddef>
#include <cstdint>

// The state of the virtual PC: display memory in its original byte layout,
// the BIOS equipment byte, the video state and the hand-over block. In normal
// use one MachineState lives in shared memory that the host creates and every
// module process maps; in tests it is plain memory. It must stay trivially
// copyable: nothing in it may point anywhere.
namespace plot {

inline constexpr std::size_t kColourMemorySize = 0x4000;  // segment B800h
inline constexpr std::size_t kMonoMemorySize = 0x1000;    // segment B000h
inline constexpr uint16_t kColourSegment = 0xB800;
inline constexpr uint16_t kMonoSegment = 0xB000;
inline constexpr uint16_t kBiosDataSegment = 0x0040;
inline constexpr uint16_t kEquipmentOffset = 0x0010;

// Bits 4 and 5 of the equipment byte: the initial video mode.
inline constexpr uint8_t kEquipmentVideoMask = 0x30;
inline constexpr uint8_t kEquipmentVideo40x25Colour = 0x10;
inline constexpr uint8_t kEquipmentVideo80x25Colour = 0x20;
inline constexpr uint8_t kEquipmentVideo80x25Mono = 0x30;

inline constexpr int kTextRows = 25;
inline constexpr int kGraphicsWidth = 320;
inline constexpr int kGraphicsHeight = 200;
inline constexpr int kGraphicsColumns = 40;
inline constexpr std::size_t kGraphicsOddLineOffset = 0x2000;
inline constexpr int kGraphicsBytesPerLine = 80;

inline constexpr uint8_t kAdapterMono = 0x01;
inline constexpr uint8_t kAdapterColour = 0x02;

enum class Display : uint8_t { Colour = 0, Mono = 1 };
enum class VideoMode : uint8_t { Text = 0, Graphics320 = 1 };

// Room for the largest block a module hands on (a garden name and 100
// vegetable names of up to a typed line each).
inline constexpr std::size_t kHandoverBlockSize = 32 * 1024;
inline constexpr std::size_t kModuleNameSize = 16;
inline constexpr std::size_t kF10BindingSize = 16;
inline constexpr std::size_t kStopReasonSize = 128;

struct MachineState {
  uint32_t magic;
  uint32_t layoutVersion;

  uint8_t colourMemory[kColourMemorySize];
  uint8_t monoMemory[kMonoMemorySize];

  uint8_t adapters;   // kAdapterMono | kAdapterColour: which display memories answer
  uint8_t equipment;  // BIOS 0040h:0010h, low byte
  Display active;     // the display the modules write to
  VideoMode mode;     // mode of the colour display (the mono one is always text)
  uint8_t columns;    // 40 or 80 in text mode
  uint8_t colourEnabled;
  uint8_t cursorRow;  // 0-based
  uint8_t cursorColumn;
  uint8_t cursorVisible;
  uint8_t cursorStartLine;
  uint8_t cursorEndLine;
  uint8_t foreground;          // 0..31 (16 and up blink)
  uint8_t background;          // 0..7
  uint8_t graphicsBackground;  // 0..15
  uint8_t graphicsPalette;     // 0 or 1
  uint8_t functionKeyLine;     // 1 while the function-key line would show

  // The character last written in each 8x8 text cell of the graphics mode,
  // so that a terminal can show graphics text as real characters (0 = none).
  uint8_t graphicsText[kTextRows][kGraphicsColumns];

  uint8_t f10Bound;
  char f10Binding[kF10BindingSize];

  uint32_t beepCount;   // grows by one for every beep; the host sounds the difference
  uint32_t frameCount;  // grows at every flush point

  // The typed block handed from one program to the next (only the program
  // named in handoverTarget may take it).
  char handoverTarget[kModuleNameSize];
  uint16_t handoverLength;
  uint8_t handoverBlock[kHandoverBlockSize];

  // Why the system stopped on its own (a module sets it just before), for
  // the host to show after the last screen; empty otherwise.
  char stopReason[kStopReasonSize];
  // The process group of the printer command of a printout under way
  // (0 = none); the host ends it when the system stops.
  int32_t printerGroup;
};

inline constexpr uint32_t kMachineMagic = 0x504C4F54;  // "PLOT"
inline constexpr uint32_t kMachineLayoutVersion = 2;

// Equipment byte and adapters for a display configuration.
enum class DisplayConfig { Colour, Mono, Both };

// Puts a freshly created machine into its power-on state for the given adapters.
void PowerOn(MachineState& machine, DisplayConfig config);

// Byte offset of pixel row y in the interlaced colour display memory.
inline constexpr std::size_t GraphicsLineOffset(int y) {
  return (y & 1 ? kGraphicsOddLineOffset : 0) + static_cast<std::size_t>(y >> 1) * kGraphicsBytesPerLine;
}

}  // namespace plot
