// plotplanner --sheet end to end: a garden whose layout is worked by hand,
// its sheet read back as pixels (pdftoppm) and text (pdftotext), the SVG
// parsed (xmllint) and its rectangles compared, the PNG's size and
// resolution; a 50-bed garden, a garden without a layout, and the refusals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fifty_bed_garden.h"
#include "tests/support/run_command.h"

namespace plot {
namespace {

namespace fs = std::filesystem;

const std::string kPlanner = PLOT_PLANNER_PROGRAM;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Lines of a garden file, each ended by CR LF.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderFiles(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir))
    files[entry.path().filename().string()] = ReadFile(entry.path());
  return files;
}

// A page rendered at 100 dots an inch without smoothing, so that every
// pixel has one of the colours drawn.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool Is(int x, int y, int r, int g, int b) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const uint8_t* p =
        &rgb[3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x))];
    return std::abs(p[0] - r) <= 4 && std::abs(p[1] - g) <= 4 && std::abs(p[2] - b) <= 4;
  }
};

Pixels Render(const fs::path& pdf, const fs::path& scratch) {
  const fs::path stem = scratch / "page";
  const std::string command =
      "pdftoppm -r 100 -aa no -aaVector no -singlefile '" + pdf.string() + "' '" + stem.string() + "'";
  Pixels page;
  if (std::system(command.c_str()) != 0) return page;
  const std::string ppm = ReadFile(stem.string() + ".ppm");
  std::istringstream head(ppm);
  std::string magic;
  int maxValue = 0;
  head >> magic >> page.width >> page.height >> maxValue;
  head.get();
  if (magic != "P6" || maxValue != 255) return {};
  const auto start = static_cast<std::size_t>(head.tellg());
  page.rgb.assign(ppm.begin() + static_cast<std::ptrdiff_t>(start), ppm.end());
  if (page.rgb.size() != 3u * static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height)) return {};
  return page;
}

std::string PdfText(const fs::path& pdf) {
  const fs::path text = pdf.string() + ".txt";
  const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'";
  return std::system(command.c_str()) == 0 ? ReadFile(text) : std::string();
}

// The colours of the sheet's outline, bed edges and rows, as drawn.
constexpr int kOutline[3] = {92, 61, 26};
constexpr int kBedEdge[3] = {51, 117, 41};
constexpr int kRowLine[3] = {128, 184, 102};

bool IsColour(const Pixels& p, int x, int y, const int (&c)[3]) { return p.Is(x, y, c[0], c[1], c[2]); }

// The garden's outline on the page: the centre lines of its four edges.
struct Outline {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool found = false;
};

Outline FindOutline(const Pixels& p) {
  int minX = p.width, minY = p.height, maxX = -1, maxY = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (IsColour(p, x, y, kOutline)) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  Outline o;
  if (maxX < 0) return o;
  // The stroke's own width, measured across its left edge at mid-height.
  int across = 0;
  while (IsColour(p, minX + across, (minY + maxY) / 2, kOutline)) ++across;
  const double half = across / 2.0;
  o = {.left = minX + half, .top = minY + half, .right = maxX + 1 - half, .bottom = maxY + 1 - half, .found = true};
  return o;
}

// The nearest pixel of one of the colours to `expected` along a line (x
// fixed and y running, or y fixed and x running), within 4 pixels; the
// middle of its run. NAN when there is none.
double NearestRun(const Pixels& p, double expected, int fixed, bool alongX,
                  const std::vector<const int (*)[3]>& colours) {
  auto hit = [&](int at) {
    for (const auto* c : colours)
      if (alongX ? IsColour(p, at, fixed, *c) : IsColour(p, fixed, at, *c)) return true;
    return false;
  };
  const int centre = static_cast<int>(std::lround(expected));
  for (int d = 0; d <= 4; ++d) {
    for (int at : {centre - d, centre + d}) {
      if (!hit(at)) continue;
      int first = at, last = at;
      while (hit(first - 1)) --first;
      while (hit(last + 1)) ++last;
      return (first + last + 1) / 2.0;
    }
  }
  return NAN;
}

struct HandBed {
  const char* line;  // the layout file's line
  double left, right, top, bottom;
  int rows;
  double plantSpacingInches;
  const char* tableCells[7];  // number, name, rows, first plant, row and plant spacing, amount
};

