// make_logo: draws the title picture and writes the picture file.
//
//   make_logo [picture [png]]
//
// Default: data/LOGO.BAS of the source tree; a PNG of the screen is written
// only when its path is given.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/logo/logo_picture.h"

int main(int argc, char** argv) {
  const std::string picture = argc > 1 ? argv[1] : std::string(PLOT_SOURCE_DATA_DIR) + "/LOGO.BAS";
  const std::string png = argc > 2 ? argv[2] : "";
  const std::string bytes = plot::logo::MakeLogoPicture(png);
  std::ofstream out(picture, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "make_logo: cannot write %s\n", picture.c_str());
    return 1;
  }
  std::printf("make_logo: %s (%zu bytes)\n", picture.c_str(), bytes.size());
  return 0;
}
