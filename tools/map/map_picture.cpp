#include "tools/map/map_picture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>
#include <queue>
#include <sstream>

#include "platform/console.h"
#include "platform/font8x8.h"
#include "platform/host/headless.h"
#include "platform/picture.h"

namespace plot::map {
namespace {

// --- the region assignment ------------------------------------------------------
//
// The seven regions are bands of average frost dates, coldest first:
//   1 Mountain        last spring frost about May 25, first fall frost Sep 15
//   2 Northern Band   May 15 / Sep 25          (hardiness zone 4)
//   3 North Central   May 1  / Oct 10          (zone 5)
//   4 South Central   Apr 15 / Oct 25          (zone 6)
//   5 Southeast & Northwest Coast  Apr 1 / Nov 5 (zone 7; the mild, wet
//                     Pacific Northwest west of the Cascades has the same
//                     season length though warmer winters)
//   6 Southern Band   Mar 15 / Nov 15          (zone 8)
//   7 Gulf Coast & West Coast  Feb 15 / Dec 1 (zones 9-10)
// Each state takes the band of its main growing areas, checked against the
// average frost dates of its towns (Helena, Duluth, Lansing and Portland ME
// for the cold bands; Cedar Rapids, Hartford, Worcester, Denver and Willmar MN
// for band 3; Chicago, Indianapolis, Topeka, Lexington and Wilmington DE for
// band 4; Baltimore, Athens GA and Columbus MS for band 5; Savannah,
// Vicksburg, Monroe LA and Pine Bluff AR for band 6; Mobile, New Orleans,
// Tampa, Phoenix, Tucson, Sacramento and Eureka for band 7). Where a state
// spans two bands it is split by a line of latitude or longitude (or, for the
// Sierra Nevada, a slanted line) that follows the climate change roughly:
// - Gulf states: the coastal plain below 31 N (the Florida line) is Gulf
//   coast, 31-33 N the Southern band, above 33 N band 5; Texas runs the same
//   way from the coast (below 30.5 N) to the Panhandle (above 34.5 N, band 4),
//   which continues into the Oklahoma Panhandle.
// - The Pacific Northwest: west of the Cascades (about 121.5 W) is the mild
//   coast; the dry inland Northwest is band 3 in Washington and the Idaho
//   Panhandle and high desert (Mountain) in Oregon.
// - California is West coast except the Sierra Nevada and the Modoc
//   plateau east of a line from 122.5 W 42 N to 118 W 35.8 N; southern Nevada
//   (below 37 N, the Mojave) and Arizona below the Mogollon Rim (34.4 N) are
//   desert West coast climate; New Mexico below 34 N is band 5.
// - The Colorado plains east of the Front Range (105.1 W) are band 3.
// - Great Lakes and northern border: Minnesota above 45.5 N, Wisconsin above
//   44 N, Michigan above 42.5 N and New York's North Country above 43.3 N are
//   the Northern band.
// - Atlantic seaboard: the ocean keeps the coast milder than inland: Long
//   Island and New York City (below 41.2 N), coastal Connecticut (below
//   41.4 N), Rhode Island and Cape Cod are band 4; Virginia's Tidewater
//   (east of 77.3 W), Maryland east of 77.5 W, Delaware below 39.3 N and
//   Washington DC are band 5; the North Carolina mountains (west of 81.7 W)
//   are band 4, Pennsylvania's northern tier (above 41.3 N) band 3, and the
//   South Carolina low country (below 33.5 N) the Southern band.
// - Kansas: the high west (west of 98 W) is band 3, the east band 4; Arkansas
//   below 35 N is the Southern band.
enum Region : int {
  kMountain = 1,
  kNorthern = 2,
  kNorthCentral = 3,
  kSouthCentral = 4,
  kSoutheastNorthwest = 5,
  kSouthern = 6,
  kGulfWest = 7,
};

constexpr double kAny = 1000;

// A rule applies to the part of its state inside the box (degrees; west and
// east are longitudes, negative in the western hemisphere), and, when
// `slanted` is set, east of the line from (lineLon1, lineLat1) to
// (lineLon2, lineLat2). A state's rules are tried in order; its last rule has
// no bounds.
struct RegionRule {
  const char* state;
  int region;
  double south = -kAny, north = kAny, west = -kAny, east = kAny;
  bool slanted = false;
  double lineLon1 = 0, lineLat1 = 0, lineLon2 = 0, lineLat2 = 0;
};

const RegionRule kRules[] = {
    {.state = "Alabama", .region = kGulfWest, .north = 31.0},
    {.state = "Alabama", .region = kSouthern, .north = 33.0},
    {.state = "Alabama", .region = kSoutheastNorthwest},
    {.state = "Arizona", .region = kGulfWest, .north = 34.4},
    {.state = "Arizona", .region = kMountain},
    {.state = "Arkansas", .region = kSouthern, .north = 35.0},
    {.state = "Arkansas", .region = kSoutheastNorthwest},
    {.state = "California",
     .region = kMountain,
     .south = 35.8,
     .slanted = true,
     .lineLon1 = -122.5,
     .lineLat1 = 42.0,
     .lineLon2 = -118.0,
     .lineLat2 = 35.8},
    {.state = "California", .region = kGulfWest},
    {.state = "Colorado", .region = kNorthCentral, .west = -105.1},
    {.state = "Colorado", .region = kMountain},
    {.state = "Connecticut", .region = kSouthCentral, .north = 41.4},
    {.state = "Connecticut", .region = kNorthCentral},
    {.state = "Delaware", .region = kSoutheastNorthwest, .north = 39.3},
    {.state = "Delaware", .region = kSouthCentral},
    {.state = "District of Columbia", .region = kSoutheastNorthwest},
    {.state = "Florida", .region = kGulfWest},
    {.state = "Georgia", .region = kGulfWest, .north = 31.0},
    {.state = "Georgia", .region = kSouthern, .north = 33.0},
    {.state = "Georgia", .region = kSoutheastNorthwest},
    {.state = "Idaho", .region = kNorthCentral, .south = 46.3},
    {.state = "Idaho", .region = kMountain},
    {.state = "Illinois", .region = kSouthCentral},
    {.state = "Indiana", .region = kSouthCentral},
    {.state = "Iowa", .region = kNorthCentral},
    {.state = "Kansas", .region = kNorthCentral, .east = -98.0},
    {.state = "Kansas", .region = kSouthCentral},
    {.state = "Kentucky", .region = kSouthCentral},
    {.state = "Louisiana", .region = kGulfWest, .north = 31.0},
    {.state = "Louisiana", .region = kSouthern},
    {.state = "Maine", .region = kNorthern},
    {.state = "Maryland", .region = kSoutheastNorthwest, .west = -77.5},
    {.state = "Maryland", .region = kSouthCentral},
    {.state = "Massachusetts", .region = kSouthCentral, .north = 42.1, .west = -71.0},
    {.state = "Massachusetts", .region = kNorthCentral},
    {.state = "Michigan", .region = kNorthCentral, .north = 42.5},
    {.state = "Michigan", .region = kNorthern},
    {.state = "Minnesota", .region = kNorthCentral, .north = 45.5},
    {.state = "Minnesota", .region = kNorthern},
    {.state = "Mississippi", .region = kGulfWest, .north = 31.0},
    {.state = "Mississippi", .region = kSouthern, .north = 33.0},
    {.state = "Mississippi", .region = kSoutheastNorthwest},
    {.state = "Missouri", .region = kSouthCentral},
    {.state = "Montana", .region = kMountain},
    {.state = "Nebraska", .region = kNorthCentral},
    {.state = "Nevada", .region = kGulfWest, .north = 37.0},
    {.state = "Nevada", .region = kMountain},
    {.state = "New Hampshire", .region = kNorthern},
    {.state = "New Jersey", .region = kSouthCentral},
    {.state = "New Mexico", .region = kSoutheastNorthwest, .north = 34.0},
    {.state = "New Mexico", .region = kMountain},
    {.state = "New York", .region = kSouthCentral, .north = 41.2},
    {.state = "New York", .region = kNorthern, .south = 43.3},
    {.state = "New York", .region = kNorthCentral},
    {.state = "North Carolina", .region = kSouthCentral, .east = -81.7},
    {.state = "North Carolina", .region = kSoutheastNorthwest},
    {.state = "North Dakota", .region = kNorthern},
    {.state = "Ohio", .region = kSouthCentral},
    {.state = "Oklahoma", .region = kSouthCentral, .east = -100.0},
    {.state = "Oklahoma", .region = kSoutheastNorthwest},
    {.state = "Oregon", .region = kSoutheastNorthwest, .east = -121.5},
    {.state = "Oregon", .region = kMountain},
    {.state = "Pennsylvania", .region = kNorthCentral, .south = 41.3},
    {.state = "Pennsylvania", .region = kSouthCentral},
    {.state = "Rhode Island", .region = kSouthCentral},
    {.state = "South Carolina", .region = kSouthern, .north = 33.5},
    {.state = "South Carolina", .region = kSoutheastNorthwest},
    {.state = "South Dakota", .region = kNorthCentral},
    {.state = "Tennessee", .region = kSoutheastNorthwest},
    {.state = "Texas", .region = kGulfWest, .north = 30.5},
    {.state = "Texas", .region = kSouthern, .north = 33.0},
    {.state = "Texas", .region = kSoutheastNorthwest, .north = 34.5},
    {.state = "Texas", .region = kSouthCentral},
    {.state = "Utah", .region = kMountain},
    {.state = "Vermont", .region = kNorthern},
    {.state = "Virginia", .region = kSoutheastNorthwest, .west = -77.3},
    {.state = "Virginia", .region = kSouthCentral},
    {.state = "Washington", .region = kSoutheastNorthwest, .east = -121.5},
    {.state = "Washington", .region = kNorthCentral},
    {.state = "West Virginia", .region = kSouthCentral},
    {.state = "Wisconsin", .region = kNorthCentral, .north = 44.0},
    {.state = "Wisconsin", .region = kNorthern},
    {.state = "Wyoming", .region = kMountain},
};

bool RuleApplies(const RegionRule& rule, double lon, double lat) {
  if (lat < rule.south || lat >= rule.north || lon < rule.west || lon >= rule.east) return false;
  if (!rule.slanted) return true;
  // East of the line: the cross product of (line direction, point) is negative
  // when the line runs from north to south.
  const double dx = rule.lineLon2 - rule.lineLon1, dy = rule.lineLat2 - rule.lineLat1;
  const double px = lon - rule.lineLon1, py = lat - rule.lineLat1;
  return dx * py - dy * px > 0;
}

// --- projection ----------------------------------------------------------------------
//
// An equal-area conic with standard parallels 29.5 N and 45.5 N, centred on
// 96 W, the usual projection for maps of the contiguous states.
constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kParallel1 = 29.5 * kDegree, kParallel2 = 45.5 * kDegree;
constexpr double kOriginLat = 23.0 * kDegree, kCentralLon = -96.0 * kDegree;

struct Conic {
  double n, c, rho0;
  Conic() {
    n = (std::sin(kParallel1) + std::sin(kParallel2)) / 2;
    c = std::cos(kParallel1) * std::cos(kParallel1) + 2 * n * std::sin(kParallel1);
    rho0 = std::sqrt(c - 2 * n * std::sin(kOriginLat)) / n;
  }
  void Forward(double lon, double lat, double* x, double* y) const {
    const double rho = std::sqrt(c - 2 * n * std::sin(lat * kDegree)) / n;
    const double theta = n * (lon * kDegree - kCentralLon);
    *x = rho * std::sin(theta);
    *y = rho0 - rho * std::cos(theta);
  }
  void Inverse(double x, double y, double* lon, double* lat) const {
    const double rho = std::sqrt(x * x + (rho0 - y) * (rho0 - y));
    const double theta = std::atan2(x, rho0 - y);
    *lat = std::asin((c - rho * rho * n * n) / (2 * n)) / kDegree;
    *lon = (kCentralLon + theta / n) / kDegree;
  }
};

// Where the map goes on the screen: a margin of a pixel at the sides and the
// top, and the prompt row kept free at the bottom.
constexpr double kLeft = 1, kRight = 319, kTop = 1, kBottom = kPromptTopPixel - 1;
// The map is drawn for square pixels, as a terminal shows the screen; the
// projected height is scaled by this.
constexpr double kPixelAspect = 1.0;

struct Screen {
  Conic conic;
  double scale = 1, x0 = 0, y0 = 0;  // screen = (x0 + scale*x, y0 - scale*aspect*y)