// A 24 by 12 foot garden laid out by hand: every first row and first plant
// worked out from the corners and the chart's spacings (inches x 0.0833).
// clang-format off
const HandBed kHandBeds[] = {
    // 2 rows at 18 in: 0.7497 and 2.2491 ft down; first plant at 12 in: 0.4998 across.
    {"\"BEANS, BUSH\", 0 , 15 , 0 , 3 , 2 ", 0, 15, 0, 3, 2, 12,
     {"1", "BEANS, BUSH", "2 × 15 ft", "0.5, 0.7", "18 in", "12 in", "1 LB"}},
    // 3 rows at 15 in (1.2495 ft): the first at 0.62475 down; plants from 15.4998.
    {"LETTUCE, 15 , 24 , 0 , 4 , 3 ", 15, 24, 0, 4, 3, 12,
     {"2", "LETTUCE", "3 × 9 ft", "15.5, 0.6", "15 in", "12 in", "0.2 OZ"}},
    // 2 rows at 24 in: the first at 4.9996 down; plants at 18 in from 0.7497.
    {"JALAPE\xa5O, 0 , 8 , 4 , 8 , 2 ", 0, 8, 4, 8, 2, 18,
     {"3", "JALAPEÑO", "2 × 8 ft", "0.7, 5.0", "24 in", "18 in", "4 PLANTS"}},
    // 3 rows at 6 in (0.4998 ft): 5.2499, 5.7497, 6.2495 down; plants at 3 in from 8.12495.
    {"CARROTS, 8 , 20 , 5 , 6.5 , 3 ", 8, 20, 5, 6.5, 3, 3,
     {"4", "CARROTS", "3 × 12 ft", "8.1, 5.2", "6 in", "3 in", "0.1 OZ"}},
};
// clang-format on

class SheetCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/plot-sheet-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    disk_ = root_ / "disk";
    fs::create_directories(disk_);
    env_ = {{"PLOT_DISK", disk_.string()},
            {"PLOT_DRIVE_A", ""},
            {"PLOT_PRESENTER", ""},
            {"PLOT_MACHINE_FD", ""},
            {"SOURCE_DATE_EPOCH", "1776000000"}};
  }
  void TearDown() override { fs::remove_all(root_); }

  // The hand-worked garden, named "Gärten" (its name in the diskette's code
  // page in GNAME.GT; its files named in UTF-8).
  void HandGarden() {
    WriteFile(disk_ / "GNAME.GT", "G\x84rten\r\n");
    WriteFile(disk_ / "Gärten.WHR", " 24 , 12 ,1, 1 , 3 , 4 \r\n");
    std::vector<std::string> layout;
    for (const HandBed& b : kHandBeds) layout.push_back(b.line);
    WriteFile(disk_ / "Gärten.HOW", Lines(layout));
    WriteFile(disk_ / "Gärten.WHT", Lines({"\"BEANS, BUSH\", 4 , 1 , 30 ,Y", "LETTUCE, 4 , .2 , 27 ,Y",
                                           "JALAPE\xa5O, 2 , 4 , 16 ,N", "CARROTS, 4 , .1 , 36 ,Y"}));
    WriteFile(disk_ / "VGDIMTAB.GT",
              Lines({"\"BEANS, BUSH\", 18 , 1 ,LB, 1 , 18 , 12 ", "LETTUCE, 10 , .5 ,OZ, .2 , 15 , 12 ",
                     "JALAPE\xa5O, 8 , 66 ,PLANTS, .5 , 24 , 18 ", "CARROTS, 10 , .2 ,OZ, .2 , 6 , 3 "}));
    WriteFile(disk_ / "Gärten.WHN", Lines({"\"BEANS, BUSH\",0510,0705", "LETTUCE,0820,0930", "JALAPE\xa5O,0525,0805",
                                           "CARROTS,0,0   ", "OKRA,0601,0810"}));
    WriteFile(disk_ / "VEGWHEN3.GT", Lines({"LETTUCE,0401,0501,0801,0901, 40 "}));
  }

  Ran Sheet(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {"--sheet"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunCommand(kPlanner, all, env_, root_);
  }

  fs::path root_, disk_;
  std::map<std::string, std::string> env_;
};

