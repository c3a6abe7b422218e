#include "sheet/sheet_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "platform/basic_text.h"
#include "sheet/bed_planting.h"
#include "sheet/calendar_dates.h"

namespace plot {
namespace {

// --- the look ----------------------------------------------------------------------

constexpr const char* kFontFamily = "DejaVu Sans";
constexpr double kMargin = 48;         // two thirds of an inch all round
constexpr double kLeftGutter = 26;     // the labels of the scale down the left side
constexpr double kTopGutter = 18;      // the labels of the scale along the top
constexpr double kGap = 14;            // between the blocks of the page
constexpr double kLargestTable = 8.5;  // font sizes of the table, points
constexpr double kSmallestTable = 5.5;
// The table's type is made smaller only while that gives the plan a scale
// of more than this share of the largest it can have.
constexpr double kPlanShare = 0.8;
// Beds named in the notes when their names do not fit in the plan: more
// than this many are left to the table.
constexpr std::size_t kMostLegendEntries = 6;
constexpr double kLeastMarkGap = 3;   // plant marks closer than this on paper are left out
constexpr double kLeastRowGap = 0.8;  // rows closer than this become a shade

struct Rgb {
  double r, g, b;
};
constexpr Rgb kInk = {0.10, 0.10, 0.10};
constexpr Rgb kGrey = {0.42, 0.42, 0.42};
constexpr Rgb kRule = {0.75, 0.75, 0.75};
constexpr Rgb kBand = {0.93, 0.95, 0.91};
constexpr Rgb kSoil = {0.985, 0.972, 0.945};
// The garden's outline and the beds' own colours: tests find them by these.
constexpr Rgb kOutline = {0.36, 0.24, 0.10};
constexpr Rgb kBedFill = {0.87, 0.94, 0.82};
constexpr Rgb kBedEdge = {0.20, 0.46, 0.16};
constexpr Rgb kRowLine = {0.50, 0.72, 0.40};
constexpr Rgb kPlantMark = {0.12, 0.34, 0.09};
constexpr Rgb kWarning = {0.80, 0.16, 0.10};
constexpr Rgb kScale = {0.30, 0.27, 0.22};

const char* const kRegionNames[7] = {"Mountain",
                                     "Northern Band",
                                     "North Central Band",
                                     "South Central Band",
                                     "Southeast & Northwest Coast",
                                     "Southern Band",
                                     "Gulf Coast & West Coast"};

// --- numbers as the sheet writes them ----------------------------------------------------

// A number with at most `decimals` decimals, trailing zeros dropped: 15,
// 12.6, 0.4. Values past a million keep the number text form.
std::string Decimal(double value, int decimals) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e6) return NumberString(static_cast<float>(value));
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

std::string Feet(double feet) { return Decimal(feet, 1); }

// A position to a tenth of a foot, the tenth always written so that the
// positions of a column read alike: 1.0, 12.6.
std::string Tenths(double feet) {
  std::string text = Decimal(feet, 1);
  if (std::isfinite(feet) && std::fabs(feet) < 1e6 && text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::string SeasonName(PlantingSeason season) {
  switch (season) {
    case PlantingSeason::Spring: return "spring";
    case PlantingSeason::Fall: return "fall";
    case PlantingSeason::Unknown: break;
  }
  return {};
}

// --- drawing helpers ------------------------------------------------------------------------

class Ink {
 public:
  explicit Ink(cairo_t* cr) : cr_(cr) {}
  cairo_t* cr() const { return cr_; }
  void Colour(const Rgb& c, double alpha = 1) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha); }
  void Font(double size, bool bold = false) {
    cairo_select_font_face(cr_, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
    size_ = size;
  }
  double Size() const { return size_; }
  double Width(const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr_, text.c_str(), &e);
    return e.x_advance;
  }
  // Text with its baseline at y, from x (or ending at x, or centred on it).
  void Text(double x, double y, const std::string& text) {
    cairo_move_to(cr_, x, y);
    cairo_show_text(cr_, text.c_str());
  }
  void TextRight(double x, double y, const std::string& text) { Text(x - Width(text), y, text); }
  void TextCentred(double x, double y, const std::string& text) { Text(x - Width(text) / 2, y, text); }
  void Line(double x1, double y1, double x2, double y2, double width) {
    cairo_set_line_width(cr_, width);
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
    cairo_stroke(cr_);
  }
  // Lines of at most `width` points, broken at blanks.
  std::vector<std::string> Wrap(const std::string& text, double width) {
    std::vector<std::string> lines;
    std::string line, word;
    std::size_t at = 0;
    while (at <= text.size()) {
      const std::size_t blank = std::min(text.find(' ', at), text.size());
      word = text.substr(at, blank - at);
      const std::string longer = line.empty() ? word : line + " " + word;
      if (!line.empty() && Width(longer) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = longer;
      }
      at = blank + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  }

 private:
  cairo_t* cr_;
  double size_ = 10;
};

// --- the table -------------------------------------------------------------------------------

struct Column {
  std::string head;
  bool right = false;  // numbers stand right-aligned
};

struct Table {
  std::vector<Column> columns;
  std::vector<std::vector<std::string>> rows;
  std::vector<bool> warned;  // a row whose bed has a warning mark
};

constexpr double kCellPad = 5;

struct TableSize {
  std::vector<double> widths;
  double width = 0;
  double height = 0;
  double rowHeight = 0;
  double headHeight = 0;
};

TableSize Measure(Ink& ink, const Table& table, double size) {
  TableSize t;
  t.rowHeight = size * 1.36;
  t.headHeight = size * 1.9;
  t.widths.assign(table.columns.size(), 0);
  ink.Font(size, true);
  for (std::size_t c = 0; c < table.columns.size(); ++c) t.widths[c] = ink.Width(table.columns[c].head);
  ink.Font(size);
  for (const auto& row : table.rows)
    for (std::size_t c = 0; c < row.size(); ++c) t.widths[c] = std::max(t.widths[c], ink.Width(row[c]));
  for (double& w : t.widths) {
    w += 2 * kCellPad;
    t.width += w;
  }
  t.height = t.headHeight + t.rowHeight * static_cast<double>(table.rows.size());
  return t;
}

void DrawTable(Ink& ink, const Table& table, const TableSize& t, double size, double x, double y) {
  cairo_t* cr = ink.cr();
  // The head on a light band, a rule under it and at the end.
  ink.Colour(kBand);
  cairo_rectangle(cr, x, y, t.width, t.headHeight);
  cairo_fill(cr);
  ink.Font(size, true);
  ink.Colour(kInk);
  double cx = x;
  const double headBase = y + t.headHeight * 0.66;
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    if (table.columns[c].right) ink.TextRight(cx + t.widths[c] - kCellPad, headBase, table.columns[c].head);
    else ink.Text(cx + kCellPad, headBase, table.columns[c].head);
    cx += t.widths[c];
  }
  ink.Colour(kGrey);
  ink.Line(x, y + t.headHeight, x + t.width, y + t.headHeight, 0.6);
  ink.Font(size);
  double ry = y + t.headHeight;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    // Every other line lightly shaded, for the eye to follow across.
    if (r % 2 == 1) {
      ink.Colour(kSoil);
      cairo_rectangle(cr, x, ry, t.width, t.rowHeight);
      cairo_fill(cr);
    }
    ink.Colour(r < table.warned.size() && table.warned[r] ? kWarning : kInk);
    const double base = ry + t.rowHeight * 0.72;
    cx = x;
    for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
      const std::string& cell = table.rows[r][c];
      if (table.columns[c].right) ink.TextRight(cx + t.widths[c] - kCellPad, base, cell);
      else ink.Text(cx + kCellPad, base, cell);
      cx += t.widths[c];
    }
    ry += t.rowHeight;
  }
  ink.Colour(kRule);
  ink.Line(x, ry, x + t.width, ry, 0.6);
}

