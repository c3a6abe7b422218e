#pragma once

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
  // Size of one cell in pixels, for sixel pictures (0: not known).
  int cellWidthPx = 0;
  int cellHeightPx = 0;
};

class TerminalPresenter {
 public:
  TerminalPresenter(const TerminalCaps& caps, int cols, int rows);

  // New capabilities or a new terminal size: the next frame redraws all.
  void SetCaps(const TerminalCaps& caps);
  void Resize(int cols, int rows);
  // The terminal's contents are unknown: the next frame clears and redraws.
  void Invalidate() { full_ = true; }

  // Appends the bytes that make the terminal show the machine: nothing when
  // nothing changed since the last frame.
  void Render(const MachineState& machine, std::string& out);

  // Appends what removes the presenter's traces that a screen reset leaves
  // (a kitty picture).
  void Leave(std::string& out);

  const TerminalCaps& Caps() const { return caps_; }
  bool TooSmall() const { return cols_ < kScreenCols || rows_ < kScreenRows; }
  // The cells the terminal shows after the last frame.
  const CellGrid& Shown() const { return shown_; }

 private:
  void ComposeGraphics(const MachineState& machine, CellGrid& grid, std::string& picture);

  TerminalCaps caps_;
  int cols_;
  int rows_;
  bool full_ = true;
  bool haveSnapshot_ = false;
  std::vector<uint8_t> snapshot_;  // the machine bytes of the last frame
  CellGrid shown_;
  CellEncoder encoder_;
  bool kittyShown_ = false;
  bool pictureShown_ = false;      // a pixel-protocol picture is on the screen
  std::vector<uint8_t> pictureColours_;  // and these are its pixels
  int pictureRow_ = -1;
  int pictureCol_ = -1;
};

}  // namespace plot