  explicit Screen(const std::vector<StateOutline>& states) {
    double minX = std::numeric_limits<double>::max(), maxX = -minX, minY = minX, maxY = -minX;
    for (const auto& s : states)
      for (const auto& ring : s.rings)
        for (const auto& p : ring) {
          double x, y;
          conic.Forward(p[0], p[1], &x, &y);
          minX = std::min(minX, x), maxX = std::max(maxX, x);
          minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    scale = std::min((kRight - kLeft) / (maxX - minX), (kBottom - kTop) / ((maxY - minY) * kPixelAspect));
    x0 = (kLeft + kRight) / 2 - scale * (minX + maxX) / 2;
    y0 = kTop + scale * kPixelAspect * maxY;
  }
  void ToScreen(double lon, double lat, double* sx, double* sy) const {
    double x, y;
    conic.Forward(lon, lat, &x, &y);
    *sx = x0 + scale * x;
    *sy = y0 - scale * kPixelAspect * y;
  }
  void ToGround(double sx, double sy, double* lon, double* lat) const {
    conic.Inverse((sx - x0) / scale, (y0 - sy) / (scale * kPixelAspect), lon, lat);
  }
};

// --- labels ----------------------------------------------------------------------------

constexpr int kLabelMinArea = 150;  // smaller pieces of a region get no digit
constexpr int kLabelHalf = 5;       // the label is a 10x10 box around the digit
constexpr int kExtraLabelRoom = 6;  // room (pixels to the edge) for a piece's further digits
constexpr long kExtraLabelDistance = 100;

struct Label {
  int region, x, y;  // centre pixel
};

// One digit per sizeable connected piece of a region (and at least one per
// region), at the point of the piece farthest from its edge that lies nearest
// to the piece's centre of mass.
std::vector<Label> PlaceLabels(const RegionRaster& raster) {
  constexpr int W = kGraphicsWidth, H = kGraphicsHeight;
  auto regionAt = [&](int x, int y) { return x < 0 || y < 0 || x >= W || y >= H ? 0 : raster.region[y][x]; };

  // Chessboard distance to the nearest pixel of another region.
  std::vector<int> dist(W * H, 0);
  for (int pass = 0; pass < 2; ++pass) {
    const int step = pass == 0 ? 1 : -1;
    for (int y = pass == 0 ? 0 : H - 1; y >= 0 && y < H; y += step)
      for (int x = pass == 0 ? 0 : W - 1; x >= 0 && x < W; x += step) {
        const int r = raster.region[y][x];
        if (r == 0) continue;
        int best = pass == 0 ? std::numeric_limits<int>::max() : dist[y * W + x];
        const int neighbours[4][2] = {{-1, -step}, {0, -step}, {1, -step}, {-step, 0}};
        for (const auto& d : neighbours) {
          const int nx = x + d[0], ny = y + d[1];
          const int nd = regionAt(nx, ny) != r ? 0 : dist[ny * W + nx];
          best = std::min(best, nd + 1);
        }
        dist[y * W + x] = best;
      }
  }

  struct Piece {
    int region, area, maxDist;
    long sumX, sumY;
    std::vector<int> pixels;
  };
  std::vector<Piece> pieces;
  std::vector<int> pieceOf(W * H, -1);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int r = raster.region[y][x];
      if (r == 0 || pieceOf[y * W + x] >= 0) continue;
      Piece piece{r, 0, 0, 0, 0, {}};
      std::queue<int> todo;
      todo.push(y * W + x);
      pieceOf[y * W + x] = static_cast<int>(pieces.size());
      while (!todo.empty()) {
        const int p = todo.front();
        todo.pop();
        const int px = p % W, py = p / W;
        piece.pixels.push_back(p);
        ++piece.area;
        piece.sumX += px, piece.sumY += py;
        piece.maxDist = std::max(piece.maxDist, dist[p]);
        const int neighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : neighbours) {
          const int nx = px + d[0], ny = py + d[1];
          if (regionAt(nx, ny) != r || pieceOf[ny * W + nx] >= 0) continue;
          pieceOf[ny * W + nx] = static_cast<int>(pieces.size());
          todo.push(ny * W + nx);
        }
      }
      pieces.push_back(std::move(piece));
    }