// --- what the table says ------------------------------------------------------------------------

// A chart's inches as the chart holds them: a depth of .25 is 0.25, not 0.2.
std::string Inches(const SheetPlanting& p, float inches) { return p.inChart ? Decimal(inches, 2) + " in" : "–"; }

std::string Amount(const SheetPlanting& p) {
  if (!p.chosen) return "–";
  std::string text = Decimal(p.unitsToPlant, 2);
  if (!p.units.empty()) text += " " + Cp437ToUtf8(p.units);
  return text;
}

void DateCells(const SheetPlanting& p, std::vector<std::string>* row) {
  row->push_back(CalendarDate(p.dates.plantDate));
  row->push_back(CalendarDate(p.dates.harvestDate));
  row->push_back(SeasonName(p.dates.season));
}

void DateColumns(std::vector<Column>* columns) {
  columns->push_back({"Plant"});
  columns->push_back({"Harvest"});
  columns->push_back({"Season"});
}

Table BedTable(const SheetContent& content) {
  Table t;
  t.columns = {{"Bed", true},         {"Vegetable"},           {"Rows"},        {"First plant at", true},
               {"Row spacing", true}, {"Plant spacing", true}, {"Depth", true}, {"To plant", true},
               {"Feeds", true}};
  if (content.hasDates) DateColumns(&t.columns);
  for (const SheetBed& b : content.beds) {
    const SheetPlanting& p = b.planting;
    std::vector<std::string> row = {std::to_string(b.number), Cp437ToUtf8(b.bed.name)};
    if (b.placed) {
      const BedPlanting planting = PlantingOf(b.extent, b.bed.rows, p.rowSpacingInches, p.plantSpacingInches);
      row.push_back(std::to_string(b.bed.rows) + " × " + Feet(planting.rowLength) + " ft");
      row.push_back(p.inChart ? Tenths(planting.firstPlantAcross) + ", " + Tenths(planting.firstRowDown) : "–");
    } else {
      row.push_back("not placed");
      row.push_back("");
    }
    row.push_back(Inches(p, p.rowSpacingInches));
    row.push_back(Inches(p, p.plantSpacingInches));
    row.push_back(Inches(p, p.depthInches));
    row.push_back(Amount(p));
    row.push_back(p.chosen ? std::to_string(p.peopleToFeed) : "–");
    if (content.hasDates) DateCells(p, &row);
    t.rows.push_back(std::move(row));
    t.warned.push_back(b.overEdge || !b.overlaps.empty());
  }
  return t;
}