TEST_F(SheetCommand, TheHandWorkedGardenToScale) {
  HandGarden();
  const auto before = FolderFiles(disk_);
  const Ran ran = Sheet({});
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.err, "");
  const fs::path pdf = disk_ / "Gärten-plan.pdf";
  EXPECT_EQ(ran.out, pdf.string() + "\n");
  // The sheet is the only file made; the garden's own files are as they were.
  auto after = FolderFiles(disk_);
  ASSERT_EQ(after.erase("Gärten-plan.pdf"), 1u);
  EXPECT_EQ(after, before);

  const Pixels page = Render(pdf, root_);
  ASSERT_EQ(page.width, 850);  // letter at 100 dpi
  ASSERT_EQ(page.height, 1100);
  const Outline o = FindOutline(page);
  ASSERT_TRUE(o.found);
  // The garden's aspect is kept: pixels per foot alike across and down.
  const double perFoot = (o.right - o.left) / 24;
  EXPECT_NEAR((o.bottom - o.top) / 12, perFoot, 1.0 / 12);
  EXPECT_GT(perFoot, 25) << "the plan is as wide as the page allows";

  for (const HandBed& b : kHandBeds) {
    const double left = o.left + b.left * perFoot, right = o.left + b.right * perFoot;
    const double top = o.top + b.top * perFoot, bottom = o.top + b.bottom * perFoot;
    const std::vector<const int(*)[3]> edges = {&kBedEdge, &kOutline};
    // Sampled a little way along each edge, clear of the other beds' edges.
    const int quarterY = static_cast<int>(top + (bottom - top) * 0.3),
              quarterX = static_cast<int>(left + (right - left) * 0.3);
    // Each edge within a pixel of its scaled place.
    EXPECT_NEAR(NearestRun(page, left, quarterY, true, edges), left, 1.0) << b.line << ": left";
    EXPECT_NEAR(NearestRun(page, right, quarterY, true, edges), right, 1.0) << b.line << ": right";
    EXPECT_NEAR(NearestRun(page, top, quarterX, false, edges), top, 1.0) << b.line << ": top";
    EXPECT_NEAR(NearestRun(page, bottom, quarterX, false, edges), bottom, 1.0) << b.line << ": bottom";

    // The rows, counted down a line about a foot in from the bed's left edge,
    // midway between two plants.
    const double plantFeet = b.plantSpacingInches * 0.0833;
    const double midway = std::max(1.0, std::round(1 / plantFeet)) * plantFeet;
    const int x = static_cast<int>(std::lround(left + midway * perFoot));
    int rows = 0;
    for (int y = static_cast<int>(top) + 3; y < static_cast<int>(bottom) - 2; ++y)
      if (IsColour(page, x, y, kRowLine) && !IsColour(page, x, y - 1, kRowLine)) ++rows;
    EXPECT_EQ(rows, b.rows) << b.line;
  }

  // The table: each bed's number, name, rows, first plant and spacings, amount.
  const std::string text = PdfText(pdf);
  std::istringstream lines(text);
  std::string line;
  int found = 0;
  while (std::getline(lines, line) && line.find("Vegetable") == std::string::npos) {
  }
  while (std::getline(lines, line)) {
    for (const HandBed& b : kHandBeds) {
      std::size_t at = line.find_first_not_of(' ');
      if (at == std::string::npos ||
          line.compare(at, std::strlen(b.tableCells[0]) + 2, std::string(b.tableCells[0]) + "  ") != 0)
        continue;
      if (line.find(b.tableCells[1]) == std::string::npos) continue;
      ++found;
      for (const char* cell : b.tableCells) {
        const std::size_t next = line.find(cell, at);
        EXPECT_NE(next, std::string::npos) << "\"" << cell << "\" not in order in: " << line;
        if (next != std::string::npos) at = next + std::strlen(cell);
      }
    }
  }
  EXPECT_EQ(found, 4) << text;
  // The title, and the calendar's dates with the season of each planting.
  for (const char* words :
       {"Gärten", "24 × 12 ft", "Region 3, North Central Band", "family of 4", "printed 12 Apr 2026", "10 May", "5 Jul",
        "20 Aug", "30 Sep", "25 May", "5 Aug", "spring", "fall", "OKRA, plant 1 Jun, harvest 10 Aug (spring)"})
    EXPECT_NE(text.find(words), std::string::npos) << words << " is not on the sheet:\n" << text;
  EXPECT_NE(text.find("LETTUCE"), std::string::npos);
}

