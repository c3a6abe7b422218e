#include "platform/host/pixel_protocol.h"

#include <algorithm>
#include <cstdio>

#include "platform/host/png.h"
#include "platform/machine.h"

namespace plot {
namespace {

constexpr int kKittyPictureId = 1;
constexpr std::size_t kKittyChunk = 4096;  // base64 bytes per escape, the protocol's limit

void AppendNumber(std::string& out, int value) { out += std::to_string(value); }

}  // namespace

std::string Base64(const std::string& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = (static_cast<uint8_t>(bytes[i]) << 16) | (static_cast<uint8_t>(bytes[i + 1]) << 8) |
                 static_cast<uint8_t>(bytes[i + 2]);
    out.push_back(kDigits[(v >> 18) & 63]);
    out.push_back(kDigits[(v >> 12) & 63]);
    out.push_back(kDigits[(v >> 6) & 63]);
    out.push_back(kDigits[v & 63]);
  }
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    out.push_back(kDigits[(v >> 18) & 63]);
    out.push_back(kDigits[(v >> 12) & 63]);
    out.push_back(rest == 2 ? kDigits[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::string TmuxPassthrough(const std::string& bytes) {
  std::string out = "\x1bPtmux;";
  for (char c : bytes) {
    if (c == '\x1b') out.push_back('\x1b');
    out.push_back(c);
  }
  out += "\x1b\\";
  return out;
}

std::string KittyQuery(bool throughTmux) {
  std::string query = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
  return throughTmux ? TmuxPassthrough(query) : query;
}

void AppendKittyPicture(std::string& out, const std::string& png, int cols, int rows, bool throughTmux) {
  std::string data = Base64(png);
  std::size_t pos = 0;
  bool first = true;
  do {
    std::size_t n = std::min(kKittyChunk, data.size() - pos);
    bool more = pos + n < data.size();
    std::string chunk = "\x1b_G";
    if (first) {
      // Transmit and place; q=2 keeps the terminal from answering, C=1 keeps
      // the cursor, z=-1 puts the picture below the text of its cells.
      chunk += "a=T,f=100,t=d,q=2,C=1,z=-1,i=";
      AppendNumber(chunk, kKittyPictureId);
      chunk += ",p=1,c=";
      AppendNumber(chunk, cols);
      chunk += ",r=";
      AppendNumber(chunk, rows);
      chunk += ",";
    }
    chunk += more ? "m=1;" : "m=0;";
    chunk.append(data, pos, n);
    chunk += "\x1b\\";
    out += throughTmux ? TmuxPassthrough(chunk) : chunk;
    pos += n;
    first = false;
  } while (pos < data.size());
}

void AppendKittyDelete(std::string& out, bool throughTmux) {
  std::string command = "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(kKittyPictureId) + "\x1b\\";
  out += throughTmux ? TmuxPassthrough(command) : command;
}

void AppendSixel(std::string& out, const std::vector<uint8_t>& colours, int width, int height) {
  // Raster attributes: square pixels, the picture's size.
  out += "\x1bP0;1;0q\"1;1;";
  AppendNumber(out, width);
  out.push_back(';');
  AppendNumber(out, height);
  bool used[16] = {};
  for (uint8_t c : colours) used[c & 15] = true;
  for (int c = 0; c < 16; ++c) {
    if (!used[c]) continue;
    auto rgb = PcColourRgb(c);
    char entry[32];
    std::snprintf(entry, sizeof entry, "#%d;2;%d;%d;%d", c, (rgb[0] * 100 + 127) / 255, (rgb[1] * 100 + 127) / 255,
                  (rgb[2] * 100 + 127) / 255);
    out += entry;
  }
  // Source column and row of each target pixel (nearest neighbour).
  std::vector<int> sourceX(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) sourceX[x] = x * kGraphicsWidth / width;
  std::vector<uint8_t> masks(static_cast<std::size_t>(width) * 16);
  for (int band = 0; band < height; band += 6) {
    std::fill(masks.begin(), masks.end(), 0);
    bool inBand[16] = {};
    for (int dy = 0; dy < 6 && band + dy < height; ++dy) {
      const uint8_t* line = colours.data() + static_cast<std::size_t>((band + dy) * kGraphicsHeight / height) * kGraphicsWidth;
      for (int x = 0; x < width; ++x) {
        int c = line[sourceX[x]] & 15;
        masks[static_cast<std::size_t>(c) * width + x] |= static_cast<uint8_t>(1 << dy);
        inBand[c] = true;
      }
    }
    bool firstColour = true;
    for (int c = 0; c < 16; ++c) {
      if (!inBand[c]) continue;
      if (!firstColour) out.push_back('$');  // back to the start of the band
      firstColour = false;
      out.push_back('#');
      AppendNumber(out, c);
      const uint8_t* row = masks.data() + static_cast<std::size_t>(c) * width;
      // Trailing empty sixels need not be sent.
      int end = width;
      while (end > 0 && row[end - 1] == 0) --end;
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && row[x + run] == row[x]) ++run;
        char sixel = static_cast<char>(63 + row[x]);
        if (run > 3) {
          out.push_back('!');
          AppendNumber(out, run);
          out.push_back(sixel);
        } else {
          out.append(static_cast<std::size_t>(run), sixel);
        }
        x += run;
      }
    }
    out.push_back('-');
  }
  out += "\x1b\\";
}

}  // namespace plot