Table ChosenTable(const SheetContent& content) {
  Table t;
  t.columns = {{"Vegetable"},         {"Row feet", true},      {"To plant", true}, {"Feeds", true},
               {"Row spacing", true}, {"Plant spacing", true}, {"Depth", true}};
  if (content.hasDates) DateColumns(&t.columns);
  for (const SheetVegetable& v : content.chosen) {
    const SheetPlanting& p = v.planting;
    std::vector<std::string> row = {Cp437ToUtf8(v.name),
                                    Decimal(p.rowfeetToPlant, 1),
                                    Amount(p),
                                    std::to_string(p.peopleToFeed),
                                    Inches(p, p.rowSpacingInches),
                                    Inches(p, p.plantSpacingInches),
                                    Inches(p, p.depthInches)};
    if (content.hasDates) DateCells(p, &row);
    t.rows.push_back(std::move(row));
  }
  return t;
}

// --- the notes under the plan --------------------------------------------------------------------

std::string BedName(const SheetBed& b) { return std::to_string(b.number) + " " + Cp437ToUtf8(b.bed.name); }

std::vector<std::string> WarningNotes(const SheetContent& content) {
  std::vector<std::string> notes;
  for (const SheetBed& b : content.beds)
    if (b.overEdge) notes.push_back("Bed " + BedName(b) + " reaches past the garden's edge.");
  std::set<std::pair<int, int>> pairs;
  for (const SheetBed& b : content.beds) {
    for (int other : b.overlaps) {
      if (!pairs.insert({std::min(b.number, other), std::max(b.number, other)}).second) continue;
      for (const SheetBed& o : content.beds)
        if (o.number == other) notes.push_back("Beds " + BedName(b) + " and " + BedName(o) + " overlap.");
    }
  }
  if (content.layoutCut) notes.push_back("The layout file holds more than 50 beds; the first 50 are shown.");
  return notes;
}

std::string OtherDatesNote(const SheetContent& content) {
  if (content.otherDates.empty()) return {};
  std::string note = "Also in the planting calendar:";
  bool first = true;
  for (const auto& [name, dates] : content.otherDates) {
    note += first ? " " : "; ";
    first = false;
    note += Cp437ToUtf8(name);
    const std::string plant = CalendarDate(dates.plantDate), harvest = CalendarDate(dates.harvestDate);
    if (!plant.empty()) note += ", plant " + plant;
    if (!harvest.empty()) note += ", harvest " + harvest;
    if (dates.season != PlantingSeason::Unknown) note += " (" + SeasonName(dates.season) + ")";
  }
  return note + ".";
}

// --- the page ------------------------------------------------------------------------------------

struct Block {
  double x = 0, y = 0, width = 0, height = 0;
};

class SheetPage {
 public:
  SheetPage(cairo_t* cr, const SheetContent& content, const SheetOptions& options)
      : ink_(cr), c_(content), o_(options), page_(PaperSize(options.paper)) {}
  void Draw();

 private:
  double Header();
  void Compass(double cx, double cy, double radius);
  void LayOut(double top);
  void Plan();
  void Scales();
  void Bed(const SheetBed& bed);
  void BedLabels();
  // The words a bed shows in the plan: "3 LETTUCE" on one line, else the
  // number over the name, in the largest type that fits; else the number.
  struct Label {
    std::vector<std::string> lines;
    double size = 0;
    bool named = false;
  };
  Label FitLabel(const SheetBed& bed);
  Block Visible(const SheetBed& bed) const;
  void NoLayoutNotice(const Block& box);
  double Paragraphs(const std::vector<std::string>& paragraphs, double x, double y, double width, double size,
                    const Rgb& colour, bool draw);

