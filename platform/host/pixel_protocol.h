#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The terminal pixel protocols the graphics mode can be shown with: kitty
// graphics (a PNG picture placed over a block of cells) and sixel.
namespace plot {

std::string Base64(const std::string& bytes);

// Wraps terminal bytes for tmux's passthrough, so that they reach the
// terminal tmux runs in.
std::string TmuxPassthrough(const std::string& bytes);

// The kitty graphics query; a terminal that has the protocol answers it with
// "ESC _ G i=31;OK ESC \".
std::string KittyQuery(bool throughTmux);

// Places a PNG picture at the cursor, scaled over cols x rows cells, below the
// text of those cells, replacing the picture placed before. The cursor stays.
void AppendKittyPicture(std::string& out, const std::string& png, int cols, int rows, bool throughTmux);

// Replaces the pixels of a rectangle of the picture AppendKittyPicture
// placed (left, top, width, height in pixels of the 320x200 screen) with
// those of `colours` (one PC colour per pixel of the screen): a frame patch,
// sent compressed.
void AppendKittyPatch(std::string& out, const std::vector<uint8_t>& colours, int left, int top, int width, int height,
                      bool throughTmux);

// Removes the picture AppendKittyPicture placed.
void AppendKittyDelete(std::string& out, bool throughTmux);

// A sixel picture, drawn from the cursor, of part of the 320x200 screen (one
// PC colour per pixel) scaled to areaWidth x areaHeight pixels: the part
// `width` x `height` pixels from (left, top) of the scaled screen.
void AppendSixel(std::string& out, const std::vector<uint8_t>& colours, int areaWidth, int areaHeight, int left,
                 int top, int width, int height);
// The whole screen scaled to width x height.
inline void AppendSixel(std::string& out, const std::vector<uint8_t>& colours, int width, int height) {
  AppendSixel(out, colours, width, height, 0, 0, width, height);
}

}  // namespace plot
