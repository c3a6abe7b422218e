#pragma once

#include <string>

#include "sheet/sheet_content.h"
#include "sheet/sheet_page.h"

// The plan sheet as a file: a one-page PDF, an SVG, or a PNG picture of 300
// dots an inch, made whole in memory and then written through the disk's
// one writer (beside its place, renamed over it), so that a failure leaves
// no half-written file.
namespace plot {

enum class SheetKind { Pdf, Svg, Png };

inline constexpr double kPngDotsPerInch = 300;

// The kind a file name asks for by its extension (.pdf, .svg or .png, in
// any case); false for any other.
bool SheetKindOf(const std::string& path, SheetKind* kind);

// Draws and writes the sheet to the path. Returns "" or the one line that
// says why the file could not be written.
std::string WriteSheet(const SheetContent& content, const SheetOptions& options, SheetKind kind,
                       const std::string& path);

}  // namespace plot