  // Feet in the garden to points on the page.
  double PageX(double feet) const { return plan_.x + feet * scale_; }
  double PageY(double feet) const { return plan_.y + feet * scale_; }

  Ink ink_;
  const SheetContent& c_;
  const SheetOptions& o_;
  PageSize page_;

  Table table_;
  double tableSize_ = kLargestTable;
  TableSize tableMeasure_;
  Block plan_;  // the garden's outline on the page
  Block tableAt_;
  Block notesAt_;
  double scale_ = 1;                // points per foot
  std::vector<std::string> notes_;  // warnings first, then the legend and the rest
  std::size_t warningNotes_ = 0;
  std::vector<std::string> legend_;  // beds shown by their number only
};

void SheetPage::Draw() {
  cairo_t* cr = ink_.cr();
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const double top = Header();
  table_ = c_.hasLayout ? BedTable(c_) : ChosenTable(c_);
  LayOut(top);
  if (c_.hasLayout) {
    Plan();
  } else {
    NoLayoutNotice(plan_);
  }
  DrawTable(ink_, table_, tableMeasure_, tableSize_, tableAt_.x, tableAt_.y);
  std::vector<std::string> warnings(notes_.begin(), notes_.begin() + static_cast<long>(warningNotes_));
  std::vector<std::string> rest(notes_.begin() + static_cast<long>(warningNotes_), notes_.end());
  const double size = std::max(tableSize_, 7.0);
  double y = notesAt_.y;
  y = Paragraphs(warnings, notesAt_.x, y, notesAt_.width, size, kWarning, true);
  Paragraphs(rest, notesAt_.x, y, notesAt_.width, size, kGrey, true);
}

double SheetPage::Header() {
  const GardenDescription& d = c_.description;
  const double left = kMargin, right = page_.width - kMargin;
  double north = 0;
  const bool oriented = NorthOnPlan(d, &north);
  const double compassRadius = 14;
  // Room for the letter N beside the ring, whichever way it points.
  const double compassX = right - compassRadius - 12, compassY = kMargin + compassRadius + 8;
  const double textRight = compassX - compassRadius - 16;

  ink_.Colour(kGrey);
  ink_.Font(8, true);
  ink_.Text(left, kMargin + 7, "GARDEN PLAN");
  ink_.Colour(kInk);
  ink_.Font(20, true);
  ink_.Text(left, kMargin + 28, Cp437ToUtf8(c_.gardenName));

  std::vector<std::string> parts;
  parts.push_back(Feet(d.length) + " × " + Feet(d.width) + " ft");
  parts.push_back(d.rowDirection == "2" ? "rows along the width" : "rows along the length");
  if (d.region >= 1 && d.region <= 7 && d.region == std::floor(d.region))
    parts.push_back("Region " + Decimal(d.region, 0) + ", " + kRegionNames[static_cast<int>(d.region) - 1]);
  else if (d.region == 0) parts.push_back("region not given");
  else parts.push_back("Region " + Decimal(d.region, 2));
  parts.push_back("family of " + Decimal(d.familySize, 1));
  // The facts on as few lines as they take, never broken inside one.
  ink_.Font(9.5);
  ink_.Colour(kInk);
  std::vector<std::string> lines(1);
  for (const std::string& part : parts) {
    const std::string longer = lines.back().empty() ? part : lines.back() + "   ·   " + part;
    if (!lines.back().empty() && ink_.Width(longer) > textRight - left) lines.push_back(part);
    else lines.back() = longer;
  }
  double y = kMargin + 44;
  for (const std::string& l : lines) {
    ink_.Text(left, y, l);
    y += 12;
  }
  ink_.Font(7.5);
  ink_.Colour(kGrey);
  ink_.Text(left, y - 1, "printed " + o_.printedOn);
  y += 8;
  Compass(compassX, compassY, compassRadius);
  if (!oriented) {
    ink_.Font(6.5);
    ink_.Colour(kGrey);
    ink_.TextCentred(compassX, compassY + compassRadius + 9, "orientation not given");
  }
  y += 2;
  ink_.Colour(kRule);
  ink_.Line(left, y, right, y, 0.6);
  return y + kGap;
}

