#include "platform/host/presenter.h"

#include <cstring>

#include "platform/host/pixel_protocol.h"
#include "platform/host/png.h"

namespace plot {
namespace {

// A cell value the terminal never shows: marks cells whose contents are not
// known (drawn over by a sixel picture), so that they are written again.
constexpr TermCell kUnknownCell{0xFFFFFFFF, 0, 0, 0, false};

// Cell size assumed for sixel pictures when the terminal does not tell.
constexpr int kDefaultCellWidthPx = 10;
constexpr int kDefaultCellHeightPx = 20;

constexpr std::size_t kHideCursorBytes = 256;

bool IsGraphics(const MachineState& machine) {
  return machine.active == Display::Colour && machine.mode == VideoMode::Graphics320;
}

}  // namespace

TerminalPresenter::TerminalPresenter(const TerminalCaps& caps, int cols, int rows)
    : caps_(caps), cols_(cols), rows_(rows), encoder_(caps.colours) {}

void TerminalPresenter::SetCaps(const TerminalCaps& caps) {
  caps_ = caps;
  encoder_ = CellEncoder(caps.colours);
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

void TerminalPresenter::ComposeGraphics(const MachineState& machine, CellGrid& grid, std::string& picture) {
  std::vector<uint8_t> pixels = GraphicsPcColours(machine);
  uint8_t background = static_cast<uint8_t>(GraphicsPcColour(machine, 0));
  bool pixelProtocol = caps_.graphics == GraphicsStyle::Kitty || caps_.graphics == GraphicsStyle::Sixel;
  ArtScale scale = ChooseArtScale(caps_.graphics, cols_, rows_);
  int originRow = (rows_ - scale.rows) / 2;
  int originCol = (cols_ - scale.cols) / 2;
  if (!pixelProtocol) {
    ComposeCellArt(pixels, background, caps_.graphics, scale, grid, originRow, originCol);
    OverlayGraphicsText(machine, pixels, background, scale, grid, originRow, originCol);
    return;
  }

  // The picture covers the 80x25 cells; its text cells show real characters,
  // so their pixels are left out of the picture.
  TermCell blank;
  blank.bg = background;
  blank.image = caps_.graphics == GraphicsStyle::Sixel;
  for (int r = 0; r < scale.rows; ++r)
    for (int c = 0; c < scale.cols; ++c) grid.At(originRow + r, originCol + c) = blank;
  OverlayGraphicsText(machine, pixels, background, scale, grid, originRow, originCol);
  std::vector<uint8_t> colours = pixels;
  for (int r = 0; r < kTextRows; ++r) {
    for (int c = 0; c < kGraphicsColumns; ++c) {
      if (!GraphicsTextShown(machine, r, c)) continue;
      for (int y = r * 8; y < r * 8 + 8; ++y)
        std::memset(colours.data() + static_cast<std::size_t>(y) * kGraphicsWidth + c * 8, background, 8);
    }
  }
  if (pictureShown_ && colours == pictureColours_ && pictureRow_ == originRow && pictureCol_ == originCol) return;

  encoder_.MoveTo(originRow, originCol, picture);
  if (caps_.graphics == GraphicsStyle::Kitty) {
    AppendKittyPicture(picture, EncodePcColourPng(kGraphicsWidth, kGraphicsHeight, colours), scale.cols, scale.rows,
                       caps_.throughTmux);
    kittyShown_ = true;
  } else {
    int cellW = caps_.cellWidthPx > 0 ? caps_.cellWidthPx : kDefaultCellWidthPx;
    int cellH = caps_.cellHeightPx > 0 ? caps_.cellHeightPx : kDefaultCellHeightPx;
    int width = cellW * scale.cols;
    // Whole sixel bands that stay inside the 25 rows.
    int height = (cellH * scale.rows - 1) / 6 * 6;
    AppendSixel(picture, colours, width, height);
    encoder_.Forget();  // the cursor moved with the picture
    // The picture drew over its cells: the characters on it are sent again.
    for (int r = 0; r < scale.rows; ++r)
      for (int c = 0; c < scale.cols; ++c) shown_.At(originRow + r, originCol + c) = kUnknownCell;
  }
  pictureShown_ = true;
  pictureColours_ = std::move(colours);
  pictureRow_ = originRow;
  pictureCol_ = originCol;
}

void TerminalPresenter::Render(const MachineState& machine, std::string& out) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&machine);
  if (!full_ && haveSnapshot_ && std::memcmp(snapshot_.data(), bytes, sizeof(MachineState)) == 0) return;
  snapshot_.assign(bytes, bytes + sizeof(MachineState));
  haveSnapshot_ = true;

  if (full_) {
    if (kittyShown_) AppendKittyDelete(out, caps_.throughTmux);
    kittyShown_ = false;
    pictureShown_ = false;
    encoder_.ClearScreen(out);
    shown_ = CellGrid(cols_, rows_);
    full_ = false;
  }

  CellGrid grid(cols_, rows_);
  CursorPlace cursor;
  std::string picture;
  if (TooSmall()) {
    ComposeTooSmall(grid);
  } else if (IsGraphics(machine)) {
    ComposeGraphics(machine, grid, picture);
  } else {
    ComposeText(machine, grid, (rows_ - kScreenRows) / 2, (cols_ - kScreenCols) / 2, &cursor);
  }
  bool graphicsShown = !TooSmall() && IsGraphics(machine) &&
                       (caps_.graphics == GraphicsStyle::Kitty || caps_.graphics == GraphicsStyle::Sixel);
  if (!graphicsShown && pictureShown_) {
    // Back from the graphics mode: the picture goes.
    if (kittyShown_) AppendKittyDelete(out, caps_.throughTmux);
    kittyShown_ = false;
    pictureShown_ = false;
  }
  std::string body = std::move(picture);
  encoder_.Diff(shown_, grid, body);
  shown_ = std::move(grid);
  // A large frame hides the cursor while it is drawn, so that the cursor
  // does not run across the screen; a small one is not worth the bytes.
  if (body.size() > kHideCursorBytes) encoder_.PlaceCursor(CursorPlace{}, out);
  out += body;
  encoder_.PlaceCursor(cursor, out);
}

}  // namespace plot
