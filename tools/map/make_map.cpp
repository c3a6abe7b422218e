// make_map: draws the region map from the state outline extract and writes
// the picture file.
//
//   make_map [outlines [picture [png]]]
//
// Defaults: tools/map/states.txt and data/MAP.BAS of the source tree; a PNG
// of the screen is written only when its path is given.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/map/map_picture.h"

int main(int argc, char** argv) {
  const std::string outlines = argc > 1 ? argv[1] : PLOT_MAP_OUTLINES;
  const std::string picture = argc > 2 ? argv[2] : std::string(PLOT_SOURCE_DATA_DIR) + "/MAP.BAS";
  const std::string png = argc > 3 ? argv[3] : "";

  std::vector<plot::map::StateOutline> states;
  std::string error;
  if (!plot::map::ReadOutlines(outlines, &states, &error)) {
    std::fprintf(stderr, "make_map: %s\n", error.c_str());
    return 1;
  }
  const std::string bytes = plot::map::MakeMapPicture(states, png);
  std::ofstream out(picture, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "make_map: cannot write %s\n", picture.c_str());
    return 1;
  }
  std::printf("make_map: %zu states -> %s (%zu bytes)\n", states.size(), picture.c_str(), bytes.size());
  return 0;
}
