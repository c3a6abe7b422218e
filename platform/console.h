#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

// The display side of the virtual PC: text modes, the 320x200 four-colour
// graphics mode, the display-memory probes and the line reader. Rows and
// columns are 1-based as on the old machine; pixels are 0-based.
namespace plot {

class Keyboard;
class HostLink;

class Console {
 public:
  Console(MachineState& machine, Keyboard& keyboard, HostLink& link)
      : machine_(machine), keyboard_(keyboard), link_(link) {}

  // --- machine probes -------------------------------------------------------
  // Reads a byte of display memory or the BIOS data area (segments B800h,
  // B000h, 0040h). Memory of an absent adapter answers 0FFh and ignores writes.
  uint8_t Peek(uint16_t segment, uint16_t offset) const;
  void Poke(uint16_t segment, uint16_t offset, uint8_t value);

  // --- modes -----------------------------------------------------------------
  // Text mode on the display the equipment byte selects (the monochrome one
  // when its bits say 80x25 monochrome and that adapter is present).
  void TextMode(bool colourEnabled = true);
  // The 320x200 four-colour mode on the colour display. Returns
  // kErrIllegalFunctionCall when there is no colour adapter.
  int GraphicsMode(bool colourBurst = true);
  // Columns per line: 40 or 80 in text mode (clears the screen); in the
  // graphics mode 40 keeps the mode. Also re-reads the equipment byte for
  // which display is active, as the old run-time did on a mode change.
  void Width(int columns);
  bool InGraphics() const { return machine_.active == Display::Colour && machine_.mode == VideoMode::Graphics320; }
  int Columns() const;
  bool MonoActive() const { return machine_.active == Display::Mono; }

  // --- text --------------------------------------------------------------------
  // Foreground 0..31, background 0..7 for the text written from now on.
  void Colour(int foreground, int background);
  int Foreground() const { return machine_.foreground; }
  int Background() const { return machine_.background; }
  void Clear();
  void Locate(int row, int column);
  void CursorShape(bool visible, int startLine, int endLine);
  void ShowCursor(bool visible);
  int CursorRow() const { return machine_.cursorRow + 1; }
  int CursorColumn() const { return machine_.cursorColumn + 1; }
  // Writes text at the cursor, wrapping at the line end and scrolling rows 1
  // to 24 up when the cursor passes row 24. UTF-8 box-drawing characters are
  // stored as their code page 437 bytes.
  void Print(std::string_view text);
  // Print, then move to the start of the next line.
  void PrintLine(std::string_view text = {});
  // Prints one character (code page 437) `count` times, as that many Prints
  // of it would, whole lines at a time.
  void PrintRepeated(uint8_t code, long count);
  void PrintAt(int row, int column, std::string_view text);
  void PrintAt(int row, int column, std::string_view text, int foreground, int background);
  void NewLine();
  // The function-key display line (kept off by every module).
  void FunctionKeyLine(bool on) { machine_.functionKeyLine = on ? 1 : 0; }
  void Beep();

  // What the displays show and where the cursor stands, to put the screen
  // back as it was (after a refused line that ran over several rows and
  // scrolled them, for one).
  struct ScreenCopy {
    std::vector<uint8_t> colourMemory, monoMemory, graphicsText;
    uint8_t cursorRow = 0, cursorColumn = 0;
    bool pendingWrap = false;
  };
  ScreenCopy CopyScreen() const;
  void RestoreScreen(const ScreenCopy& copy);

  // Text cell contents of the active display, for tests and redraws.
  uint8_t CellCode(int row, int column) const;
  uint8_t CellAttribute(int row, int column) const;
  std::string RowText(int row) const;  // UTF-8, trailing blanks kept

  // --- graphics ------------------------------------------------------------------
  void GraphicsColours(int background, int palette);
  void Pset(int x, int y, int colour);
  int Point(int x, int y) const;  // -1 outside the screen
  void Line(int x1, int y1, int x2, int y2, int colour);
  void BoxOutline(int x1, int y1, int x2, int y2, int colour);
  void BoxFill(int x1, int y1, int x2, int y2, int colour);
  // Draws one character into a text cell of the graphics screen. The cell
  // is known to hold that character until a pixel of it changes.
  void DrawCell(int row, int column, uint8_t code, int colour = 3);
  // Places picture bytes at offset 0 of the colour display memory.
  void LoadDisplayMemory(const uint8_t* bytes, std::size_t count);

  // --- line reader ------------------------------------------------------------------
  // Writes prompt + "? " at the cursor, reads a line up to ENTER with echo and
  // BACKSPACE, moves to the next line, and returns it without leading blanks.
  // ESC returns the escape character as the whole line. Reports
  // kErrLineBufferOverflow for a line over 255 characters.
  int LineInput(std::string_view prompt, std::string* line);
  // The same without the "? " after the prompt.
  int LineInputBare(std::string_view prompt, std::string* line);

  MachineState& Machine() { return machine_; }
  const MachineState& Machine() const { return machine_; }

 private:
  int ReadLine(std::string* line);
  void PutCode(uint8_t code);
  void ScrollUp();
  uint8_t* TextMemory();
  const uint8_t* TextMemory() const;
  uint8_t Attribute() const;
  void ClearRow(int row0);

  MachineState& machine_;
  Keyboard& keyboard_;
  HostLink& link_;
  bool pendingWrap_ = false;  // the cursor sits past the last column
};

// The text of a 1-based row of the active display in UTF-8, trailing blanks
// kept (in the graphics mode the characters written into its text cells),
// for whoever holds only the machine.
std::string DisplayRowText(const MachineState& machine, int row);

// Line reads longer than this report kErrLineBufferOverflow.
inline constexpr std::size_t kMaxLineLength = 255;

}  // namespace plot