TEST_F(SheetCommand, TheSvgHoldsTheSameRectanglesAndThePngIs300Dpi) {
  HandGarden();
  const fs::path svg = root_ / "plan.svg", png = root_ / "plan.png";
  Ran ran = Sheet({"Gärten", "--output", svg.string()});
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, svg.string() + "\n");
  EXPECT_EQ(std::system(("xmllint --noout '" + svg.string() + "'").c_str()), 0) << "the SVG does not parse";

  // Rectangles stroked in the outline's and the beds' colours, in points.
  const std::string text = ReadFile(svg);
  const std::regex rect(
      R"(stroke:rgb\((36%,24%,10%|20%,46%,16%)\)[^"]*" d="M ([-0-9.]+) ([-0-9.]+) L ([-0-9.]+) \3 L \4 ([-0-9.]+) L \2 \5 Z)");
  std::vector<std::vector<double>> outlines, beds;
  for (auto m = std::sregex_iterator(text.begin(), text.end(), rect); m != std::sregex_iterator(); ++m) {
    const std::vector<double> r = {std::stod((*m)[2]), std::stod((*m)[3]), std::stod((*m)[4]), std::stod((*m)[5])};
    ((*m)[1] == "36%,24%,10%" ? outlines : beds).push_back(r);
  }
  ASSERT_EQ(outlines.size(), 1u);
  const std::vector<double>& garden = outlines[0];
  const double perFoot = (garden[2] - garden[0]) / 24;
  EXPECT_NEAR((garden[3] - garden[1]) / 12, perFoot, 1e-3);
  ASSERT_EQ(beds.size(), std::size(kHandBeds));
  for (std::size_t i = 0; i < beds.size(); ++i) {
    const HandBed& b = kHandBeds[i];
    const double expected[] = {garden[0] + b.left * perFoot, garden[1] + b.top * perFoot, garden[0] + b.right * perFoot,
                               garden[1] + b.bottom * perFoot};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(beds[i][static_cast<std::size_t>(k)], expected[k], 0.01) << b.line;
  }
  // The same rectangle as the PDF's, at 100 dpi within a pixel.
  ASSERT_EQ(Sheet({"Gärten", "--output", (root_ / "plan.pdf").string()}).status, 0);
  const Outline o = FindOutline(Render(root_ / "plan.pdf", root_));
  EXPECT_NEAR(o.left, garden[0] * 100 / 72, 1.0);
  EXPECT_NEAR(o.bottom, garden[3] * 100 / 72, 1.0);

  ran = Sheet({"Gärten", "--output", png.string(), "--paper", "a4"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::string bytes = ReadFile(png);
  ASSERT_GT(bytes.size(), 33u);
  ASSERT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
  auto be32 = [&](std::size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8 | static_cast<uint8_t>(bytes[at + 3]);
  };
  // A4 at 300 dots an inch, and the resolution said in the file.
  EXPECT_EQ(be32(16), 2480u);
  EXPECT_EQ(be32(20), 3508u);
  const std::size_t phys = bytes.find("pHYs");
  ASSERT_NE(phys, std::string::npos);
  EXPECT_EQ(be32(phys + 4), 11811u);  // dots a metre
  EXPECT_EQ(be32(phys + 8), 11811u);
  EXPECT_EQ(bytes[phys + 12], 1) << "the unit is the metre";
}

TEST_F(SheetCommand, TheTableGivesTheChartsInchesAsTheChartHoldsThem) {
  WriteFile(disk_ / "GNAME.GT", "PATCH\r\n");
  WriteFile(disk_ / "PATCH.WHR", " 20 , 10 ,1, 1 , 3 , 4 \r\n");
  WriteFile(disk_ / "PATCH.HOW", Lines({"CARROTS, 0 , 10 , 0 , 2.5 , 2 ", "ONION, 10 , 20 , 0 , 2.5 , 2 "}));
  WriteFile(disk_ / "VGDIMTAB.GT",
            Lines({"CARROTS, 10 , .5 ,OZ, .25 , 15 , 2 ", "ONION, 10 , .3 ,OZ, .75 , 12.5 , 2.5 "}));
  ASSERT_EQ(Sheet({}).status, 0);
  const std::string text = PdfText(disk_ / "PATCH-plan.pdf");
  // Row spacing, plant spacing and depth, in this order on the bed's line.
  const std::regex carrots(R"(CARROTS +2 × 10 ft +0\.1, 0\.6 +15 in +2 in +0\.25 in)");
  const std::regex onion(R"(ONION +2 × 10 ft +10\.1, 0\.5 +12\.5 in +2\.5 in +0\.75 in)");
  EXPECT_TRUE(std::regex_search(text, carrots)) << text;
  EXPECT_TRUE(std::regex_search(text, onion)) << text;
}

// The words of a page with their boxes, in points (pdftotext -bbox); words
// past the page's edges are not among them.
struct Word {
  double left, top, right, bottom;
  std::string text;
};

std::vector<Word> PdfWords(const fs::path& pdf) {
  const fs::path html = pdf.string() + ".html";
  std::vector<Word> words;
  if (std::system(("pdftotext -bbox '" + pdf.string() + "' '" + html.string() + "'").c_str()) != 0) return words;
  const std::string text = ReadFile(html);
  const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (auto m = std::sregex_iterator(text.begin(), text.end(), word); m != std::sregex_iterator(); ++m)
    words.push_back({std::stod((*m)[1]), std::stod((*m)[2]), std::stod((*m)[3]), std::stod((*m)[4]), (*m)[5]});
  return words;
}

TEST_F(SheetCommand, BedsOverTheEdgeAndOverEachOtherKeepTheirWordsOnThePlanApart) {
  WriteFile(disk_ / "GNAME.GT", "ODD\r\n");
  WriteFile(disk_ / "ODD.WHR", " 30 , 20 ,1, 1 , 3 , 4 \r\n");
  WriteFile(disk_ / "ODD.HOW", Lines({
                                   "BEANS, 0 , 10 , 0 , 4 , 2 ",
                                   "BEETS, 0 , 10 , 0 , 4 , 2 ",        // laid over the beans
                                   "CARROTS, 5 , 15 , 2 , 6 , 2 ",      // its mark on their middle
                                   "TOMATOES, 10 , 20 , 17 , 27 , 2 ",  // its middle where the table is
                                   "CORN, 25 , 45 , 5 , 9 , 2 ",        // its middle past the page's edge
                                   "PEAS, 40 , 50 , 2 , 6 , 2 ",        // wholly outside
                               }));
  ASSERT_EQ(Sheet({}).status, 0);
  const fs::path pdf = disk_ / "ODD-plan.pdf";
  const Outline o = FindOutline(Render(pdf, root_));
  ASSERT_TRUE(o.found);
  const double left = o.left * 0.72, top = o.top * 0.72, right = o.right * 0.72, bottom = o.bottom * 0.72;
  const std::vector<Word> words = PdfWords(pdf);
  ASSERT_FALSE(words.empty());

  // No words on the page over other words (two warning marks on one
  // corner are one mark).
  for (std::size_t i = 0; i < words.size(); ++i)
    for (std::size_t j = i + 1; j < words.size(); ++j) {
      const Word &a = words[i], &b = words[j];
      if (a.text == "!" && b.text == "!") continue;
      EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
          << "\"" << a.text << "\" and \"" << b.text << "\" overlap";
    }
  // Each bed with ground in the garden is named inside the garden; the one
  // wholly outside only in the table and the warnings below the plan.
  for (const char* name : {"BEANS", "BEETS", "CARROTS", "TOMATOES", "CORN"}) {
    const bool inPlan = std::any_of(words.begin(), words.end(), [&](const Word& w) {
      return w.text == name && w.left >= left && w.right <= right && w.top >= top && w.bottom <= bottom;
    });
    EXPECT_TRUE(inPlan) << name << " is not named in the plan";
  }
  for (const Word& w : words) {
    if (w.text == "PEAS") {
      EXPECT_GT(w.top, bottom) << "PEAS is named beside the plan";
    }
  }
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("Bed 6 PEAS reaches past the garden's edge."), std::string::npos) << text;
  EXPECT_EQ(text.find("Numbered in the plan"), std::string::npos) << text;
}

