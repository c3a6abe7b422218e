#include "platform/host/pixel_protocol.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/host/pc_palette.h"
#include "platform/machine.h"

namespace plot {
namespace {

constexpr int kKittyPictureId = 1;
constexpr std::size_t kKittyChunk = 4096;  // base64 bytes per escape, the protocol's limit

void AppendNumber(std::string& out, int value) { out += std::to_string(value); }

// Numeric keys of a kitty command, each after a comma: ",i=1,p=1".
std::string KittyKeys(std::initializer_list<std::pair<char, int>> keys) {
  std::string out;
  for (const auto& [key, value] : keys) {
    out.push_back(',');
    out.push_back(key);
    out.push_back('=');
    AppendNumber(out, value);
  }
  return out;
}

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

// A kitty command with its data in chunks of the protocol's size; the keys
// go with the first.
void AppendKittyCommand(std::string& out, const std::string& keys, const std::string& payload, bool throughTmux) {
  std::string data = Base64(payload);
  std::size_t pos = 0;
  bool first = true;
  do {
    std::size_t n = std::min(kKittyChunk, data.size() - pos);
    bool more = pos + n < data.size();
    std::string chunk = "\x1b_G";
    if (first) chunk += keys + ",";
    chunk += more ? "m=1;" : "m=0;";
    chunk.append(data, pos, n);
    chunk += "\x1b\\";
    out += throughTmux ? TmuxPassthrough(chunk) : chunk;
    pos += n;
    first = false;
  } while (pos < data.size());
}

void AppendKittyPicture(std::string& out, const std::string& png, int cols, int rows, bool throughTmux) {
  // Transmit and place; q=2 keeps the terminal from answering, C=1 keeps the
  // cursor, z=-1 puts the picture below the text of its cells.
  const std::string keys =
      "a=T,f=100,t=d,q=2,C=1,z=-1" + KittyKeys({{'i', kKittyPictureId}, {'p', 1}, {'c', cols}, {'r', rows}});
  AppendKittyCommand(out, keys, png, throughTmux);
}

void AppendKittyPatch(std::string& out, const std::vector<uint8_t>& colours, int left, int top, int width, int height,
                      bool throughTmux) {
  std::string rgb;
  rgb.reserve(static_cast<std::size_t>(width) * height * 3);
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      const auto c = PcColourRgb(colours[static_cast<std::size_t>(y) * kGraphicsWidth + x]);
      rgb.append(reinterpret_cast<const char*>(c.data()), 3);
    }
  }
  // A small window and hash: a patch is small, and a stream set up with the
  // defaults costs more time than compressing it.
  z_stream stream{};
  std::string packed;
  bool compressed = deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 12, 2, Z_DEFAULT_STRATEGY) == Z_OK;
  if (compressed) {
    packed.resize(deflateBound(&stream, static_cast<uLong>(rgb.size())));
    stream.next_in = reinterpret_cast<Bytef*>(rgb.data());
    stream.avail_in = static_cast<uInt>(rgb.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    compressed = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    packed.resize(stream.total_out);
    deflateEnd(&stream);
  }
  // Edit frame 1, the picture itself, in place: f=24 plain RGB, o=z zlib.
  std::string keys =
      "a=f" + KittyKeys({{'i', kKittyPictureId}, {'r', 1}, {'x', left}, {'y', top}, {'s', width}, {'v', height}});
  keys += compressed ? ",f=24,o=z,q=2" : ",f=24,q=2";
  AppendKittyCommand(out, keys, compressed ? packed : rgb, throughTmux);
}

void AppendKittyDelete(std::string& out, bool throughTmux) {
  std::string command = "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(kKittyPictureId) + "\x1b\\";
  out += throughTmux ? TmuxPassthrough(command) : command;
}

