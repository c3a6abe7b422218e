#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/cell_grid.h"
#include "platform/host/compose.h"
#include "platform/machine.h"

// The terminal presenter: turns the machine's display into the bytes that
// bring a terminal up to date with it. It does no I/O itself, so the host
// writes each frame in one write and tests read the bytes.
namespace plot {

struct TerminalCaps {
  ColourMode colours = ColourMode::Palette256;
  GraphicsStyle graphics = GraphicsStyle::Braille;
  bool throughTmux = false;  // kitty pictures go through tmux's passthrough
  bool colourErase = true;   // erases fill with the background colour set
  // Size of one cell in pixels, for sixel pictures (0: not known).
  int cellWidthPx = 0;
  int cellHeightPx = 0;
};

// Cell size assumed for sixel pictures when the terminal does not tell.
inline constexpr int kDefaultCellWidthPx = 10;
inline constexpr int kDefaultCellHeightPx = 20;
// The cell sizes a terminal may report that are believed. One beyond them
// is a terminal's garbage (or a hostile one's): a sixel picture over cells
// of 5000 by 2500 pixels would take the host days to make.
inline constexpr int kMinCellWidthPx = 2;
inline constexpr int kMaxCellWidthPx = 64;
inline constexpr int kMinCellHeightPx = 4;
inline constexpr int kMaxCellHeightPx = 128;
inline bool PlausibleCellSize(int widthPx, int heightPx) {
  return widthPx >= kMinCellWidthPx && widthPx <= kMaxCellWidthPx && heightPx >= kMinCellHeightPx &&
         heightPx <= kMaxCellHeightPx;
}

class TerminalPresenter {
 public:
  TerminalPresenter(const TerminalCaps& caps, int cols, int rows);

  // New capabilities or a new terminal size: the next frame redraws all.
  void SetCaps(const TerminalCaps& caps);
  void Resize(int cols, int rows);
  // The terminal's contents are unknown: the next frame clears and redraws.
  void Invalidate() { full_ = true; }

  // Appends the bytes that make the terminal show the machine: nothing when
  // nothing changed since the last frame. Of the graphics screen only the
  // tiles (the 8x8 pixels under a text cell) that changed are composed and
  // sent again.
  void Render(const MachineState& machine, std::string& out);

  // Appends what removes the presenter's traces that a screen reset leaves
  // (a kitty picture).
  void Leave(std::string& out);

  const TerminalCaps& Caps() const { return caps_; }
  // Whether a graphics screen has been shown as cell art on the 80x25 grid
  // (half scale or less), where the window would show it pixel for pixel.
  bool GraphicsShownReduced() const { return graphicsReduced_; }
  bool TooSmall() const { return cols_ < kScreenCols || rows_ < kScreenRows; }
  // The cells the terminal shows after the last frame.
  const CellGrid& Shown() const { return shown_; }

 private:
  enum class Screen : uint8_t { Nothing, TooSmall, Text, Graphics };
  // Cells a sixel picture drew over, to be written again where they hold text.
  struct CellArea {
    int row0, row1, col0, col1;
  };

  bool PixelProtocol() const {
    return caps_.graphics == GraphicsStyle::Kitty || caps_.graphics == GraphicsStyle::Sixel;
  }
  // The rows of the 80x25 grid a pixel protocol's picture covers. A sixel
  // picture that reaches the terminal's last row scrolls the screen in some
  // terminals (xterm among them) whatever the cursor mode, so there the
  // grid's last row is left to cell art.
  int PictureRows(int originRow) const {
    return caps_.graphics == GraphicsStyle::Sixel && originRow + kScreenRows >= rows_ ? kScreenRows - 1 : kScreenRows;
  }
  void ComposeGraphics(const MachineState& machine, bool fresh, std::vector<bool>& rows, std::string& picture,
                       std::vector<CellArea>& covered);
  void SendPicture(const std::vector<bool>& changedTiles, bool whole, int originRow, int originCol,
                   std::string& picture, std::vector<CellArea>& covered);

  TerminalCaps caps_;
  int cols_;
  int rows_;
  bool full_ = true;  // what the terminal shows is not known
  Screen screen_ = Screen::Nothing;
  std::unique_ptr<MachineState> previous_;  // the machine of the last frame
  CellGrid target_;                         // the cells the last frame composed
  CellGrid shown_;                          // the cells the terminal shows
  CellEncoder encoder_;
  std::vector<uint8_t> pixels_;   // the graphics screen of the last frame, a PC colour a pixel
  std::vector<uint8_t> picture_;  // the pixels a pixel protocol shows (text cells left blank)
  std::array<bool, kTextRows * kGraphicsColumns> textTiles_{};  // tiles shown as a character
  DigitMemo digits_;                                            // the digits of the pictures' tiles as last composed
  bool pictureShown_ = false;                                   // a pixel-protocol picture is on the screen
  bool kittyShown_ = false;
  bool graphicsReduced_ = false;
};

}  // namespace plot