void SheetPage::Compass(double cx, double cy, double radius) {
  cairo_t* cr = ink_.cr();
  double degrees = 0;
  const bool oriented = NorthOnPlan(c_.description, &degrees);
  cairo_new_path(cr);
  ink_.Colour(kRule);
  cairo_set_line_width(cr, 0.7);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, degrees * M_PI / 180);
  // A needle: the north half dark, the south half outlined.
  ink_.Colour(oriented ? kInk : kGrey);
  const double tip = radius - 2.5, half = 3.4;
  cairo_move_to(cr, 0, -tip);
  cairo_line_to(cr, half, 0);
  cairo_line_to(cr, -half, 0);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_move_to(cr, 0, tip);
  cairo_line_to(cr, half, 0);
  cairo_line_to(cr, -half, 0);
  cairo_close_path(cr);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
  cairo_restore(cr);
  // The letter upright, outside the ring beyond the needle's tip.
  const double a = degrees * M_PI / 180, r = radius + 6.5;
  ink_.Font(8, true);
  ink_.Colour(oriented ? kInk : kGrey);
  ink_.TextCentred(cx + r * std::sin(a), cy - r * std::cos(a) + 3, "N");
}

double SheetPage::Paragraphs(const std::vector<std::string>& paragraphs, double x, double y, double width, double size,
                             const Rgb& colour, bool draw) {
  ink_.Font(size);
  ink_.Colour(colour);
  const double leading = size * 1.35;
  for (const std::string& p : paragraphs) {
    for (const std::string& line : ink_.Wrap(p, width)) {
      y += leading;
      if (draw) ink_.Text(x, y - leading * 0.25, line);
    }
    y += size * 0.3;
  }
  return y;
}

void SheetPage::LayOut(double top) {
  const double left = kMargin, right = page_.width - kMargin, bottom = page_.height - kMargin;
  const double contentWidth = right - left;
  const double gx = c_.frame.gardenX, gy = c_.frame.gardenY;
  const std::vector<std::string> warnings = c_.hasLayout ? WarningNotes(c_) : std::vector<std::string>{};
  std::vector<std::string> rest;
  if (c_.hasLayout) {
    rest.push_back("First plant at: feet from the garden's upper left corner, across and down; the rows run across.");
  } else {
    rest.push_back("The amounts are those chosen in WHAT; the layout (main menu 3, then 1) places them in beds.");
  }
  const std::string other = OtherDatesNote(c_);
  if (!other.empty()) rest.push_back(other);

  // The notes and the legend depend on the scale, and the scale on the room
  // they leave: two rounds settle it.
  for (int round = 0; round < 2; ++round) {
    notes_ = warnings;
    warningNotes_ = warnings.size();
    if (legend_.size() > kMostLegendEntries) {
      notes_.push_back(std::to_string(legend_.size()) + " beds are shown by their number only; the table names them.");
    } else if (!legend_.empty()) {
      std::string legend = "Numbered in the plan:";
      for (std::size_t i = 0; i < legend_.size(); ++i) legend += (i ? " · " : " ") + legend_[i];
      notes_.push_back(legend);
    }
    notes_.insert(notes_.end(), rest.begin(), rest.end());

    // The plan's scale with the table in a type size: above the table, or
    // beside it where that gives a larger scale (a garden much deeper than
    // wide). 0 when the table does not fit at all.
    struct Arrangement {
      double scale = 0;
      bool beside = false;
    };
    auto arrange = [&](double size) {
      Arrangement a;
      const TableSize t = Measure(ink_, table_, size);
      if (t.width > contentWidth) return a;
      const double noteSize = std::max(size, 7.0);
      const double notesBelow = Paragraphs(notes_, 0, 0, contentWidth, noteSize, kInk, false);
      const double belowHeight = bottom - top - t.height - notesBelow - 2 * kGap - kTopGutter;
      const double below = belowHeight > 0 ? std::min((contentWidth - kLeftGutter - 4) / gx, belowHeight / gy) : 0;
      const double besideWidth = contentWidth - t.width - kGap - kLeftGutter - 4;
      const double notesBeside = Paragraphs(notes_, 0, 0, t.width, noteSize, kInk, false);
      const bool besideFits = besideWidth > 0 && t.height + notesBeside + kGap <= bottom - top;
      const double beside = besideFits ? std::min(besideWidth / gx, (bottom - top - kTopGutter) / gy) : 0;
      a.beside = c_.hasLayout && beside > below * 1.1;
      a.scale = a.beside ? beside : below;
      return a;
    };
    // The largest type that leaves the plan nearly the scale the smallest
    // would give it.
    const double best = arrange(kSmallestTable).scale;
    for (tableSize_ = kLargestTable; tableSize_ > kSmallestTable; tableSize_ -= 0.5) {
      const Arrangement a = arrange(tableSize_);
      if (a.scale > 0 && a.scale >= best * kPlanShare) break;
    }
    tableMeasure_ = Measure(ink_, table_, tableSize_);
    const Arrangement chosen = arrange(tableSize_);
    const bool beside = chosen.beside;
    scale_ = c_.hasLayout ? chosen.scale : 0;
    if (!(scale_ > 0)) scale_ = std::min((contentWidth - kLeftGutter - 4) / gx, 40 / gy);
    if (c_.hasLayout) {
      plan_ = {.x = left + kLeftGutter, .y = top + kTopGutter, .width = gx * scale_, .height = gy * scale_};
    } else {
      plan_ = {.x = left, .y = top, .width = contentWidth, .height = 60};
    }
    if (beside) {
      tableAt_ = {
          .x = right - tableMeasure_.width, .y = top, .width = tableMeasure_.width, .height = tableMeasure_.height};
      notesAt_ = {.x = tableAt_.x, .y = tableAt_.y + tableAt_.height + kGap * 0.5, .width = tableAt_.width};
    } else {
      tableAt_ = {.x = left,
                  .y = plan_.y + plan_.height + kGap * 1.4,
                  .width = tableMeasure_.width,
                  .height = tableMeasure_.height};
      notesAt_ = {.x = left, .y = tableAt_.y + tableAt_.height + kGap * 0.3, .width = contentWidth};
    }
    // Which beds are named in the plan and which only numbered.
    std::vector<std::string> legend;
    if (c_.hasLayout) {
      for (const SheetBed& b : c_.beds)
        if (b.placed && Visible(b).width > 0 && !FitLabel(b).named) legend.push_back(BedName(b));
    }
    if (legend == legend_) break;
    legend_ = std::move(legend);
  }
}