  std::vector<Label> labels;
  for (int region = 1; region <= kRegionCount; ++region) {
    std::vector<const Piece*> own;
    for (const auto& piece : pieces)
      if (piece.region == region) own.push_back(&piece);
    if (own.empty()) continue;
    std::stable_sort(own.begin(), own.end(), [](const Piece* a, const Piece* b) { return a->area > b->area; });
    for (std::size_t i = 0; i < own.size(); ++i) {
      const Piece& piece = *own[i];
      if (i > 0 && (piece.area < kLabelMinArea || piece.maxDist <= kLabelHalf)) continue;
      const int wanted = std::min(piece.maxDist, 2 * kLabelHalf);
      const double cx = static_cast<double>(piece.sumX) / piece.area;
      const double cy = static_cast<double>(piece.sumY) / piece.area;
      int best = -1;
      double bestD2 = 0;
      for (int p : piece.pixels) {
        if (dist[p] < wanted) continue;
        const double dx = p % W - cx, dy = p / W - cy;
        const double d2 = dx * dx + dy * dy;
        if (best < 0 || d2 < bestD2) best = p, bestD2 = d2;
      }
      labels.push_back({region, best % W, best / W});
      // A long piece (the Gulf coast from Texas to Florida) gets another
      // digit wherever a roomy spot lies far from the digits it has.
      for (;;) {
        int far = -1;
        long farD2 = 0;
        for (int p : piece.pixels) {
          if (dist[p] < kExtraLabelRoom) continue;
          long nearest = std::numeric_limits<long>::max();
          for (const Label& l : labels) {
            if (l.region != region) continue;
            const long dx = p % W - l.x, dy = p / W - l.y;
            nearest = std::min(nearest, dx * dx + dy * dy);
          }
          if (nearest > farD2) far = p, farD2 = nearest;
        }
        if (far < 0 || farD2 < kExtraLabelDistance * kExtraLabelDistance) break;
        labels.push_back({region, far % W, far / W});
      }
    }
  }
  return labels;
}

// The digit sits exactly on a text cell, so that a terminal showing the
// picture as cell art can show it as a real character.
void DrawLabel(Console& console, const Label& label) {
  const int column = std::clamp(static_cast<int>(std::lround((label.x - 4) / 8.0)), 0, kGraphicsColumns - 1);
  const int row = std::clamp(static_cast<int>(std::lround((label.y - 4) / 8.0)), 0, kPromptTopPixel / 8 - 1);
  const int left = column * 8;
  const int top = row * 8;
  console.BoxFill(std::max(0, left - 1), std::max(0, top - 1), std::min(kGraphicsWidth - 1, left + 8),
                  std::min(kPromptTopPixel - 1, top + 8), 0);
  console.DrawCell(row + 1, column + 1, static_cast<uint8_t>('0' + label.region), 3);
}

}  // namespace

