/*
 * Saves the active screen as a temporary PNG, decodes that file and the golden through the same
 * reader, and compares the two byte by byte. Taking both pictures through ReadPng gives them one
 * layout, three bytes a pixel without row padding. ExpectPicture reports at the caller's source
 * line and stops at the first problem, so one call gives at most one failure. In update mode the
 * golden is written and nothing is compared.
 */
#include "tests/support/picture_golden.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace plot {

bool ReadPng(const std::string& path, RgbPicture* picture, std::string* why) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    *why = std::string("cannot read ") + path + ": " + image.message;
    return false;
  }
  // The format is set between the two libpng calls: the buffer size below depends on it, and the
  // second call converts the file's pixels to it.
  image.format = PNG_FORMAT_RGB;
  picture->width = static_cast<int>(image.width);
  picture->height = static_cast<int>(image.height);
  picture->rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, picture->rgb.data(), 0, nullptr)) {
    *why = std::string("cannot read ") + path + ": " + image.message;
    return false;
  }
  return true;
}

void ExpectPicture(const HeadlessPc& pc, const std::string& goldenPath, std::source_location where) {
  auto fail = [&](const std::string& what) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << what;
  };
  const char* update = std::getenv("PLOT_UPDATE_GOLDENS");
  if (update && std::string(update) == "1") {
    if (!pc.SaveScreenPng(goldenPath)) fail("cannot write the golden " + goldenPath);
    return;
  }
  const std::string shownPath =
      (std::filesystem::temp_directory_path() / ("plot-picture-" + std::to_string(::getpid()) + ".png")).string();
  if (!pc.SaveScreenPng(shownPath)) {
    fail("cannot save the screen's picture");
    return;
  }
  RgbPicture golden, shown;
  std::string why;
  const bool read = ReadPng(goldenPath, &golden, &why) && ReadPng(shownPath, &shown, &why);
  // Removed before the results are looked at, so that the early returns below leave no file
  // behind.
  std::remove(shownPath.c_str());
  if (!read) {
    fail(why + " (PLOT_UPDATE_GOLDENS=1 writes the golden)");
    return;
  }
  if (golden.width != shown.width || golden.height != shown.height) {
    fail("the golden is " + std::to_string(golden.width) + "x" + std::to_string(golden.height) + ", the screen " +
         std::to_string(shown.width) + "x" + std::to_string(shown.height));
    return;
  }
  // Equal sizes are settled above, so one index serves both buffers. At a width of 640, byte 1923
  // belongs to pixel 641, reported as (1, 1).
  for (std::size_t i = 0; i + 2 < golden.rgb.size(); i += 3) {
    if (golden.rgb[i] == shown.rgb[i] && golden.rgb[i + 1] == shown.rgb[i + 1] && golden.rgb[i + 2] == shown.rgb[i + 2])
      continue;
    const std::size_t pixel = i / 3;
    std::ostringstream what;
    what << "first differing pixel of " << goldenPath << ": (" << pixel % static_cast<std::size_t>(golden.width) << ", "
         << pixel / static_cast<std::size_t>(golden.width) << ") is #" << std::hex
         << (golden.rgb[i] << 16 | golden.rgb[i + 1] << 8 | golden.rgb[i + 2]) << " in the golden, #"
         << (shown.rgb[i] << 16 | shown.rgb[i + 1] << 8 | shown.rgb[i + 2]) << " on the screen";
    fail(what.str());
    return;
  }
}

}  // namespace plot