void SheetPage::Plan() {
  cairo_t* cr = ink_.cr();
  // The garden: its ground, then the beds, then the outline over them.
  ink_.Colour(kSoil);
  cairo_rectangle(cr, plan_.x, plan_.y, plan_.width, plan_.height);
  cairo_fill(cr);
  cairo_save(cr);
  // Beds reaching past the garden are drawn up to the plan's own margins.
  cairo_rectangle(cr, plan_.x - kLeftGutter + 2, plan_.y - kTopGutter + 2, plan_.width + kLeftGutter + 2,
                  plan_.height + kTopGutter + 2);
  cairo_clip(cr);
  for (const SheetBed& b : c_.beds)
    if (b.placed) Bed(b);
  cairo_restore(cr);
  ink_.Colour(kOutline);
  cairo_set_line_width(cr, 1.2);
  cairo_rectangle(cr, plan_.x, plan_.y, plan_.width, plan_.height);
  cairo_stroke(cr);
  Scales();
  BedLabels();
}

void SheetPage::Bed(const SheetBed& b) {
  cairo_t* cr = ink_.cr();
  const BedExtent& e = b.extent;
  const double x = PageX(e.left), y = PageY(e.top);
  const double w = (e.right - e.left) * scale_, h = (e.bottom - e.top) * scale_;
  const bool warned = b.overEdge || !b.overlaps.empty();
  ink_.Colour(kBedFill, warned ? 0.75 : 1);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);

  // The rows and the plants, from the planting data's own positions.
  const SheetPlanting& p = b.planting;
  if (p.inChart) {
    const BedPlanting planting = PlantingOf(e, b.bed.rows, p.rowSpacingInches, p.plantSpacingInches);
    const double rowGap = planting.rowSpacingFeet * scale_, plantGap = planting.plantSpacingFeet * scale_;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    if (rowGap >= kLeastRowGap) {
      ink_.Colour(kRowLine);
      cairo_set_line_width(cr, std::min(0.5, rowGap * 0.3));
      for (float rowY : planting.rowsDown) {
        cairo_move_to(cr, x, PageY(rowY));
        cairo_line_to(cr, x + w, PageY(rowY));
      }
      cairo_stroke(cr);
    } else if (!planting.rowsDown.empty()) {
      ink_.Colour(kRowLine, 0.45);
      cairo_rectangle(cr, x, PageY(planting.rowsDown.front()), w,
                      (planting.rowsDown.back() - planting.rowsDown.front()) * scale_ + 0.5);
      cairo_fill(cr);
    }
    if (rowGap >= kLeastMarkGap && plantGap >= kLeastMarkGap) {
      // A small upright cross per plant, as the graphics view marks them.
      const double arm = std::min(1.7, 0.3 * std::min(rowGap, plantGap));
      ink_.Colour(kPlantMark);
      cairo_set_line_width(cr, std::min(0.55, arm * 0.5));
      for (float rowY : planting.rowsDown) {
        const double py = PageY(rowY);
        for (float plantX : planting.plantsAcross) {
          const double px = PageX(plantX);
          cairo_move_to(cr, px - arm, py);
          cairo_line_to(cr, px + arm, py);
          cairo_move_to(cr, px, py - arm);
          cairo_line_to(cr, px, py + arm);
        }
      }
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }

  if (warned) {
    ink_.Colour(kWarning);
    cairo_set_line_width(cr, 1.1);
    const double dash[] = {3, 2};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
  } else {
    ink_.Colour(kBedEdge);
    cairo_set_line_width(cr, 0.8);
    cairo_rectangle(cr, x, y, w, h);
    cairo_stroke(cr);
  }
}

