#include "platform/host/presenter.h"

#include <algorithm>
#include <cstring>

#include "platform/host/pc_palette.h"
#include "platform/host/pixel_protocol.h"
#include "platform/host/png.h"

namespace plot {
namespace {

// A cell value the terminal never shows: marks cells whose contents are not
// known (drawn over by a sixel picture), so that they are written again.
constexpr TermCell kUnknownCell{0xFFFFFFFF, 0, 0, 0, false};

constexpr std::size_t kHideCursorBytes = 256;
// A frame of more bytes than this also tries a clear of the screen first.
constexpr std::size_t kTryClearBytes = 512;
// Past this many changed tiles the whole picture is sent, not its parts.
constexpr int kWholePictureTiles = 250;
constexpr int kTiles = kTextRows * kGraphicsColumns;
constexpr int kTileSize = 8;
constexpr int kSixelBand = 6;

bool IsGraphics(const MachineState& machine) {
  return machine.active == Display::Colour && machine.mode == VideoMode::Graphics320;
}

void AppendPosition(std::string& out, int row, int col) {
  out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

// The background of most blank cells, which a clear of the screen leaves.
uint8_t CommonestBlank(const CellGrid& grid, const CellEncoder& encoder) {
  int counts[17] = {};
  for (int r = 0; r < grid.Rows(); ++r) {
    for (int c = 0; c < grid.Cols(); ++c) {
      const TermCell& cell = grid.At(r, c);
      if (ShowsOnlyBackground(cell) && encoder.CanErase(cell.bg))
        ++counts[cell.bg == kDefaultColour ? 16 : cell.bg & 15];
    }
  }
  int best = 16;
  for (int i = 0; i < 16; ++i)
    if (counts[i] > counts[best]) best = i;
  return best == 16 ? kDefaultColour : static_cast<uint8_t>(best);
}

// Which tiles of the graphics screen differ between two machines.
void ChangedTiles(const MachineState& before, const MachineState& after, std::vector<bool>& tiles) {
  for (int y = 0; y < kGraphicsHeight; ++y) {
    const uint8_t* a = before.colourMemory + GraphicsLineOffset(y);
    const uint8_t* b = after.colourMemory + GraphicsLineOffset(y);
    if (std::memcmp(a, b, kGraphicsBytesPerLine) == 0) continue;
    for (int i = 0; i < kGraphicsBytesPerLine; ++i)
      if (a[i] != b[i]) tiles[static_cast<std::size_t>((y / kTileSize) * kGraphicsColumns + i / 2)] = true;
  }
  for (int r = 0; r < kTextRows; ++r)
    for (int c = 0; c < kGraphicsColumns; ++c)
      if (before.graphicsText[r][c] != after.graphicsText[r][c])
        tiles[static_cast<std::size_t>(r * kGraphicsColumns + c)] = true;
}

// The PC colours of one tile of the machine's graphics screen into pixels.
void ConvertTile(const MachineState& machine, int tileRow, int tileCol, std::vector<uint8_t>& pixels) {
  int pc[4];
  for (int c = 0; c < 4; ++c) pc[c] = GraphicsPcColour(machine, c);
  for (int y = tileRow * kTileSize; y < tileRow * kTileSize + kTileSize; ++y) {
    const uint8_t* line = machine.colourMemory + GraphicsLineOffset(y);
    uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * kGraphicsWidth;
    for (int x = tileCol * kTileSize; x < tileCol * kTileSize + kTileSize; ++x)
      out[x] = static_cast<uint8_t>(pc[(line[x >> 2] >> (6 - 2 * (x & 3))) & 3]);
  }
}

// Rectangles of tiles (in tiles: row0, row1, col0, col1) that together are
// the marked ones: runs along each row, joined down while they match.
std::vector<std::array<int, 4>> TileRectangles(const std::vector<bool>& tiles) {
  std::vector<std::array<int, 4>> rects;
  std::vector<std::array<int, 4>> open;
  for (int r = 0; r < kTextRows; ++r) {
    std::vector<std::array<int, 4>> runs;
    for (int c = 0; c < kGraphicsColumns;) {
      if (!tiles[static_cast<std::size_t>(r * kGraphicsColumns + c)]) {
        ++c;
        continue;
      }
      int end = c;
      while (end + 1 < kGraphicsColumns && tiles[static_cast<std::size_t>(r * kGraphicsColumns + end + 1)]) ++end;
      runs.push_back({r, r, c, end});
      c = end + 1;
    }
    std::vector<std::array<int, 4>> next;
    for (auto run : runs) {
      auto same =
          std::find_if(open.begin(), open.end(), [&](const auto& o) { return o[2] == run[2] && o[3] == run[3]; });
      if (same != open.end()) {
        run[0] = (*same)[0];
        open.erase(same);
      }
      next.push_back(run);
    }
    rects.insert(rects.end(), open.begin(), open.end());
    open = std::move(next);
  }
  rects.insert(rects.end(), open.begin(), open.end());
  return rects;
}

}  // namespace

TerminalPresenter::TerminalPresenter(const TerminalCaps& caps, int cols, int rows)
    : caps_(caps), cols_(cols), rows_(rows), encoder_(caps.colours, caps.colourErase) {}

void TerminalPresenter::SetCaps(const TerminalCaps& caps) {
  caps_ = caps;
  encoder_ = CellEncoder(caps.colours, caps.colourErase);
  full_ = true;
}

void TerminalPresenter::Resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  full_ = true;
}

void TerminalPresenter::Leave(std::string& out) {
  if (kittyShown_) AppendKittyDelete(out, caps_.throughTmux);
  kittyShown_ = false;
  pictureShown_ = false;
}

void TerminalPresenter::ComposeGraphics(const MachineState& machine, bool fresh, std::vector<bool>& rows,
                                        std::string& picture, std::vector<CellArea>& covered) {
  const ArtScale scale = ChooseArtScale(caps_.graphics, cols_, rows_);
  const int originRow = (rows_ - scale.rows) / 2;
  const int originCol = (cols_ - scale.cols) / 2;
  const uint8_t background = static_cast<uint8_t>(GraphicsPcColour(machine, 0));
  const bool pixelProtocol = PixelProtocol();
  const int pictureRows = PictureRows(originRow);
  if (!pixelProtocol && scale.cols == kScreenCols) graphicsReduced_ = true;

  std::vector<bool> tiles(kTiles, false);
  const bool all = fresh || !previous_ || previous_->graphicsBackground != machine.graphicsBackground ||
                   previous_->graphicsPalette != machine.graphicsPalette;
  if (all) {
    std::fill(tiles.begin(), tiles.end(), true);
    pixels_ = GraphicsPcColours(machine);
  } else {
    ChangedTiles(*previous_, machine, tiles);
  }
  if (fresh || picture_.size() != pixels_.size()) {
    picture_.assign(pixels_.size(), background);
    textTiles_.fill(false);
  }

  const int cellsDown = std::max(1, kTileSize / scale.pixelsY);
  std::vector<bool> pictureTiles(kTiles, false);
  for (int tr = 0; tr < kTextRows; ++tr) {
    for (int tc = 0; tc < kGraphicsColumns; ++tc) {
      const std::size_t tile = static_cast<std::size_t>(tr * kGraphicsColumns + tc);
      if (!tiles[tile]) continue;
      if (!all) ConvertTile(machine, tr, tc, pixels_);
      for (int r = 0; r < cellsDown; ++r)
        if (originRow + tr * cellsDown + r < rows_)
          rows[static_cast<std::size_t>(originRow + tr * cellsDown + r)] = true;
      if (!pixelProtocol) {
        ComposeArtTile(machine, pixels_.data(), background, caps_.graphics, scale, target_, originRow, originCol, tr,
                       tc, &digits_);
        continue;
      }
      if (tr >= pictureRows) {
        // Below the picture: half blocks, and the tile's character.
        ComposeArtTile(machine, pixels_.data(), background, GraphicsStyle::HalfBlock, scale, target_, originRow,
                       originCol, tr, tc, &digits_);
        continue;
      }
      // A pixel protocol: the picture lies under the cells; a tile with a
      // character the module wrote shows it as text, its pixels left out of
      // the picture. Digits drawn into a picture stay its pixels.
      const bool text = OverlayTileText(machine, pixels_.data(), background, scale, target_, originRow, originCol, tr,
                                        tc, PictureDigits::AsPixels);
      if (!text) {
        TermCell blank;
        blank.bg = background;
        blank.image = caps_.graphics == GraphicsStyle::Sixel;
        target_.At(originRow + tr, originCol + 2 * tc) = blank;
        target_.At(originRow + tr, originCol + 2 * tc + 1) = blank;
      }
      // A sixel picture is drawn again where a character has gone.
      bool changed = caps_.graphics == GraphicsStyle::Sixel && textTiles_[tile] && !text;
      textTiles_[tile] = text;
      // The tile's eight pixels of each line as one block.
      uint8_t blank[kTileSize];
      std::memset(blank, background, sizeof blank);
      for (int y = tr * kTileSize; y < tr * kTileSize + kTileSize; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * kGraphicsWidth + tc * kTileSize;
        const uint8_t* colours = text ? blank : pixels_.data() + at;
        if (std::memcmp(picture_.data() + at, colours, kTileSize) == 0) continue;
        changed = true;
        std::memcpy(picture_.data() + at, colours, kTileSize);
      }
      pictureTiles[tile] = changed;
    }
  }
  if (!pixelProtocol) return;
  const int changedTiles = static_cast<int>(std::count(pictureTiles.begin(), pictureTiles.end(), true));
  if (!pictureShown_ || fresh || changedTiles > kWholePictureTiles) {
    SendPicture(pictureTiles, true, originRow, originCol, picture, covered);
  } else if (changedTiles > 0) {
    SendPicture(pictureTiles, false, originRow, originCol, picture, covered);
  }
}

void TerminalPresenter::SendPicture(const std::vector<bool>& changedTiles, bool whole, int originRow, int originCol,
                                    std::string& picture, std::vector<CellArea>& covered) {
  if (caps_.graphics == GraphicsStyle::Kitty) {
    if (whole) {
      AppendPosition(picture, originRow, originCol);
      const std::string png = EncodePcColourPng(kGraphicsWidth, kGraphicsHeight, picture_, PngEffort::Fast);
      AppendKittyPicture(picture, png, kScreenCols, kScreenRows, caps_.throughTmux);
      kittyShown_ = true;
    } else {
      for (const auto& rect : TileRectangles(changedTiles))
        AppendKittyPatch(picture, picture_, rect[2] * kTileSize, rect[0] * kTileSize,
                         (rect[3] - rect[2] + 1) * kTileSize, (rect[1] - rect[0] + 1) * kTileSize, caps_.throughTmux);
    }
    pictureShown_ = true;
    return;
  }
  // Sixel: the picture over the 80x25 cells, or the rows above the
  // terminal's last, so that it never scrolls the screen. (Its last band may
  // reach into the row below, which holds no pixel of it.)
  const int cellW = caps_.cellWidthPx > 0 ? caps_.cellWidthPx : kDefaultCellWidthPx;
  const int cellH = caps_.cellHeightPx > 0 ? caps_.cellHeightPx : kDefaultCellHeightPx;
  const int areaW = cellW * kScreenCols;
  const int areaH = cellH * kScreenRows;
  const int pictureRows = PictureRows(originRow);
  const int pictureH = pictureRows * cellH;
  auto draw = [&](int row0, int row1, int col0, int col1) {
    const int top = row0 * cellH;
    const int height = std::min((row1 - row0 + 1) * cellH, pictureH - top);
    if (height <= 0) return;
    AppendPosition(picture, originRow + row0, originCol + col0);
    AppendSixel(picture, picture_, areaW, areaH, col0 * cellW, top, (col1 - col0 + 1) * cellW, height);
    // The bands reach down to a whole band, below the grid too; the cells
    // under them are drawn over.
    const int bottom = top + (height + kSixelBand - 1) / kSixelBand * kSixelBand - 1;
    covered.push_back(
        {originRow + row0, std::min(originRow + bottom / cellH, rows_ - 1), originCol + col0, originCol + col1});
  };
  if (whole) {
    draw(0, pictureRows - 1, 0, kScreenCols - 1);
  } else {
    for (const auto& rect : TileRectangles(changedTiles)) draw(rect[0], rect[1], rect[2] * 2, rect[3] * 2 + 1);
  }
  pictureShown_ = true;
}

void TerminalPresenter::Render(const MachineState& machine, std::string& out) {
  // The machine is a block of display memory copied whole: any byte that
  // differs, padding included, is worth a look.
  // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
  if (!full_ && previous_ && std::memcmp(previous_.get(), &machine, sizeof(MachineState)) == 0) return;

  const Screen screen = TooSmall() ? Screen::TooSmall : IsGraphics(machine) ? Screen::Graphics : Screen::Text;
  const bool fresh = full_ || screen != screen_ || target_.Cols() != cols_ || target_.Rows() != rows_;
  const bool pixelPicture = screen == Screen::Graphics && PixelProtocol();
  if (fresh) target_ = CellGrid(cols_, rows_);
  std::vector<bool> rows(static_cast<std::size_t>(rows_), fresh || screen != Screen::Graphics);
  std::string picture;
  std::vector<CellArea> covered;
  CursorPlace cursor;

  std::string lead;
  if ((fresh || !pixelPicture) && kittyShown_) {
    // The old picture goes: a new one replaces it, or the screen is no
    // longer the graphics one.
    AppendKittyDelete(lead, caps_.throughTmux);
    kittyShown_ = false;
  }
  if (fresh || !pixelPicture) pictureShown_ = false;

  switch (screen) {
    case Screen::TooSmall: ComposeTooSmall(target_); break;
    case Screen::Text:
      target_.Fill(TermCell{});
      ComposeText(machine, target_, (rows_ - kScreenRows) / 2, (cols_ - kScreenCols) / 2, &cursor);
      break;
    case Screen::Graphics: ComposeGraphics(machine, fresh, rows, picture, covered); break;
    case Screen::Nothing: break;
  }

  // The cells as the terminal shows them, the picture drawn: either what it
  // showed, or after a clear of the screen to its commonest background.
  auto encode = [&](CellEncoder& encoder, const CellGrid& shown, bool clear) {
    std::string bytes;
    CellGrid changed;  // what the terminal shows when it is not `shown`
    if (clear) {
      const uint8_t background = CommonestBlank(target_, encoder);
      encoder.ClearScreen(bytes, background);
      TermCell blank;
      blank.bg = background;
      changed = CellGrid(cols_, rows_, blank);
    } else if (!covered.empty()) {
      changed = shown;
    }
    if (!picture.empty()) {
      bytes += picture;
      encoder.ForgetPosition();
    }
    for (const CellArea& area : covered) {
      for (int r = std::max(0, area.row0); r <= area.row1 && r < rows_; ++r) {
        rows[static_cast<std::size_t>(r)] = true;
        for (int c = std::max(0, area.col0); c <= area.col1 && c < cols_; ++c) changed.At(r, c) = kUnknownCell;
      }
    }
    encoder.Diff(clear || !covered.empty() ? changed : shown, target_, bytes, clear ? nullptr : &rows);
    return bytes;
  };
  std::string body;
  const CellEncoder kept = encoder_;
  const bool changeShown = !full_ && shown_.Cols() == cols_ && shown_.Rows() == rows_;
  if (changeShown) body = encode(encoder_, shown_, false);
  if (!changeShown || (body.size() > kTryClearBytes && (fresh || !pixelPicture))) {
    CellEncoder cleared = kept;
    std::string clearedBody = encode(cleared, shown_, true);
    if (!changeShown || clearedBody.size() < body.size()) {
      body = std::move(clearedBody);
      encoder_ = cleared;
    }
  }
  shown_ = target_;
  screen_ = screen;
  full_ = false;
  if (!previous_) previous_ = std::make_unique<MachineState>();
  std::memcpy(previous_.get(), &machine, sizeof(MachineState));

  out += lead;
  // A large frame hides the cursor while it is drawn, so that the cursor
  // does not run across the screen; a small one is not worth the bytes.
  if (body.size() > kHideCursorBytes) encoder_.PlaceCursor(CursorPlace{}, out);
  out += body;
  encoder_.PlaceCursor(cursor, out);
}

}  // namespace plot