void AppendSixel(std::string& out, const std::vector<uint8_t>& colours, int areaWidth, int areaHeight, int left,
                 int top, int width, int height) {
  // Raster attributes: square pixels, the picture's size. Pixels left out
  // of a band stay as they are (P2 = 1).
  out += "\x1bP0;1;0q\"1;1;";
  AppendNumber(out, width);
  out.push_back(';');
  AppendNumber(out, height);
  // The target columns in spans that show one source column each (nearest
  // neighbour): the sixels of a span are all alike, so the bands are made
  // span by span, not pixel by pixel.
  std::vector<int> spanColumn, spanWidth;
  for (int x = 0; x < width; ++x) {
    const int column = (left + x) * kGraphicsWidth / areaWidth;
    if (spanColumn.empty() || spanColumn.back() != column) {
      spanColumn.push_back(column);
      spanWidth.push_back(0);
    }
    ++spanWidth.back();
  }
  const std::size_t spans = spanColumn.size();
  auto sourceLine = [&](int y) {
    return colours.data() + static_cast<std::size_t>((top + y) * kGraphicsHeight / areaHeight) * kGraphicsWidth;
  };
  // The bands first, then the colours they used ahead of them.
  std::string bands;
  bool used[16] = {};
  std::vector<uint8_t> masks(spans * 16);
  // A band whose six source lines are those of the band before is sent as
  // that one was; most bands of a picture are.
  const uint8_t* lastLines[6] = {};
  std::string lastBand;
  for (int band = 0; band < height; band += 6) {
    const uint8_t* lines[6] = {};
    bool same = !lastBand.empty() && band + 6 < height;
    for (int dy = 0; dy < 6 && band + dy < height; ++dy) {
      lines[dy] = sourceLine(band + dy);
      same = same && std::memcmp(lines[dy], lastLines[dy], kGraphicsWidth) == 0;
    }
    if (same) {
      bands += lastBand;
      continue;
    }
    const std::size_t bandStart = bands.size();
    bool inBand[16] = {};
    for (int dy = 0; dy < 6 && band + dy < height; ++dy) {
      const uint8_t* line = lines[dy];
      for (std::size_t s = 0; s < spans; ++s) {
        const int c = line[spanColumn[s]] & 15;
        masks[static_cast<std::size_t>(c) * spans + s] |= static_cast<uint8_t>(1 << dy);
        inBand[c] = true;
      }
    }
    bool firstColour = true;
    for (int c = 0; c < 16; ++c) {
      if (!inBand[c]) continue;
      used[c] = true;
      if (!firstColour) bands.push_back('$');  // back to the start of the band
      firstColour = false;
      bands.push_back('#');
      AppendNumber(bands, c);
      uint8_t* row = masks.data() + static_cast<std::size_t>(c) * spans;
      // Trailing empty sixels need not be sent.
      std::size_t end = spans;
      while (end > 0 && row[end - 1] == 0) --end;
      for (std::size_t s = 0; s < end;) {
        int run = spanWidth[s];
        std::size_t next = s + 1;
        for (; next < end && row[next] == row[s]; ++next) run += spanWidth[next];
        char sixel = static_cast<char>(63 + row[s]);
        if (run > 3) {
          bands.push_back('!');
          AppendNumber(bands, run);
          bands.push_back(sixel);
        } else {
          bands.append(static_cast<std::size_t>(run), sixel);
        }
        s = next;
      }
      std::fill(row, row + spans, 0);  // ready for the next band
    }
    if (band + 6 < height) bands.push_back('-');  // the next band
    std::copy(std::begin(lines), std::end(lines), std::begin(lastLines));
    lastBand = band + 6 < height ? bands.substr(bandStart) : std::string();
  }
  for (int c = 0; c < 16; ++c) {
    if (!used[c]) continue;
    auto rgb = PcColourRgb(c);
    char entry[32];
    std::snprintf(entry, sizeof entry, "#%d;2;%d;%d;%d", c, (rgb[0] * 100 + 127) / 255, (rgb[1] * 100 + 127) / 255,
                  (rgb[2] * 100 + 127) / 255);
    out += entry;
  }
  out += bands;
  out += "\x1b\\";
}

}  // namespace plot