// The part of a bed inside the garden, where its words and its warning mark
// go, so that none lands off the plan (on the table, or off the page); no
// width for a bed wholly outside, which the warnings name.
Block SheetPage::Visible(const SheetBed& b) const {
  const double left = std::max(0.0, static_cast<double>(b.extent.left));
  const double right = std::min(static_cast<double>(c_.frame.gardenX), static_cast<double>(b.extent.right));
  const double top = std::max(0.0, static_cast<double>(b.extent.top));
  const double bottom = std::min(static_cast<double>(c_.frame.gardenY), static_cast<double>(b.extent.bottom));
  if (!(right > left && bottom > top)) return {};
  return {.x = PageX(left), .y = PageY(top), .width = (right - left) * scale_, .height = (bottom - top) * scale_};
}

SheetPage::Label SheetPage::FitLabel(const SheetBed& b) {
  const Block v = Visible(b);
  const double w = v.width, h = v.height;
  const std::string number = std::to_string(b.number), name = Cp437ToUtf8(b.bed.name);
  for (double size : {7.5, 6.5, 5.5}) {
    ink_.Font(size, true);
    if (ink_.Width(number + " " + name) + 4 <= w && h >= size * 1.4) return {{number + " " + name}, size, true};
    if (ink_.Width(name) + 4 <= w && h >= size * 2.6) return {{number, name}, size, true};
  }
  return {{number}, std::clamp(std::min(w, h) * 0.8, 5.0, 7.5), false};
}

