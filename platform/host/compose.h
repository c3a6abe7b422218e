#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/cell_grid.h"
#include "platform/machine.h"

// Builds the terminal cells that show the machine's active display: the text
// modes, the monochrome display and the graphics mode as cell art.
namespace plot {

inline constexpr int kScreenCols = 80;  // the smallest terminal that shows the machine
inline constexpr int kScreenRows = 25;

// How the graphics mode is shown.
enum class GraphicsStyle : uint8_t { Braille = 0, HalfBlock = 1, Kitty = 2, Sixel = 3 };

// Cell art geometry: pixels of the 320x200 screen per terminal cell, and the
// size of the picture in cells.
struct ArtScale {
  int pixelsX;  // pixels across one cell
  int pixelsY;  // pixels down one cell
  int cols;
  int rows;
};

// The finest scale of cell art that fits a terminal (at least 80x25): braille
// at half scale in 80x25 and full scale from 160x50; half blocks at a quarter,
// half or full scale. Pixel protocols use the 80x25 text grid.
ArtScale ChooseArtScale(GraphicsStyle style, int termCols, int termRows);

// Text mode of the active display into the grid at (originRow, originCol).
// 40-column modes take two terminal columns per cell: the character, then a
// blank. *cursor receives where the machine's cursor is.
void ComposeText(const MachineState& machine, CellGrid& grid, int originRow, int originCol, CursorPlace* cursor);

// The colour of a block of pixels (PC colours): the most frequent colour
// other than the background when the block holds any, else the background.
// So a lit pixel of thin line art (a one-pixel line, a plant's five-pixel
// cross split over blocks) is never lost to the reduction.
uint8_t BlockColour(const uint8_t* pixels, int x0, int y0, int width, int height, uint8_t background);

// Which graphics text cells show as characters. Cell art shows the text a
// module wrote and also the digits drawn into a picture on the text cell
// grid (the region map's labels), which art would blur; a pixel protocol
// shows a picture's digits as the pixels they are, where they stand in
// their label boxes, and only the module's own text as characters.
enum class PictureDigits : uint8_t { AsText = 0, AsPixels = 1 };

// The digits found drawn into the tiles of a picture (GraphicsTextCode),
// with each tile's display bytes when it was looked at: a tile whose bytes
// have not changed since holds the same, and is not looked at again. A
// presenter keeps one for the frames it composes.
class DigitMemo {
 public:
  // The digit drawn exactly on tile (row, col), 0 for none.
  uint8_t Digit(const MachineState& machine, int row, int col);

 private:
  struct Tile {
    bool known = false;
    uint8_t code = 0;
    std::array<uint8_t, 16> bytes{};  // two a line
  };
  std::array<Tile, kTextRows * kGraphicsColumns> tiles_{};
};

// The cells that show one tile of the graphics screen (the 8x8 pixels under
// text cell (tileRow, tileCol)) as braille or half-block art, or the tile's
// character when it holds one. `pixels` holds one PC colour per pixel
// (GraphicsPcColours).
void ComposeArtTile(const MachineState& machine, const uint8_t* pixels, uint8_t background, GraphicsStyle style,
                    const ArtScale& scale, CellGrid& grid, int originRow, int originCol, int tileRow, int tileCol,
                    DigitMemo* digits = nullptr);

// One 2x4-dot braille cell of dot colours (dots[y][x]): the character and its
// two colours, the background colour as the cell's background when present.
TermCell BrailleCell(const uint8_t dots[4][2], uint8_t background);

// A text cell of the graphics screen shown as a real character: when tile
// (tileRow, tileCol) holds one, its block of cells gets the character in the
// first cell and blanks in the rest, in the colour of the character's pixels
// on the background. Returns whether it holds one.
bool OverlayTileText(const MachineState& machine, const uint8_t* pixels, uint8_t background, const ArtScale& scale,
                     CellGrid& grid, int originRow, int originCol, int tileRow, int tileCol,
                     PictureDigits digits = PictureDigits::AsText, DigitMemo* memo = nullptr);

// The character to show for graphics text cell (row, col), 0 for none: the
// character last written there, or (PictureDigits::AsText) a digit of the
// machine's font drawn into a picture exactly on that cell, looked up in
// `memo` when there is one.
uint8_t GraphicsTextCode(const MachineState& machine, int row, int col, PictureDigits digits = PictureDigits::AsText,
                         DigitMemo* memo = nullptr);
// True when the graphics text cell (row, col) holds a character to show.
bool GraphicsTextShown(const MachineState& machine, int row, int col, PictureDigits digits = PictureDigits::AsText);

// The notice shown while the terminal is smaller than 80x25.
void ComposeTooSmall(CellGrid& grid);

}  // namespace plot
