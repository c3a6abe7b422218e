#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Display-memory picture files ("A:LOGO.BAS", "MAP.BAS").
//
// Framing: a memory-image file of the colour display memory. Byte 0 is
// 0FDh, then the segment, the offset and the length of the image as 16-bit
// little-endian words, then the image bytes. The stored segment and offset
// are ignored (the bytes always go to offset 0 of the colour display memory);
// the length must be 1 to 16384, and the file must hold at least that many
// bytes after the header. Anything after the image (such as an end-of-file
// byte 1Ah) is ignored.
namespace plot {

class Console;
class Disk;

inline constexpr uint8_t kPictureMagic = 0xFD;
inline constexpr std::size_t kPictureHeaderSize = 7;

// Checks the framing; on success *imageOffset and *imageLength locate the
// image bytes in the file. Returns kErrBadFileName for a file that is not a
// picture (short, wrong first byte, bad length) -- the old loader's answer.
int ParsePicture(std::string_view file, std::size_t* imageOffset, std::size_t* imageLength);

// Loads the picture file into the colour display memory from offset 0.
int LoadPicture(Disk& disk, Console& console, std::string_view name);

// Frames the whole colour display memory (16384 bytes) as a picture file.
std::string FramePicture(const uint8_t* colourMemory);

}  // namespace plot