namespace {

bool Meet(const Block& a, const Block& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void SheetPage::BedLabels() {
  cairo_t* cr = ink_.cr();
  // The warning marks, each at the upper left corner of its bed's part in
  // the garden; the words keep clear of them and of each other.
  constexpr double kMarkSide = 8;
  std::vector<Block> marks, taken;
  for (const SheetBed& b : c_.beds) {
    const Block v = Visible(b);
    if (b.placed && v.width > 0 && (b.overEdge || !b.overlaps.empty())) {
      marks.push_back({.x = v.x + 1.5, .y = v.y + 1.5, .width = kMarkSide, .height = kMarkSide * 0.87});
      taken.push_back(marks.back());
    }
  }
  for (const SheetBed& b : c_.beds) {
    const Block v = Visible(b);
    if (!b.placed || !(v.width > 0)) continue;
    const bool warned = b.overEdge || !b.overlaps.empty();
    const Label label = FitLabel(b);
    const std::vector<std::string>& lines = label.lines;
    const double size = label.size;
    ink_.Font(size, true);
    double textWidth = 0;
    for (const std::string& l : lines) textWidth = std::max(textWidth, ink_.Width(l));
    const double leading = size * 1.2;
    const double boxW = textWidth + 4, boxH = leading * static_cast<double>(lines.size()) + 1.5;
    // Centred in the bed; where that is taken (beds laid over each other, a
    // warning mark), the nearest free place up or down in the bed.
    auto free = [&](const Block& c) {
      return std::none_of(taken.begin(), taken.end(), [&](const Block& t) { return Meet(c, t); });
    };
    const Block centred = {
        .x = v.x + (v.width - boxW) / 2, .y = v.y + (v.height - boxH) / 2, .width = boxW, .height = boxH};
    Block card = centred;
    for (int step = 1; !free(card) && (step + 1) / 2 * (boxH + 1) <= v.height; ++step) {
      Block moved = centred;
      moved.y += (step % 2 ? 1 : -1) * ((step + 1) / 2) * (boxH + 1);
      if (moved.y >= v.y && moved.y + boxH <= v.y + v.height && free(moved)) card = moved;
    }
    taken.push_back(card);
    // A light card under the words, so that rows and marks do not hide them.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.86);
    cairo_rectangle(cr, card.x, card.y, card.width, card.height);
    cairo_fill(cr);
    ink_.Colour(warned ? kWarning : kInk);
    double base = card.y + size + 0.3;
    for (const std::string& l : lines) {
      ink_.TextCentred(card.x + boxW / 2, base, l);
      base += leading;
    }
  }
  // The warning mark: a small triangle with "!".
  for (const Block& m : marks) {
    cairo_move_to(cr, m.x + kMarkSide / 2, m.y);
    cairo_line_to(cr, m.x + kMarkSide, m.y + m.height);
    cairo_line_to(cr, m.x, m.y + m.height);
    cairo_close_path(cr);
    ink_.Colour(kWarning);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    ink_.Font(5.5, true);
    ink_.TextCentred(m.x + kMarkSide / 2, m.y + kMarkSide * 0.8, "!");
  }
}

void SheetPage::Scales() {
  const double gx = c_.frame.gardenX, gy = c_.frame.gardenY;
  ink_.Font(6.5);
  const double labelWidth = ink_.Width(Decimal(std::max(gx, gy), 0)) + 8;
  const double step = ScaleStep(scale_, std::max(labelWidth, 14.0));
  // Minor ticks at a fifth of a step of 1, 10, 50, ... and half a step of 2, 20, ...
  const double lead = step / std::pow(10, std::floor(std::log10(step) + 1e-9));
  const double minor = lead == 2 ? step / 2 : step / 5;
  const bool minors = minor * scale_ >= 3.5 && minor >= 0.999;
  ink_.Colour(kScale);
  cairo_t* cr = ink_.cr();
  cairo_set_line_width(cr, 0.5);
  auto ticks = [&](double extent, bool across) {
    const double every = minors ? minor : step;
    const long count = static_cast<long>(std::floor(extent / every + 1e-6));
    for (long i = 0; i <= count; ++i) {
      const double feet = static_cast<double>(i) * every;
      const bool major = std::fabs(std::remainder(feet, step)) < 1e-6;
      const double length = major ? 4.5 : 2.5;
      if (across) {
        cairo_move_to(cr, PageX(feet), plan_.y - 0.6);
        cairo_line_to(cr, PageX(feet), plan_.y - 0.6 - length);
      } else {
        cairo_move_to(cr, plan_.x - 0.6, PageY(feet));
        cairo_line_to(cr, plan_.x - 0.6 - length, PageY(feet));
      }
    }
    cairo_stroke(cr);
    const long labels = static_cast<long>(std::floor(extent / step + 1e-6));
    for (long i = 0; i <= labels; ++i) {
      const double feet = static_cast<double>(i) * step;
      const std::string text = Decimal(feet, 0);
      if (across) ink_.TextCentred(PageX(feet), plan_.y - 7, text);
      else if (i > 0) ink_.TextRight(plan_.x - 7, PageY(feet) + 2.3, text);
    }
  };
  ticks(gx, true);
  ticks(gy, false);
  ink_.Colour(kGrey);
  ink_.TextRight(plan_.x - 7, plan_.y - 7, "ft");
}

void SheetPage::NoLayoutNotice(const Block& box) {
  cairo_t* cr = ink_.cr();
  ink_.Colour(kBand);
  cairo_rectangle(cr, box.x, box.y, box.width, box.height - 8);
  cairo_fill(cr);
  ink_.Colour(kInk);
  ink_.Font(12, true);
  ink_.Text(box.x + 12, box.y + 22, "No layout yet for this garden.");
  ink_.Font(9);
  ink_.Colour(kGrey);
  ink_.Text(box.x + 12, box.y + 38,
            c_.chosen.empty()
                ? "No vegetables are chosen either: main menu 2 chooses them, 3 lays them out."
                : "The chosen vegetables and their amounts are below; main menu 3, then 1, lays them out.");
}

}  // namespace

PageSize PaperSize(Paper paper) {
  if (paper == Paper::A4) return {.width = 595.276, .height = 841.89};
  return {.width = 612, .height = 792};
}

bool NorthOnPlan(const GardenDescription& description, double* degrees) {
  const float picture = description.orientation;
  if (picture != 1 && picture != 2 && picture != 3 && picture != 4) {
    *degrees = 0;
    return false;
  }
  const bool lengthAcross = description.rowDirection != "2";
  const bool firstSideIsLength = picture == 1 || picture == 2;
  const bool firstSideAcross = firstSideIsLength == lengthAcross;
  const double bearing = picture == 2 || picture == 4 ? 45 : 0;  // of the first side
  *degrees = firstSideAcross ? 90 - bearing : -bearing;
  return true;
}

double ScaleStep(double pointsPerFoot, double minGap) {
  for (double decade = 1; decade < 1e12; decade *= 10)
    for (double lead : {1.0, 2.0, 5.0})
      if (lead * decade * pointsPerFoot >= minGap) return lead * decade;
  return 1e12;
}

void DrawSheet(cairo_t* cr, const SheetContent& content, const SheetOptions& options) {
  SheetPage(cr, content, options).Draw();
}

}  // namespace plot
