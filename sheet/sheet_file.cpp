/*
 * Draws a plan sheet as PDF, SVG or PNG and stores it at a path. SheetKindOf turns the path's
 * extension into a kind, and WriteSheet picks the cairo surface for that kind and lets DrawSheet
 * paint on it. Both routes end in one Sink: cairo streams PDF and SVG through WriteToSink, while
 * EncodePng sends pixels through libpng and PngWrite. ReplaceFile runs only once drawing and
 * encoding have succeeded, so an earlier failure leaves the path untouched.
 */
#include "sheet/sheet_file.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <png.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/basic_text.h"
#include "platform/disk.h"
#include "platform/error_codes.h"

namespace plot {
namespace {

std::string Lower(std::string text) {
  // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
  // hence the unsigned cast.
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

std::string WriteFailure(const std::string& path, int err) {
  std::string why;
  switch (err) {
    case kErrDiskFull: why = "the disk is full"; break;
    case kErrDiskWriteProtected: why = "no permission to write there"; break;
    case kErrFileNotFound: why = "there is no such folder"; break;
    case kErrPathAccess: why = "it is a folder, or a part of the path is no folder"; break;
    case kErrBadFileName: why = "the name cannot be a file name"; break;
    default: why = "it is not a regular file, or the disk failed"; break;
  }
  return "cannot write " + path + ": " + why;
}

// What cairo and the PNG writer hand on: the file's bytes, held until the
// page is whole and then written in one replacement.
struct Sink {
  std::string bytes;
};

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  // The closure is the Sink given to the surface's create call; chunks arrive in file order, so
  // appending is enough.
  static_cast<Sink*>(closure)->bytes.append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  static_cast<Sink*>(png_get_io_ptr(png))->bytes.append(reinterpret_cast<const char*>(data), length);
}

// Nothing to flush in memory, but passing null instead would select libpng's default, which treats
// the io pointer as a FILE.
void PngFlush(png_structp) {}

// The page's pixels as an RGB PNG that says its resolution (pHYs), which
// cairo's own PNG writer leaves out.
bool EncodePng(cairo_surface_t* image, Sink* sink) {
  // Pending drawing must reach the pixel memory before it is read directly.
  cairo_surface_flush(image);
  const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* pixels = cairo_image_surface_get_data(image);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // Built before setjmp, so a jump back from libpng still finds it alive and the return frees it.
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  // libpng reports errors by jumping back here with a nonzero result; a partly filled sink is then
  // dropped by WriteSheet.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, sink, PngWrite, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // pHYs counts whole dots per metre: 300 / 0.0254 = 11811.02, stored as 11811.
  const auto perMetre = static_cast<png_uint_32>(std::lround(kPngDotsPerInch / 0.0254));
  png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // Stride is in bytes and may include padding, so the row offset is added before the cast to
    // 32-bit pixels.
    const auto* source = reinterpret_cast<const uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      // An opaque page: the premultiplied colours are the colours.
      const uint32_t argb = source[x];
      // Shifting the whole pixel value works in either byte order: 0xFF336699 gives 33, 66, 99.
      row[3 * static_cast<std::size_t>(x)] = static_cast<png_byte>(argb >> 16);
      row[3 * static_cast<std::size_t>(x) + 1] = static_cast<png_byte>(argb >> 8);
      row[3 * static_cast<std::size_t>(x) + 2] = static_cast<png_byte>(argb);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool SheetKindOf(const std::string& path, SheetKind* kind) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: "plans.v2/garden" has no extension. On false,
  // *kind is left unchanged.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  const std::string extension = Lower(path.substr(dot));
  if (extension == ".pdf") *kind = SheetKind::Pdf;
  else if (extension == ".svg") *kind = SheetKind::Svg;
  else if (extension == ".png") *kind = SheetKind::Png;
  else return false;
  return true;
}

std::string WriteSheet(const SheetContent& content, const SheetOptions& options, SheetKind kind,
                       const std::string& path) {
  // A sheet the gardener made read-only is kept, as every save keeps a
  // write-protected file (the replacing rename would not ask the file);
  // asked before the page is drawn.
  if (FileWriteProtected(path)) return WriteFailure(path, kErrDiskWriteProtected);
  // Must outlive the surface, which keeps its address for the stream callbacks.
  Sink sink;
  const PageSize page = PaperSize(options.paper);
  cairo_surface_t* surface = nullptr;
  // Pixels per point, 300 / 72 = 4.1667, so a 612 by 792 page becomes 2550 by 3300 pixels.
  const double dots = kPngDotsPerInch / 72;
  switch (kind) {
    case SheetKind::Pdf:
      surface = cairo_pdf_surface_create_for_stream(WriteToSink, &sink, page.width, page.height);
      cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE,
                                     ("Garden plan: " + Cp437ToUtf8(content.gardenName)).c_str());
      cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "The Plot Planner");
      break;
    case SheetKind::Svg:
      surface = cairo_svg_surface_create_for_stream(WriteToSink, &sink, page.width, page.height);
      cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PT);
      break;
    case SheetKind::Png:
      surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(page.width * dots)),
                                           static_cast<int>(std::lround(page.height * dots)));
      break;
  }
  cairo_t* cr = cairo_create(surface);
  // DrawSheet works in points, which the PDF and SVG surfaces already use; only the image needs
  // scaling.
  if (kind == SheetKind::Png) cairo_scale(cr, dots, dots);
  DrawSheet(cr, content, options);
  // Cairo errors stick to the context, so one check after drawing covers every call, including a
  // surface that could not be created.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  bool written = status == CAIRO_STATUS_SUCCESS;
  if (kind == SheetKind::Png) {
    written = written && EncodePng(surface, &sink);
  } else {
    // Finishing sends the remaining bytes to the sink, so it must precede both the status check
    // and ReplaceFile.
    cairo_surface_finish(surface);
    written = written && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  }
  cairo_surface_destroy(surface);
  if (!written) return "cannot draw the sheet: " + std::string(cairo_status_to_string(status));
  if (int err = ReplaceFile(path, sink.bytes)) return WriteFailure(path, err);
  return {};
}

}  // namespace plot
