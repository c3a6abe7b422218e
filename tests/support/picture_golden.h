#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <source_location>
#include <string>
#include <vector>

#include "platform/host/headless.h"

// Pictures of the screen against golden PNG files kept with the tests,
// pixel for pixel. With PLOT_UPDATE_GOLDENS=1 in the environment the
// picture is written as the golden instead (look at it before keeping it).
namespace plot {

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // red, green and blue of each pixel, row by row
};

// Reads a PNG file (libpng). False with the reason in *why when it cannot.
bool ReadPng(const std::string& path, RgbPicture* picture, std::string* why);

// The active screen, saved as the user's picture (HeadlessPc::SaveScreenPng),
// against the golden file; a difference reports the first differing pixel.
void ExpectPicture(const HeadlessPc& pc, const std::string& goldenPath,
                   std::source_location where = std::source_location::current());

}  // namespace plot