// --- reading the extract --------------------------------------------------------------

bool ReadOutlines(const std::string& path, std::vector<StateOutline>* states, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot open " + path;
    return false;
  }
  states->clear();
  std::string line;
  int lineNumber = 0;
  std::size_t pending = 0;  // corners still to read for the current ring
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    auto fail = [&](const std::string& why) {
      *error = path + ":" + std::to_string(lineNumber) + ": " + why;
      return false;
    };
    if (pending > 0) {
      long lon, lat;
      while (pending > 0 && words >> lon >> lat) {
        states->back().rings.back().push_back({static_cast<double>(lon) / 100.0, static_cast<double>(lat) / 100.0});
        --pending;
      }
      std::string rest;
      if (words >> rest) return fail("more corners than the ring count");
      continue;
    }
    std::string keyword;
    words >> keyword;
    if (keyword == "state") {
      StateOutline state;
      words >> state.code;
      std::getline(words >> std::ws, state.name);
      if (state.code.empty() || state.name.empty()) return fail("state without code or name");
      states->push_back(std::move(state));
    } else if (keyword == "ring") {
      if (states->empty()) return fail("ring before any state");
      if (!(words >> pending) || pending < 3) return fail("bad ring count");
      states->back().rings.emplace_back();
    } else {
      return fail("unknown line");
    }
  }
  if (pending > 0) {
    *error = path + ": last ring is short";
    return false;
  }
  if (states->empty()) {
    *error = path + ": no states";
    return false;
  }
  return true;
}

