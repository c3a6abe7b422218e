/*
 * Emulates a PC display with its state in machine_: the memory of two adapters, the active display
 * and mode, the colours and the cursor. Mode calls choose the display and clear it; printing turns
 * UTF-8 into code page 437 codes and places them at the cursor, as character and attribute pairs
 * in text or as glyph pixels in graphics. Graphics cells also keep their codes in graphicsText, so
 * that text can be read back from a picture. pendingWrap_ marks a wrap that is due but not yet
 * done, and code that moves the cursor must settle it. The line reader echoes keys through the
 * same path.
 */
#include "platform/console.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/basic_text.h"
#include "platform/error_codes.h"
#include "platform/font8x8.h"
#include "platform/keyboard.h"
#include "platform/link.h"

namespace plot {
namespace {

constexpr int kScrollRows = 24;  // rows 1 to 24 scroll; row 25 stays

// Four pixels of a glyph line (a nibble, the leftmost pixel in its high bit)
// as a display byte, for each colour: the lit pixels in the colour, the
// others in colour 0.
constexpr auto kNibbleBytes = [] {
  // Each pixel takes two bits, the leftmost in the top pair. Pixels 1010 in colour 3 give
  // 11001100, or CC hex.
  std::array<std::array<uint8_t, 16>, 4> bytes{};
  for (int colour = 0; colour < 4; ++colour)
    for (int pixels = 0; pixels < 16; ++pixels) {
      int byte = 0;
      for (int i = 0; i < 4; ++i)
        if (pixels & (0x08 >> i)) byte |= colour << (6 - 2 * i);
      bytes[static_cast<std::size_t>(colour)][static_cast<std::size_t>(pixels)] = static_cast<uint8_t>(byte);
    }
  return bytes;
}();

}  // namespace

// --- machine probes -------------------------------------------------------------

uint8_t Console::Peek(uint16_t segment, uint16_t offset) const {
  // Display memory answers only when its adapter is present. Everything else but the equipment
  // byte reads as FF hex, so another value poked to an absent adapter does not read back.
  if (segment == kColourSegment && (machine_.adapters & kAdapterColour) && offset < kColourMemorySize)
    return machine_.colourMemory[offset];
  if (segment == kMonoSegment && (machine_.adapters & kAdapterMono) && offset < kMonoMemorySize)
    return machine_.monoMemory[offset];
  if (segment == kBiosDataSegment && offset == kEquipmentOffset) return machine_.equipment;
  return 0xFF;
}

// Applies the same address checks as Peek and drops other writes. A new equipment byte does not
// move the display at once; it counts at the next text mode set, through DisplayForTextMode.
void Console::Poke(uint16_t segment, uint16_t offset, uint8_t value) {
  if (segment == kColourSegment && (machine_.adapters & kAdapterColour) && offset < kColourMemorySize)
    machine_.colourMemory[offset] = value;
  else if (segment == kMonoSegment && (machine_.adapters & kAdapterMono) && offset < kMonoMemorySize)
    machine_.monoMemory[offset] = value;
  else if (segment == kBiosDataSegment && offset == kEquipmentOffset) machine_.equipment = value;
}

// --- modes -------------------------------------------------------------------------

namespace {

// The display a text mode set lands on: the equipment byte's initial video
// mode decides, among the adapters that are present.
Display DisplayForTextMode(const MachineState& m) {
  // If monochrome is asked for but absent, the colour adapter is used; if colour is asked for but
  // absent, the monochrome display is.
  const bool monoWanted = (m.equipment & kEquipmentVideoMask) == kEquipmentVideo80x25Mono;
  if (monoWanted && (m.adapters & kAdapterMono)) return Display::Mono;
  if (m.adapters & kAdapterColour) return Display::Colour;
  return Display::Mono;
}

}  // namespace

void Console::TextMode(bool colourEnabled) {
  // Read before active and mode change, because leaving graphics for colour text resets the width
  // to 40 columns. From text mode the current width is kept.
  const bool wasGraphics = InGraphics();
  machine_.active = DisplayForTextMode(machine_);
  machine_.colourEnabled = colourEnabled ? 1 : 0;
  if (machine_.active == Display::Colour) {
    machine_.mode = VideoMode::Text;
    if (wasGraphics) machine_.columns = 40;
  }
  pendingWrap_ = false;
  Clear();
}

int Console::GraphicsMode(bool colourBurst) {
  // The call fails before it changes anything, so the current screen stays as it is.
  if (!(machine_.adapters & kAdapterColour)) return kErrIllegalFunctionCall;
  machine_.active = Display::Colour;
  machine_.mode = VideoMode::Graphics320;
  machine_.colourEnabled = colourBurst ? 1 : 0;
  pendingWrap_ = false;
  Clear();
  return kOk;
}

void Console::Width(int columns) {
  // Asking for 40 columns in graphics just clears the picture. Any other width leaves graphics for
  // text, where every value but 40 is taken as 80.
  if (InGraphics() && columns == 40) {
    Clear();
    return;
  }
  machine_.active = DisplayForTextMode(machine_);
  if (machine_.active == Display::Colour) {
    machine_.mode = VideoMode::Text;
    machine_.columns = static_cast<uint8_t>(columns == 40 ? 40 : 80);
  }
  pendingWrap_ = false;
  Clear();
}

namespace {

int DisplayColumns(const MachineState& machine) {
  if (machine.active == Display::Mono) return 80;
  if (machine.mode == VideoMode::Graphics320) return kGraphicsColumns;
  return machine.columns;
}

}  // namespace

int Console::Columns() const { return DisplayColumns(machine_); }

// --- text ------------------------------------------------------------------------------

void Console::Colour(int foreground, int background) {
  machine_.foreground = static_cast<uint8_t>(foreground & 31);
  machine_.background = static_cast<uint8_t>(background & 7);
}

// The background goes into bits 4 to 6 and the low part of the foreground into bits 0 to 3.
// Foregrounds 16 to 31 also set the top bit, which means blinking: 30 on background 1 gives 9E
// hex.
uint8_t Console::Attribute() const {
  const int fg = machine_.foreground;
  return static_cast<uint8_t>(((machine_.background & 7) << 4) | (fg & 15) | (fg >= 16 ? 0x80 : 0));
}

uint8_t* Console::TextMemory() {
  return machine_.active == Display::Mono ? machine_.monoMemory : machine_.colourMemory;
}

const uint8_t* Console::TextMemory() const {
  return machine_.active == Display::Mono ? machine_.monoMemory : machine_.colourMemory;
}

// The row counts from 0 here. In text the blanks take the current colours, so Colour must come
// before a clear that is to show a new background; in graphics the row goes to colour 0.
void Console::ClearRow(int row0) {
  if (InGraphics()) {
    for (int y = row0 * 8; y < row0 * 8 + 8; ++y)
      std::memset(machine_.colourMemory + GraphicsLineOffset(y), 0, kGraphicsBytesPerLine);
    std::memset(machine_.graphicsText[row0], 0, kGraphicsColumns);
    return;
  }
  const int cols = Columns();
  uint8_t* mem = TextMemory() + row0 * cols * 2;
  const uint8_t attr = Attribute();
  for (int c = 0; c < cols; ++c) {
    mem[c * 2] = ' ';
    mem[c * 2 + 1] = attr;
  }
}

void Console::Clear() {
  if (InGraphics()) {
    std::memset(machine_.colourMemory, 0, kColourMemorySize);
    std::memset(machine_.graphicsText, 0, sizeof machine_.graphicsText);
  } else {
    for (int r = 0; r < kTextRows; ++r) ClearRow(r);
  }
  machine_.cursorRow = 0;
  machine_.cursorColumn = 0;
  pendingWrap_ = false;
}

// Positions count from 1 here and from 0 in machine_. Values off the screen are pulled to the
// nearest edge, and a due wrap is cancelled so that the next character lands at this position.
void Console::Locate(int row, int column) {
  row = std::clamp(row, 1, kTextRows);
  column = std::clamp(column, 1, Columns());
  machine_.cursorRow = static_cast<uint8_t>(row - 1);
  machine_.cursorColumn = static_cast<uint8_t>(column - 1);
  pendingWrap_ = false;
}

void Console::CursorShape(bool visible, int startLine, int endLine) {
  machine_.cursorVisible = visible ? 1 : 0;
  machine_.cursorStartLine = static_cast<uint8_t>(startLine);
  machine_.cursorEndLine = static_cast<uint8_t>(endLine);
}

void Console::ShowCursor(bool visible) { machine_.cursorVisible = visible ? 1 : 0; }

void Console::ScrollUp() {
  if (InGraphics()) {
    // Pixel lines do not lie in order in display memory, so each is copied through
    // GraphicsLineOffset. Going from top to bottom, a line is read before it is overwritten. The
    // codes move too, to stay in step with the pixels.
    for (int y = 0; y < (kScrollRows - 1) * 8; ++y)
      std::memcpy(machine_.colourMemory + GraphicsLineOffset(y), machine_.colourMemory + GraphicsLineOffset(y + 8),
                  kGraphicsBytesPerLine);
    std::memmove(machine_.graphicsText[0], machine_.graphicsText[1], (kScrollRows - 1) * kGraphicsColumns);
    ClearRow(kScrollRows - 1);
    return;
  }
  const int cols = Columns();
  uint8_t* mem = TextMemory();
  std::memmove(mem, mem + cols * 2, static_cast<std::size_t>((kScrollRows - 1) * cols * 2));
  ClearRow(kScrollRows - 1);
}

void Console::NewLine() {
  pendingWrap_ = false;
  machine_.cursorColumn = 0;
  // From row 24, and also from row 25, the screen scrolls and the cursor ends on row 24. A line
  // feed thus never leads onto row 25.
  if (machine_.cursorRow + 1 < kScrollRows) {
    ++machine_.cursorRow;
  } else {
    ScrollUp();
    machine_.cursorRow = kScrollRows - 1;
  }
}

void Console::PutCode(uint8_t code) {
  // A wrap left by the previous character is done now, before the position is read.
  if (pendingWrap_) NewLine();
  const int row0 = machine_.cursorRow;
  const int col0 = machine_.cursorColumn;
  if (InGraphics()) {
    DrawCell(row0 + 1, col0 + 1, code, 3);
  } else {
    uint8_t* cell = TextMemory() + (row0 * Columns() + col0) * 2;
    cell[0] = code;
    cell[1] = Attribute();
  }
  // The cursor waits at the last column; the wrap happens with the next
  // character, so a full last row never scrolls the screen.
  if (col0 + 1 >= Columns()) pendingWrap_ = true;
  else machine_.cursorColumn = static_cast<uint8_t>(col0 + 1);
}

void Console::Print(std::string_view text) {
  for (char ch : Utf8ToCp437(text)) {
    if (ch == '\n') NewLine();
    else if (ch == '\r') {
      machine_.cursorColumn = 0;
      pendingWrap_ = false;
    } else PutCode(static_cast<uint8_t>(ch));
  }
}

// Leaves the same screen as count calls of PutCode, but fills text rows in runs and skips
// scrolling that could not change the picture.
void Console::PrintRepeated(uint8_t code, long count) {
  if (InGraphics()) {
    for (; count > 0; --count) PutCode(code);
    return;
  }
  const int cols = Columns();
  const uint8_t attr = Attribute();
  int wholeLines = 0;  // scrolling rows this call filled from their first column
  while (count > 0) {
    if (pendingWrap_) {
      // Once every scrolling row is a whole line of it and the cursor is on
      // the last of them, a further whole line scrolls in what scrolls out.
      if (wholeLines >= kScrollRows && machine_.cursorRow == kScrollRows - 1) {
        // With 80 columns and 4000 codes from the top left, 24 rows take 1920. The 2080 left are
        // exactly 26 lines, so the screen is already right; had 2090 been left, one scroll and 10
        // codes would remain.
        count %= cols;
        if (count == 0) return;
      }
      NewLine();
    }
    const int col0 = machine_.cursorColumn;
    const int n = static_cast<int>(std::min<long>(count, cols - col0));
    uint8_t* cell = TextMemory() + (machine_.cursorRow * cols + col0) * 2;
    for (int i = 0; i < n; ++i) {
      cell[2 * i] = code;
      cell[2 * i + 1] = attr;
    }
    // A row begun part way may still hold other text, so it must not count toward the shortcut
    // above.
    if (col0 == 0 && n == cols && machine_.cursorRow < kScrollRows) ++wholeLines;
    count -= n;
    // As PutCode: the cursor waits at the last column.
    if (col0 + n >= cols) {
      machine_.cursorColumn = static_cast<uint8_t>(cols - 1);
      pendingWrap_ = true;
    } else {
      machine_.cursorColumn = static_cast<uint8_t>(col0 + n);
    }
  }
}

void Console::PrintLine(std::string_view text) {
  Print(text);
  NewLine();
}

void Console::PrintAt(int row, int column, std::string_view text) {
  Locate(row, column);
  Print(text);
}

void Console::PrintAt(int row, int column, std::string_view text, int foreground, int background) {
  const int fg = machine_.foreground;
  const int bg = machine_.background;
  Colour(foreground, background);
  PrintAt(row, column, text);
  Colour(fg, bg);
}

void Console::Beep() {
  ++machine_.beepCount;
  link_.Flush();
}

Console::ScreenCopy Console::CopyScreen() const {
  const auto* text = &machine_.graphicsText[0][0];
  return {
      .colourMemory = std::vector<uint8_t>(machine_.colourMemory, machine_.colourMemory + kColourMemorySize),
      .monoMemory = std::vector<uint8_t>(machine_.monoMemory, machine_.monoMemory + kMonoMemorySize),
      .graphicsText = std::vector<uint8_t>(text, text + sizeof machine_.graphicsText),
      .cursorRow = machine_.cursorRow,
      .cursorColumn = machine_.cursorColumn,
      .pendingWrap = pendingWrap_,
  };
}

// Mode, width and colours are not in the copy, so the screen must be in the mode and width it was
// copied in for the cells to line up.
void Console::RestoreScreen(const ScreenCopy& copy) {
  std::copy(copy.colourMemory.begin(), copy.colourMemory.end(), machine_.colourMemory);
  std::copy(copy.monoMemory.begin(), copy.monoMemory.end(), machine_.monoMemory);
  std::copy(copy.graphicsText.begin(), copy.graphicsText.end(), &machine_.graphicsText[0][0]);
  machine_.cursorRow = copy.cursorRow;
  machine_.cursorColumn = copy.cursorColumn;
  pendingWrap_ = copy.pendingWrap;
}

uint8_t Console::CellCode(int row, int column) const {
  if (row < 1 || row > kTextRows || column < 1 || column > Columns()) return 0;
  if (InGraphics()) return machine_.graphicsText[row - 1][column - 1];
  return TextMemory()[((row - 1) * Columns() + column - 1) * 2];
}

uint8_t Console::CellAttribute(int row, int column) const {
  if (row < 1 || row > kTextRows || column < 1 || column > Columns() || InGraphics()) return 0;
  return TextMemory()[((row - 1) * Columns() + column - 1) * 2 + 1];
}

std::string Console::RowText(int row) const { return DisplayRowText(machine_, row); }

// Works from the machine state alone, without a Console. Code 0 becomes a space so that each
// column keeps its place in the row.
std::string DisplayRowText(const MachineState& machine, int row) {
  if (row < 1 || row > kTextRows) return {};
  const int columns = DisplayColumns(machine);
  const bool graphics = machine.active == Display::Colour && machine.mode == VideoMode::Graphics320;
  const uint8_t* memory = machine.active == Display::Mono ? machine.monoMemory : machine.colourMemory;
  std::string codes;
  for (int c = 0; c < columns; ++c) {
    const uint8_t code = graphics ? machine.graphicsText[row - 1][c] : memory[((row - 1) * columns + c) * 2];
    codes += static_cast<char>(code == 0 ? ' ' : code);
  }
  return Cp437ToUtf8(codes);
}

// --- graphics ------------------------------------------------------------------------

void Console::GraphicsColours(int background, int palette) {
  machine_.graphicsBackground = static_cast<uint8_t>(background & 15);
  machine_.graphicsPalette = static_cast<uint8_t>(palette & 1);
}

void Console::Pset(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= kGraphicsWidth || y >= kGraphicsHeight) return;
  uint8_t& byte = machine_.colourMemory[GraphicsLineOffset(y) + static_cast<std::size_t>(x >> 2)];
  // Four pixels share a byte. For x = 5 the byte is the second of its line and the shift is 4, so
  // bits 4 and 5 are replaced and the other three pixels stay.
  const int shift = 6 - 2 * (x & 3);
  const uint8_t before = byte;
  byte = static_cast<uint8_t>((byte & ~(3 << shift)) | ((colour & 3) << shift));
  // A character whose own strokes are drawn over or erased is no longer what
  // its cell shows. Lines that only cross its dark pixels leave it readable
  // (as picture labels are, on the old screen), so it stays.
  uint8_t& shown = machine_.graphicsText[y >> 3][x >> 3];
  if (byte != before && shown != 0 && (Glyph8x8(shown)[y & 7] & (0x80 >> (x & 7)))) shown = 0;
}

