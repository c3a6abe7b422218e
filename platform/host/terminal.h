#pragma once

#include <termios.h>

#include <string>

#include "platform/host/cell_grid.h"

// The real terminal the host presents on: its kind (from the environment),
// its size, raw mode and the alternate screen, and putting it all back on
// every way out, a crash included.
namespace plot {

struct TerminalKind {
  bool colour = true;  // shows colours at all
  ColourMode colours = ColourMode::Palette256;
  bool insideTmux = false;
  bool linuxConsole = false;  // its font has no braille
  bool colourErase = true;    // erases fill with the background colour set
  bool dumb = false;          // TERM=dumb: no cursor addressing at all
};

// Reads TERM, COLORTERM, NO_COLOR and TMUX.
TerminalKind DetectTerminalKind();

// The largest terminal the host draws on: a larger size said by the
// terminal is taken as this one (a grid of 65535 by 65535 cells would not
// fit in memory).
inline constexpr int kMaxTerminalCols = 1000;
inline constexpr int kMaxTerminalRows = 500;

struct TerminalSize {
  int cols = 0;
  int rows = 0;
  int widthPx = 0;  // 0 when the terminal does not say
  int heightPx = 0;
};

class Terminal {
 public:
  // Saves the terminal's modes and enters raw mode, the alternate screen,
  // no autowrap and a hidden cursor. Returns false (errno set) when the modes
  // cannot be set; nothing has changed then.
  bool Enter(int inFd, int outFd);
  // Puts the modes, screen and cursor back; `before` is written first (to
  // remove a picture). Safe to call more than once.
  void Leave(const std::string& before);
  // The current size, at most kMaxTerminalCols by kMaxTerminalRows; false
  // when the terminal does not tell.
  bool Size(TerminalSize* size) const;
  // Writes all bytes (one write when the terminal takes them at once).
  // Returns false when the terminal is gone.
  bool Write(const std::string& bytes) const;
  // Bytes Leave writes that a signal handler must write too (a kitty
  // picture to remove, the sixel mode to reset).
  void SetLeaveExtra(const std::string& extra);

  // Whether the terminal is in the host's modes (between Enter and Leave).
  bool Entered() const;
  // Sets the host's modes and screen again (someone else may have changed
  // them while the host was stopped); the modes saved by Enter stay.
  void Reenter();

  int InFd() const { return inFd_; }
  int OutFd() const { return outFd_; }

 private:
  int inFd_ = -1;
  int outFd_ = -1;
  termios raw_{};
};

// Restores the terminal from a signal handler (async-signal-safe): sets the
// saved modes and writes the saved leave sequence, as much of it as the
// terminal takes at once (a terminal that reads nothing must not hold the
// handler). Does nothing when the terminal was not entered.
void RestoreTerminalFromSignal();

}  // namespace plot