int RegionOf(const std::string& state, double longitude, double latitude) {
  for (const RegionRule& rule : kRules)
    if (state == rule.state && RuleApplies(rule, longitude, latitude)) return rule.region;
  return 0;
}

// Only three colours are left beside the background (1 cyan, 2 magenta,
// 3 white in WHERE's palette), so the seven regions use the three plain
// colours, the three half-tone mixtures of two of them and one hatching,
// ordered from cold (white) to warm (magenta). The background (blue) stays
// for water and the state borders, so no pattern uses it.
int PatternColour(int region, int x, int y) {
  const bool odd = ((x + y) & 1) != 0;
  switch (region) {
    case kMountain: return 3;                // white, the snowy high country
    case kNorthern: return odd ? 1 : 3;      // pale cyan
    case kNorthCentral: return 1;            // cyan
    case kSouthCentral: return odd ? 1 : 2;  // cyan and magenta mixed
    case kSoutheastNorthwest:                // white with magenta hatching
      return ((x + y) % 4 == 0 || (x + y) % 4 == 1) ? 2 : 3;
    case kSouthern: return 2;            // magenta
    case kGulfWest: return odd ? 2 : 3;  // pink
    default: return 0;
  }
}

RegionRaster RasteriseRegions(const std::vector<StateOutline>& states) {
  const Screen screen(states);
  RegionRaster raster;
  for (auto& row : raster.state) row.fill(-1);

  for (std::size_t s = 0; s < states.size(); ++s) {
    // Edges in screen coordinates, each with its upper end first so that an
    // edge shared by two states gives both exactly the same crossings.
    struct Edge {
      double x1, y1, x2, y2;
    };
    std::vector<Edge> edges;
    for (const auto& ring : states[s].rings) {
      std::vector<std::array<double, 2>> corners;
      for (const auto& p : ring) {
        double sx, sy;
        screen.ToScreen(p[0], p[1], &sx, &sy);
        corners.push_back({sx, sy});
      }
      for (std::size_t i = 0; i < corners.size(); ++i) {
        auto a = corners[i], b = corners[(i + 1) % corners.size()];
        if (a[1] == b[1]) continue;
        if (a[1] > b[1]) std::swap(a, b);
        edges.push_back({a[0], a[1], b[0], b[1]});
      }
    }
    std::vector<double> crossings;
    for (int y = 0; y < kPromptTopPixel; ++y) {
      const double cy = y + 0.5;
      crossings.clear();
      for (const Edge& e : edges)
        if (cy >= e.y1 && cy < e.y2) crossings.push_back(e.x1 + (cy - e.y1) * (e.x2 - e.x1) / (e.y2 - e.y1));
      std::sort(crossings.begin(), crossings.end());
      for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
        const int from = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5)));
        const int to = std::min(kGraphicsWidth - 1, static_cast<int>(std::ceil(crossings[i + 1] - 0.5)) - 1);
        for (int x = from; x <= to; ++x) {
          double lon, lat;
          screen.ToGround(x + 0.5, cy, &lon, &lat);
          raster.state[y][x] = static_cast<int16_t>(s);
          raster.region[y][x] = static_cast<uint8_t>(RegionOf(states[s].name, lon, lat));
        }
      }
    }
  }
  return raster;
}

