#include "platform/host/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/host/pc_palette.h"

namespace plot {
namespace {

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// libpng reports an error by a long jump back into the encoder.
[[noreturn]] void JumpBack(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Files: libpng's simple writer with its defaults, as the pictures saved so
// far were made.
std::string SmallPng(int width, int height, const std::vector<uint8_t>& colours) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  // Sixteen entries: libpng writes four bits a pixel.
  image.colormap_entries = 16;
  std::vector<uint8_t> indices(colours.begin(), colours.begin() + static_cast<std::ptrdiff_t>(width) * height);
  for (uint8_t& index : indices) index &= 15;
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::string png(size, '\0');
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, indices.data(), width, kPcRgb.data())) return {};
  png.resize(size);
  return png;
}

// The memory of the fast writer (libpng's and zlib's), kept from one
// picture to the next: zlib's state for a picture is some 300 KiB, which
// malloc would map afresh for each picture and the first writes fault in,
// page by page.
struct WriterMemory {
  std::vector<unsigned char> bytes = std::vector<unsigned char>(1 << 20);
  std::size_t used = 0;  // by the picture being made
};
thread_local WriterMemory t_writerMemory;

png_voidp TakeWriterMemory(png_structp, png_alloc_size_t size) {
  WriterMemory& memory = t_writerMemory;
  size = (size + 15) & ~png_alloc_size_t{15};
  if (size > memory.bytes.size() - memory.used) return std::malloc(size);
  void* block = memory.bytes.data() + memory.used;
  memory.used += size;
  return block;
}

// Blocks of the kept memory go back all at once, with the next picture.
void GiveWriterMemory(png_structp, png_voidp block) {
  const auto* byte = static_cast<const unsigned char*>(block);
  const WriterMemory& memory = t_writerMemory;
  if (byte >= memory.bytes.data() && byte < memory.bytes.data() + memory.bytes.size()) return;
  std::free(block);
}

// Pictures sent to the terminal as they are made: compression level 1 and
// no filters, the least work for a few hundred bytes more.
std::string FastPng(int width, int height, const std::vector<uint8_t>& colours) {
  // Two pixels a byte, the left one in the high bits; each byte written
  // once, from its pair of pixels.
  const std::size_t rowBytes = (static_cast<std::size_t>(width) + 1) / 2;
  std::vector<uint8_t> packed(rowBytes * static_cast<std::size_t>(height));
  const std::size_t pairs = static_cast<std::size_t>(width) / 2;
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = colours.data() + static_cast<std::size_t>(y) * width;
    uint8_t* out = packed.data() + static_cast<std::size_t>(y) * rowBytes;
    for (std::size_t i = 0; i < pairs; ++i)
      out[i] = static_cast<uint8_t>((in[2 * i] & 15) << 4 | (in[2 * i + 1] & 15));
    if (width % 2 == 1) out[pairs] = static_cast<uint8_t>((in[width - 1] & 15) << 4);
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[static_cast<std::size_t>(y)] = packed.data() + static_cast<std::size_t>(y) * rowBytes;

  std::string result;
  t_writerMemory.used = 0;
  png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, JumpBack, nullptr, nullptr,
                                              TakeWriterMemory, GiveWriterMemory);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return {};
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &result, AppendToString, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int c = 0; c < 16; ++c) palette[c] = {kPcRgb[c][0], kPcRgb[c][1], kPcRgb[c][2]};
  png_set_PLTE(png, info, palette, 16);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return result;
}

}  // namespace

std::string EncodePcColourPng(int width, int height, const std::vector<uint8_t>& colours, PngEffort effort) {
  if (width <= 0 || height <= 0 || colours.size() < static_cast<std::size_t>(width) * height) return {};
  return effort == PngEffort::Fast ? FastPng(width, height, colours) : SmallPng(width, height, colours);
}

bool WriteGraphicsPng(const MachineState& machine, const std::string& path) {
  std::string png = EncodePcColourPng(kGraphicsWidth, kGraphicsHeight, GraphicsPcColours(machine));
  if (png.empty()) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // fclose comes first so that it runs even after a short write; it can also report buffered data
  // that failed to reach the file.
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace plot
