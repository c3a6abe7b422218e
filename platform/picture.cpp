/*
 * Turns picture files into display memory contents and back. LoadPicture reads the whole file and
 * has ParsePicture check its framing before the console is touched, so a refused file leaves the
 * display as it was. FramePicture writes the same framing from a full memory image.
 */
#include "platform/picture.h"

#include "platform/console.h"
#include "platform/disk.h"
#include "platform/error_codes.h"
#include "platform/machine.h"

namespace plot {

int ParsePicture(std::string_view file, std::size_t* imageOffset, std::size_t* imageLength) {
  if (file.size() < kPictureHeaderSize || static_cast<uint8_t>(file[0]) != kPictureMagic) return kErrBadFileName;
  // Low byte first: bytes 00h 40h give 4000h, or 16384.
  const std::size_t length =
      static_cast<uint8_t>(file[5]) | (static_cast<std::size_t>(static_cast<uint8_t>(file[6])) << 8);
  // The size check above keeps this subtraction from wrapping below zero.
  if (length == 0 || length > kColourMemorySize || file.size() - kPictureHeaderSize < length) return kErrBadFileName;
  *imageOffset = kPictureHeaderSize;
  *imageLength = length;
  return kOk;
}

int LoadPicture(Disk& disk, Console& console, std::string_view name) {
  std::string bytes;
  if (int err = disk.ReadAll(name, &bytes)) return err;
  std::size_t offset = 0;
  std::size_t length = 0;
  if (int err = ParsePicture(bytes, &offset, &length)) return err;
  console.LoadDisplayMemory(reinterpret_cast<const uint8_t*>(bytes.data() + offset), length);
  return kOk;
}

std::string FramePicture(const uint8_t* colourMemory) {
  std::string file;
  file += static_cast<char>(kPictureMagic);
  // The length word goes out as 00h 40h; with header and end byte the file is 16392 bytes.
  const uint16_t words[3] = {kColourSegment, 0, static_cast<uint16_t>(kColourMemorySize)};
  for (uint16_t w : words) {
    file += static_cast<char>(w & 0xFF);
    file += static_cast<char>(w >> 8);
  }
  file.append(reinterpret_cast<const char*>(colourMemory), kColourMemorySize);
  file += static_cast<char>(0x1A);
  return file;
}

}  // namespace plot
