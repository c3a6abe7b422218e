// make_icons: the launcher's icons, made from the title picture.
//
//   make_icons LOGO.BAS FOLDER
//
// Writes FOLDER/48x48/apps/plotplanner.png, and the same at 128 and 256
// pixels (the layout of an icon theme): a square of the title picture as
// START shows it (palette 0 on blue), the sun rising over the garden's rows,
// at twice its size for 256 pixels, as it is for 128 and averaged down for
// 48.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/host/headless.h"
#include "platform/host/pc_palette.h"
#include "platform/picture.h"

namespace {

namespace fs = std::filesystem;

// The square of the picture the icons show, in its pixels.
constexpr int kSquareLeft = 184;
constexpr int kSquareTop = 38;
constexpr int kSquareSize = 128;
constexpr int kIconSizes[] = {48, 128, 256};

// The square scaled to size x size: each icon pixel the average of the
// picture's pixels under it, weighted by how much of each it covers.
std::vector<uint8_t> Icon(const std::vector<uint8_t>& rgb, int size) {
  std::vector<uint8_t> icon(static_cast<std::size_t>(size) * size * 3);
  const double step = static_cast<double>(kSquareSize) / size;
  for (int iy = 0; iy < size; ++iy) {
    for (int ix = 0; ix < size; ++ix) {
      double sum[3] = {}, weight = 0;
      const double x0 = ix * step, x1 = x0 + step, y0 = iy * step, y1 = y0 + step;
      for (int y = static_cast<int>(y0); y < y1; ++y) {
        const double h = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
        for (int x = static_cast<int>(x0); x < x1; ++x) {
          const double w = (std::min<double>(x + 1, x1) - std::max<double>(x, x0)) * h;
          const std::size_t at =
              (static_cast<std::size_t>(kSquareTop + y) * plot::kGraphicsWidth + kSquareLeft + x) * 3;
          for (int c = 0; c < 3; ++c) sum[c] += w * rgb[at + c];
          weight += w;
        }
      }
      for (int c = 0; c < 3; ++c)
        icon[(static_cast<std::size_t>(iy) * size + ix) * 3 + c] = static_cast<uint8_t>(std::lround(sum[c] / weight));
    }
  }
  return icon;
}

bool WritePng(const fs::path& path, const std::vector<uint8_t>& rgb, int size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icons LOGO.BAS FOLDER\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  plot::HeadlessPc pc;
  plot::Console& console = pc.pc().console;
  // As START shows it: the colour graphics mode, background 17, palette 0.
  console.GraphicsMode(true);
  console.GraphicsColours(17, 0);
  pc.WriteFile("LOGO.BAS", bytes);
  if (plot::LoadPicture(pc.pc().disk, console, "LOGO.BAS") != 0) {
    std::fprintf(stderr, "make_icons: %s is no picture\n", argv[1]);
    return 1;
  }
  const std::vector<uint8_t> rgb = plot::GraphicsRgb(pc.machine());
  for (int size : kIconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const fs::path dir = fs::path(argv[2]) / name / "apps";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!WritePng(dir / "plotplanner.png", Icon(rgb, size), size)) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", (dir / "plotplanner.png").c_str());
      return 1;
    }
  }
  return 0;
}