int Console::Point(int x, int y) const {
  if (x < 0 || y < 0 || x >= kGraphicsWidth || y >= kGraphicsHeight) return -1;
  const uint8_t byte = machine_.colourMemory[GraphicsLineOffset(y) + static_cast<std::size_t>(x >> 2)];
  return (byte >> (6 - 2 * (x & 3))) & 3;
}

void Console::Line(int x1, int y1, int x2, int y2, int colour) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  // Bresenham's method: err tracks the drift from the ideal line, and a step may move in x, in y
  // or in both. From (0,0) to (4,2) err starts at 2 and the points are (0,0), (1,1), (2,1), (3,2),
  // (4,2).
  int err = dx + dy;
  for (;;) {
    Pset(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    // Taken before err changes, so that both tests judge the same state.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void Console::BoxOutline(int x1, int y1, int x2, int y2, int colour) {
  Line(x1, y1, x2, y1, colour);
  Line(x2, y1, x2, y2, colour);
  Line(x2, y2, x1, y2, colour);
  Line(x1, y2, x1, y1, colour);
}

void Console::BoxFill(int x1, int y1, int x2, int y2, int colour) {
  // The corners may come in either order; without the swaps a reversed pair would draw nothing.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) Pset(x, y, colour);
}

void Console::DrawCell(int row, int column, uint8_t code, int colour) {
  if (row < 1 || row > kTextRows || column < 1 || column > kGraphicsColumns) return;
  const uint8_t* glyph = Glyph8x8(code);
  const int y0 = (row - 1) * 8;
  // The cell is two bytes of each of its eight lines, four pixels a byte.
  const std::array<uint8_t, 16>& nibbles = kNibbleBytes[static_cast<std::size_t>(colour & 3)];
  for (int dy = 0; dy < 8; ++dy) {
    uint8_t* bytes = machine_.colourMemory + GraphicsLineOffset(y0 + dy) + static_cast<std::size_t>(column - 1) * 2;
    // Dark pixels are written as well as lit ones, so the old content of the cell is fully
    // replaced.
    bytes[0] = nibbles[glyph[dy] >> 4];
    bytes[1] = nibbles[glyph[dy] & 0x0F];
  }
  // Pset takes 0 to mean that no character is shown, so a blank has nothing to track.
  machine_.graphicsText[row - 1][column - 1] = code == ' ' ? 0 : code;
}

void Console::LoadDisplayMemory(const uint8_t* bytes, std::size_t count) {
  // The image brings pixels but no character codes, so the old codes are dropped. Bytes beyond
  // display memory are ignored, and a short image leaves the rest as it was.
  std::memcpy(machine_.colourMemory, bytes, std::min(count, kColourMemorySize));
  std::memset(machine_.graphicsText, 0, sizeof machine_.graphicsText);
}

// --- line reader -----------------------------------------------------------------------

int Console::LineInput(std::string_view prompt, std::string* line) {
  Print(prompt);
  Print("? ");
  return ReadLine(line);
}

int Console::LineInputBare(std::string_view prompt, std::string* line) {
  Print(prompt);
  return ReadLine(line);
}

int Console::ReadLine(std::string* line) {
  std::string typed;
  const bool cursorWas = machine_.cursorVisible;
  machine_.cursorVisible = 1;
  for (;;) {
    const std::string key = keyboard_.Wait();
    if (key.size() != 1) continue;  // cursor and function keys do nothing here
    const char ch = key[0];
    // ESC discards the typed text and returns kOk with kEscapeText, so the caller must look at the
    // text to notice it. No new line is started.
    if (ch == kEscape) {
      machine_.cursorVisible = cursorWas;
      *line = kEscapeText;
      return kOk;
    }
    if (ch == kEnter) break;
    if (ch == kBackspace) {
      if (typed.empty()) continue;
      typed.pop_back();
      // With a wrap due, the cursor still stands on the last character typed, so it does not move.
      // In the first column it goes back to the end of the row above.
      if (pendingWrap_) {
        pendingWrap_ = false;
      } else if (machine_.cursorColumn > 0) {
        --machine_.cursorColumn;
      } else if (machine_.cursorRow > 0) {
        --machine_.cursorRow;
        machine_.cursorColumn = static_cast<uint8_t>(Columns() - 1);
      }
      // PutCode moves the cursor on and, in the last column, marks a wrap as due. The saved
      // position and the cleared flag undo both.
      const uint8_t row = machine_.cursorRow;
      const uint8_t col = machine_.cursorColumn;
      PutCode(' ');
      machine_.cursorRow = row;
      machine_.cursorColumn = col;
      pendingWrap_ = false;
      continue;
    }
    if (static_cast<uint8_t>(ch) < 32) continue;
    // One character beyond kMaxLineLength is accepted, and that extra one marks the line as too
    // long. Backspace can still bring it within the limit before ENTER.
    if (typed.size() > kMaxLineLength) continue;  // the buffer is full; the line is refused at ENTER
    typed += ch;
    PutCode(static_cast<uint8_t>(ch));
  }
  NewLine();
  machine_.cursorVisible = cursorWas;
  if (typed.size() > kMaxLineLength) {
    line->clear();
    return kErrLineBufferOverflow;
  }
  // Leading blanks go and trailing ones stay; a line of blanks alone gives an empty text.
  std::size_t start = typed.find_first_not_of(' ');
  *line = start == std::string::npos ? std::string() : typed.substr(start);
  return kOk;
}

}  // namespace plot