TEST_F(SheetCommand, FiftyBedsOnOnePage) {
  WriteFile(disk_ / "GNAME.GT", "BIG\r\n");
  WriteFile(disk_ / "BIG.WHR", " 100 , 60 ,1, 2 , 5 , 6 \r\n");
  const FiftyBedGarden g = MakeFiftyBedGarden();
  WriteFile(disk_ / "BIG.HOW", Lines(g.layout));
  WriteFile(disk_ / "BIG.WHT", Lines(g.chosen));
  WriteFile(disk_ / "VGDIMTAB.GT", Lines(g.chart));
  const Ran ran = Sheet({});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::string text = PdfText(disk_ / "BIG-plan.pdf");
  for (int i = 1; i <= 50; ++i) EXPECT_NE(text.find("VEG" + std::to_string(i) + " "), std::string::npos) << i;
  EXPECT_EQ(text.find("overlap"), std::string::npos);
  const Pixels page = Render(disk_ / "BIG-plan.pdf", root_);
  const Outline o = FindOutline(page);
  ASSERT_TRUE(o.found);
  EXPECT_NEAR((o.bottom - o.top) / 60, (o.right - o.left) / 100, 1.0 / 60);
}

TEST_F(SheetCommand, WithoutALayoutTheChosenVegetables) {
  WriteFile(disk_ / "GNAME.GT", "NEW\r\n");
  WriteFile(disk_ / "NEW.WHR", " 30 , 20 ,2, 3 , 3 , 2 \r\n");
  WriteFile(disk_ / "NEW.WHT", Lines({"\"BEANS, BUSH\", 4 , 1 , 30 ,Y", "PEAS, 2 , .5 , 20 ,N"}));
  const Ran ran = Sheet({"NEW"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::string text = PdfText(disk_ / "NEW-plan.pdf");
  for (const char* words : {"No layout yet for this garden", "BEANS, BUSH", "PEAS", "30", "20", "0.5"})
    EXPECT_NE(text.find(words), std::string::npos) << words << ":\n" << text;
}

TEST_F(SheetCommand, WhatCannotBeDoneIsOneLineStatusTwoAndNoFile) {
  HandGarden();
  WriteFile(root_ / "plain", "a file, not a folder");
  fs::create_directories(root_ / "taken.pdf");
  // A sheet the gardener made read-only is kept, as the planner keeps its
  // write-protected files.
  WriteFile(root_ / "kept.pdf", "the sheet pinned on the shed");
  fs::permissions(root_ / "kept.pdf", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const struct {
    std::vector<std::string> arguments;
    std::string line;
  } cases[] = {
      {{"NOPE"}, "there is no garden \"NOPE\" in " + disk_.string() + " (no NOPE.WHR)"},
      {{"../x"}, "the garden name \"../x\" cannot name a garden's files"},
      {{"--output", (root_ / "missing" / "p.pdf").string()},
       "cannot write " + (root_ / "missing" / "p.pdf").string() + ": there is no such folder"},
      {{"--output", (root_ / "plain" / "p.pdf").string()},
       "cannot write " + (root_ / "plain" / "p.pdf").string() + ": it is a folder, or a part of the path is no folder"},
      {{"--output", (root_ / "taken.pdf").string()},
       "cannot write " + (root_ / "taken.pdf").string() + ": it is a folder, or a part of the path is no folder"},
      {{"--output", (root_ / "kept.pdf").string()},
       "cannot write " + (root_ / "kept.pdf").string() + ": no permission to write there"},
      {{"--output", (root_ / "p.doc").string()},
       "the sheet's file must end in .pdf, .svg or .png: " + (root_ / "p.doc").string()},
      {{"--paper", "legal"}, "--paper is \"legal\": use letter or a4"},
      {{"--output"},
       "--output needs a value: plotplanner --sheet [GARDEN] [--output FILE.pdf|.svg|.png] [--paper letter|a4]"},
      {{"A", "B"},
       "unknown argument \"B\": plotplanner --sheet [GARDEN] [--output FILE.pdf|.svg|.png] [--paper letter|a4]"},
  };
  for (const auto& c : cases) {
    const Ran ran = Sheet(c.arguments);
    EXPECT_EQ(ran.status, 2) << c.line;
    EXPECT_EQ(ran.err, "plotplanner: " + c.line + "\n");
    EXPECT_EQ(ran.out, "");
  }
  // Nothing was left behind, half written or whole.
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(root_))
    if (entry.is_regular_file()) left.push_back(fs::relative(entry.path(), root_).string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left,
            (std::vector<std::string>{"disk/GNAME.GT", "disk/Gärten.HOW", "disk/Gärten.WHN", "disk/Gärten.WHR",
                                      "disk/Gärten.WHT", "disk/VEGWHEN3.GT", "disk/VGDIMTAB.GT", "kept.pdf", "plain"}));
  EXPECT_EQ(ReadFile(root_ / "kept.pdf"), "the sheet pinned on the shed");

  // No current garden, and a diskette folder that is not there.
  fs::remove(disk_ / "GNAME.GT");
  Ran ran = Sheet({});
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.err,
            "plotplanner: there is no current garden in " + disk_.string() +
                ": name one, plotplanner --sheet [GARDEN] [--output FILE.pdf|.svg|.png] [--paper letter|a4]\n");
  env_["PLOT_DISK"] = (root_ / "nowhere").string();
  ran = Sheet({"X"});
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.err,
            "plotplanner: the working diskette " + (root_ / "nowhere").string() + " is no folder (PLOT_DISK)\n");
  EXPECT_FALSE(fs::exists(root_ / "nowhere")) << "the sheet made a folder";
}

}  // namespace
}  // namespace plot
