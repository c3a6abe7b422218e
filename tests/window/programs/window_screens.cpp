/*
 * Draws four fixed screens through the PC's console, both for the module program in the window and
 * for the headless reference it is compared with. The three text screens first choose the display
 * and 80 columns, then set their colours and clear, so nothing of an earlier screen shows through.
 * Their cursor is placed and shaped last, after the printing.
 */
#include "tests/window/programs/window_screens.h"

#include <string>

namespace plot::testing {
namespace {

// The display the equipment byte names, in text mode at 80 columns.
void UseDisplay(Console& con, bool mono) {
  const uint8_t equipment = con.Peek(kBiosDataSegment, kEquipmentOffset);
  // Only the video bits are replaced; the rest of the equipment byte keeps its value.
  con.Poke(kBiosDataSegment, kEquipmentOffset,
           static_cast<uint8_t>((equipment & ~kEquipmentVideoMask) |
                                (mono ? kEquipmentVideo80x25Mono : kEquipmentVideo80x25Colour)));
  con.TextMode(true);
  con.Width(80);
}

}  // namespace

void ColourTextScreen(Pc& pc) {
  Console& con = pc.console;
  UseDisplay(con, false);
  // Set before Clear, which fills the blank cells with this background, blue.
  con.Colour(15, 1);
  con.Clear();
  con.PrintAt(1, 1, "╔══════╦══════╗ ┌──┬──┐");
  con.PrintAt(2, 1, "║ Bed  ║ Row  ║ │  │  │");
  con.PrintAt(3, 1, "╚══════╩══════╝ └──┴──┘");
  // The text is exactly 80 characters long, so the # lands in column 80 of row 25, the last cell.
  con.PrintAt(25, 1, "The last row, to its last column: 80 columns in all, and not a one more!!!!!!!!#");
  con.PrintAt(2, 30, " THE PLOT PLANNER ", 14, 4);
  // Rows 4 to 11 and columns 4 to 65: foreground 15 on background 7 starts at row 11, column 4 +
  // 15 * 4 = 64.
  for (int background = 0; background < 8; ++background)
    for (int foreground = 0; foreground < 16; ++foreground)
      con.PrintAt(4 + background, 4 + foreground * 4, "Ab", foreground, background);
  con.PrintAt(14, 4, "Shades ░▒▓█ and arrows ↑↓→", 11, 1);
  con.Locate(20, 10);
  con.CursorShape(true, 2, 5);
}

void FortyColumnScreen(Pc& pc) {
  Console& con = pc.console;
  UseDisplay(con, false);
  // Replaces the 80 columns UseDisplay has just set.
  con.Width(40);
  con.Colour(14, 2);
  con.Clear();
  con.PrintAt(3, 5, "FORTY COLUMNS", 15, 4);
  con.PrintAt(5, 5, "Region 7 of 7", 14, 2);
  con.Locate(7, 12);
  con.CursorShape(true, 6, 7);
}

void GraphicsScreen(Pc& pc) {
  Console& con = pc.console;
  con.GraphicsMode(true);
  con.GraphicsColours(1, 0);
  // The outline runs along the outermost pixels, so a picture cut or shifted by one pixel differs.
  con.BoxOutline(0, 0, 319, 199, 3);
  con.Line(0, 0, 319, 199, 1);
  con.Line(319, 0, 0, 199, 2);
  // Drawn after the diagonals, so it covers their crossing in the middle.
  con.BoxFill(120, 70, 199, 129, 2);
  con.Pset(1, 1, 1);
  const std::string text = "PLOT 4";
  for (std::size_t i = 0; i < text.size(); ++i)
    con.DrawCell(3, 3 + static_cast<int>(i), static_cast<uint8_t>(text[i]), 3);
}

void MonoScreen(Pc& pc) {
  Console& con = pc.console;
  UseDisplay(con, true);
  con.Colour(7, 0);
  con.Clear();
  con.PrintAt(2, 3, "normal", 7, 0);
  con.PrintAt(3, 3, "intense", 15, 0);
  // On the monochrome display foreground 1 means underlined; adding 8 for intensity gives the 9 of
  // the next row.
  con.PrintAt(4, 3, "underlined", 1, 0);
  con.PrintAt(5, 3, "intense underlined", 9, 0);
  con.PrintAt(6, 3, "reverse", 0, 7);
  con.PrintAt(7, 3, "hidden", 0, 0);
  con.PrintAt(9, 3, "┌──────┐ ░▒▓█", 7, 0);
  con.Locate(12, 5);
  con.CursorShape(true, 12, 13);
}

}  // namespace plot::testing