void DrawMap(Console& console, const std::vector<StateOutline>& states) {
  const RegionRaster raster = RasteriseRegions(states);
  console.Clear();
  for (int y = 0; y < kGraphicsHeight; ++y)
    for (int x = 0; x < kGraphicsWidth; ++x) {
      const int r = raster.region[y][x];
      if (r == 0) continue;
      // A pixel whose right or lower neighbour lies in another state is on a
      // state border, drawn thin in the background colour.
      const int s = raster.state[y][x];
      const bool border = (x + 1 < kGraphicsWidth && raster.state[y][x + 1] >= 0 && raster.state[y][x + 1] != s) ||
                          (y + 1 < kGraphicsHeight && raster.state[y + 1][x] >= 0 && raster.state[y + 1][x] != s);
      console.Pset(x, y, border ? 0 : PatternColour(r, x, y));
    }
  for (const Label& label : PlaceLabels(raster)) DrawLabel(console, label);
}

std::string MakeMapPicture(const std::vector<StateOutline>& states, const std::string& pngPath) {
  HeadlessPc pc;
  Console& console = pc.pc().console;
  console.GraphicsMode(false);
  console.GraphicsColours(1, 1);
  DrawMap(console, states);
  if (!pngPath.empty()) pc.SavePng(pngPath);
  return FramePicture(pc.machine().colourMemory);
}

}  // namespace plot::map
