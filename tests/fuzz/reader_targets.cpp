// The readers of the system's files and the host's key decoder under any
// bytes, and the round trips of the files the system writes: what is read
// from a file, saved and read again is the same records.
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/basic_text.h"
#include "platform/disk.h"
#include "platform/error_codes.h"
#include "platform/host/headless.h"
#include "platform/host/key_decoder.h"
#include "platform/picture.h"
#include "shared/charts.h"
#include "shared/chosen_vegetables.h"
#include "shared/dates_file.h"
#include "shared/garden_description.h"
#include "shared/layout_file.h"
#include "shared/session.h"
#include "tests/fuzz/fuzz_targets.h"

namespace plot::fuzz {
namespace {

// One disk over the scratch folder (both drives), for the file readers.
const Disk& ScratchDisk() {
  static const Disk disk(ScratchDir(), ScratchDir());
  return disk;
}

void PutFile(std::string_view name, std::string_view bytes) {
  WriteScratchFile(ScratchDir() + "/" + std::string(name), bytes);
}

// What is left of the scratch folder but the files put there: a save that
// left its temporary file behind.
void RequireNoTemporaryLeft() {
  Require(ScratchDisk().RemoveStaleTemporaries() == 0, "a save left its temporary file");
}

// Two numbers read from files are the same: equal, or both not a number.
// A number read from a file written by another hand may hold more digits
// than the number text form keeps (7): after its first save it is the
// value of its text, so the first round trip compares numbers by their text
// and the second one (the system reading its own file) exactly.
bool exactNumbers = true;
bool Same(float a, float b) {
  if (a == b || (std::isnan(a) && std::isnan(b))) return true;
  return !exactNumbers && NumberText(a) == NumberText(b);
}

// Runs a round trip twice: from the fuzzed file, and from the file it saved.
template <typename Trip>
void TwoRoundTrips(std::string_view input, const std::string& name, Trip trip) {
  PutFile(name, input);
  exactNumbers = false;
  trip();
  std::string saved;
  Require(ScratchDisk().ReadAll(name, &saved) == kOk, "the saved file reads");
  exactNumbers = true;
  trip();
  std::string again;
  Require(ScratchDisk().ReadAll(name, &again) == kOk, "the saved file reads");
  Require(again == saved, "a file the system wrote changes when it is read and saved again");
  RequireNoTemporaryLeft();
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 32 || byte >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// --- the item reader --------------------------------------------------------------------------

// Any bytes: every read comes to an end, each read that succeeds moves on,
// and every number read can be written in the number text form.
void ItemReader(std::string_view input) {
  if (input.empty()) return;
  // The first byte chooses the mix of item, number and line reads.
  const auto pattern = static_cast<uint8_t>(input[0]);
  const std::string_view content = input.substr(1);
  InputFile file;
  file.OpenBytes(std::string(content));
  std::size_t reads = 0;
  for (int step = 0;; ++step) {
    const int kind = (pattern >> ((step % 4) * 2)) & 3;
    int err = kOk;
    if (kind == 0 || kind == 1) {
      std::string item;
      err = file.ReadItem(&item);
      if (!err) Require(item.size() <= content.size(), "an item longer than the file");
    } else if (kind == 2) {
      float value = 0;
      err = file.ReadNumber(&value);
      if (!err) {
        const std::string text = NumberText(value);
        Require(!text.empty() && text.back() == ' ', "number text without its blank: " + Quoted(text));
        bool overflow = false;
        (void)RoundToInt16(value, &overflow);
      }
    } else {
      std::string line;
      err = file.ReadLine(&line);
    }
    if (err) {
      Require(err == kErrInputPastEnd, "a reader error other than the end: " + std::to_string(err));
      break;
    }
    // Every successful read takes at least one byte, but for the empty last
    // field after a comma at the very end.
    Require(++reads <= content.size() + 1, "the reader does not move on");
  }
}

// --- GNAME.GT -----------------------------------------------------------------------------------

HeadlessPc& SharedPc() {
  static auto* pc = new HeadlessPc();
  return *pc;
}

// The name read from GNAME.GT names the garden's files: none of them may
// lie outside the disk folder.
void RequireInsideTheDisk(const Pc& pc, const std::string& name) {
  for (const std::string& file :
       {GardenDescriptionFileName(name), ChosenFileName(name), LayoutFileName(name), DatesFileName(name)}) {
    std::string path;
    if (pc.disk.Resolve(file, &path) != kOk) continue;
    const std::string dir = path.substr(0, path.rfind('/'));
    Require(dir == pc.disk.CurrentDir() || dir == pc.disk.DriveADir(),
            "the garden name " + Quoted(name) + " names a file outside the disk: " + path);
  }
}

// Runs what once a module (WHAT) has read GNAME.GT holding the input.
template <typename What>
void WithNameRead(std::string_view input, What what) {
  HeadlessPc& pc = SharedPc();
  pc.WriteFile("GNAME.GT", std::string(input));
  pc.Run("WHAT", [&](Pc& p) {
    Session s(p);
    s.ReadCurrentName();
    what(p, s);
  });
}

void GardenName(std::string_view input) {
  WithNameRead(input, [](Pc& p, Session& s) { RequireInsideTheDisk(p, s.gardenName); });
}

// A name the dialogue would take saves and reads back as it was.
void GardenNameRoundTrip(std::string_view input) {
  WithNameRead(input, [](Pc&, Session& s) {
    const std::string name = s.gardenName;
    if (name.size() < 2 || name.size() > 8 || !GardenNameProblem(name).empty()) return;
    Require(s.SaveCurrentName() == kOk, "GNAME.GT saves");
    s.ReadCurrentName();
    Require(s.gardenName == name, "the garden name " + Quoted(name) + " reads back as " + Quoted(s.gardenName));
  });
}

// --- the loaders of the garden files ------------------------------------------------------------------
// Any bytes load, within the reader's capacity, and come to an end.

void GardenDescriptionLoader(std::string_view input) {
  PutFile("G.WHR", input);
  GardenDescription description;
  const int err = LoadGardenDescription(ScratchDisk(), "G", &description);
  Require(err == kOk || err == kErrInputPastEnd, "the reader reports " + std::to_string(err));
}

void ChosenVegetablesLoader(std::string_view input) {
  PutFile("G.WHT", input);
  std::vector<ChosenVegetableRecord> records;
  const int err = LoadChosenVegetables(ScratchDisk(), "G", &records);
  Require(err == kOk || err == kErrOverflow, "the reader reports " + std::to_string(err));
  Require(records.size() <= input.size(), "more records than the file has bytes");
}

void DatesFileLoader(std::string_view input) {
  PutFile("G.WHN", input);
  std::vector<DatesFileRecord> records;
  Require(LoadDatesFile(ScratchDisk(), "G", &records) == kOk, "the dates file does not load");
  Require(records.size() <= input.size(), "more records than the file has bytes");
}

void LayoutLoader(std::string_view input) {
  PutFile("G.HOW", input);
  for (const int capacity : {kLayoutViewCapacity, kLayoutCapacity}) {
    LayoutTable layout;
    const LayoutLoad load = LoadLayout(ScratchDisk(), "G", capacity, &layout);
    Require(load.openError == kOk, "the layout opens");
    Require(layout.count >= 0 && layout.count <= capacity, "more beds held than the reader holds");
    Require(load.overflow == !load.beyond.empty(), "beds beyond the capacity without the overflow, or the reverse");
  }
}

template <typename Record>
void ChartLoader(std::string_view input) {
  PutFile("C.GT", input);
  auto chart = std::make_unique<ChartTable<Record>>();
  const ChartLoad load = LoadChart(ScratchDisk(), "C.GT", chart.get());
  Require(load.openError == kOk, "the chart opens");
  Require(chart->count >= 0 && chart->count <= kChartCapacity, "a chart of " + std::to_string(chart->count));
}

// --- the garden description ---------------------------------------------------------------------------

bool SameDescription(const GardenDescription& a, const GardenDescription& b) {
  return Same(a.length, b.length) && Same(a.width, b.width) && a.rowDirection == b.rowDirection &&
         Same(a.orientation, b.orientation) && Same(a.region, b.region) && Same(a.familySize, b.familySize);
}

// Each trip reads the file, saves what it read over it and reads it again.
void GardenDescriptionRoundTrip(std::string_view input) {
  TwoRoundTrips(input, "G.WHR", [] {
    GardenDescription first;
    if (LoadGardenDescription(ScratchDisk(), "G", &first) != kOk) first = GardenDescription{};
    Require(SaveGardenDescription(ScratchDisk(), "G", first) == kOk, "the description saves");
    GardenDescription second;
    Require(LoadGardenDescription(ScratchDisk(), "G", &second) == kOk, "the saved description reads");
    Require(SameDescription(first, second),
            "the description changes on its way through the file: " + Quoted(FormatGardenDescription(first)) +
                " became " + Quoted(FormatGardenDescription(second)));
  });
}

// --- the chosen vegetables -------------------------------------------------------------------------------

bool SameChosen(const ChosenVegetableRecord& a, const ChosenVegetableRecord& b) {
  return a.name == b.name && a.peopleToFeed == b.peopleToFeed && Same(a.unitsToPlant, b.unitsToPlant) &&
         Same(a.rowfeetToPlant, b.rowfeetToPlant) && a.feedFamily == b.feedFamily;
}

void ChosenVegetablesRoundTrip(std::string_view input) {
  TwoRoundTrips(input, "G.WHT", [] {
    std::vector<ChosenVegetableRecord> first;
    const int err = LoadChosenVegetables(ScratchDisk(), "G", &first);
    Require(err == kOk || err == kErrOverflow, "the reader reports " + std::to_string(err));
    Require(SaveChosenVegetables(ScratchDisk(), "G", first) == kOk, "the chosen vegetables save");
    std::vector<ChosenVegetableRecord> second;
    Require(LoadChosenVegetables(ScratchDisk(), "G", &second) == kOk, "the saved file reads without overflow");
    if (first.size() > static_cast<std::size_t>(kChosenCapacity)) first.resize(kChosenCapacity);
    Require(first.size() == second.size(),
            std::to_string(first.size()) + " records saved, " + std::to_string(second.size()) + " read back");
    for (std::size_t i = 0; i < first.size(); ++i)
      Require(SameChosen(first[i], second[i]), "record " + std::to_string(i + 1) + " " +
                                                   Quoted(FormatChosenRecord(first[i])) + " reads back as " +
                                                   Quoted(FormatChosenRecord(second[i])));
  });
}

// --- the dates file ---------------------------------------------------------------------------------

void DatesFileRoundTrip(std::string_view input) {
  TwoRoundTrips(input, "G.WHN", [] {
    std::vector<DatesFileRecord> first;
    const int err = LoadDatesFile(ScratchDisk(), "G", &first);
    Require(err == kOk, "the reader reports " + std::to_string(err));
    Require(SaveDatesFile(ScratchDisk(), "G", first) == kOk, "the dates save");
    std::vector<DatesFileRecord> second;
    Require(LoadDatesFile(ScratchDisk(), "G", &second) == kOk, "the saved dates read");
    Require(first.size() == second.size(),
            std::to_string(first.size()) + " records saved, " + std::to_string(second.size()) + " read back");
    for (std::size_t i = 0; i < first.size(); ++i)
      Require(first[i].name == second[i].name && first[i].plantDate == second[i].plantDate &&
                  first[i].harvestDate == second[i].harvestDate,
              "record " + std::to_string(i + 1) + " " + Quoted(FormatDatesRecord(first[i])) + " reads back as " +
                  Quoted(FormatDatesRecord(second[i])));
  });
}

// --- the layout file ----------------------------------------------------------------------------------

bool SameBed(const Bed& a, const Bed& b) {
  return a.name == b.name && Same(a.x1, b.x1) && Same(a.x2, b.x2) && Same(a.y1, b.y1) && Same(a.y2, b.y2) &&
         a.rows == b.rows;
}

void LayoutRoundTrip(std::string_view input) {
  // The views hold 40 beds, HOW and PLOTSYNC 50; the second trip reads the
  // file as saved by the first.
  for (const int capacity : {kLayoutViewCapacity, kLayoutCapacity}) {
    TwoRoundTrips(input, "G.HOW", [capacity] {
      LayoutTable first;
      const LayoutLoad load = LoadLayout(ScratchDisk(), "G", capacity, &first);
      Require(load.openError == kOk, "the layout opens");
      Require(first.count <= capacity, "more beds held than the reader holds");
      // The saved file holds the beds that are written, in order, those
      // beyond the view's capacity after the view's own.
      std::vector<Bed> kept;
      for (int i = 1; i <= first.count; ++i)
        if (!BedIsDeleted(first[i])) kept.push_back(first[i]);
      for (const Bed& bed : load.beyond)
        if (!BedIsDeleted(bed)) kept.push_back(bed);
      Require(SaveLayout(ScratchDisk(), "G", first, load.beyond) == kOk, "the layout saves");
      LayoutTable second;
      const LayoutLoad again = LoadLayout(ScratchDisk(), "G", kLayoutCapacity, &second);
      std::vector<Bed> read(second.entry.begin() + 1, second.entry.begin() + 1 + second.count);
      read.insert(read.end(), again.beyond.begin(), again.beyond.end());
      Require(read.size() == kept.size(),
              std::to_string(kept.size()) + " beds saved, " + std::to_string(read.size()) + " read back");
      for (std::size_t i = 0; i < kept.size(); ++i)
        Require(SameBed(kept[i], read[i]), "bed " + std::to_string(i + 1) + " " + Quoted(FormatBed(kept[i])) +
                                               " reads back as " + Quoted(FormatBed(read[i])));
    });
  }
}

// --- the charts ----------------------------------------------------------------------------------------

bool SameRecord(const DimensionRecord& a, const DimensionRecord& b) {
  return a.name == b.name && a.rowfeetPerPerson == b.rowfeetPerPerson &&
         Same(a.quantityPer100Feet, b.quantityPer100Feet) && a.units == b.units &&
         Same(a.plantingDepth, b.plantingDepth) && Same(a.rowSpacing, b.rowSpacing) &&
         Same(a.plantSpacing, b.plantSpacing);
}

bool SameRecord(const LayoutRecord& a, const LayoutRecord& b) {
  return a.name == b.name && a.plantInNorth == b.plantInNorth && a.vegetableGroup == b.vegetableGroup &&
         a.perennial == b.perennial && a.minRows == b.minRows && Same(a.maxRowLength, b.maxRowLength);
}

bool SameRecord(const DatesRecord& a, const DatesRecord& b) {
  return a.name == b.name && a.springFrom == b.springFrom && a.springTo == b.springTo && a.fallFrom == b.fallFrom &&
         a.fallTo == b.fallTo && Same(a.daysToHarvest, b.daysToHarvest);
}

// A chart read from any bytes holds at most 100 records, writes as its
// chart text, and reads back as the same records.
template <typename Record>
void ChartRoundTrip(std::string_view input) {
  TwoRoundTrips(input, "C.GT", [] {
    auto first = std::make_unique<ChartTable<Record>>();
    const ChartLoad load = LoadChart(ScratchDisk(), "C.GT", first.get());
    Require(load.openError == kOk, "the chart opens");
    Require(first->count >= 0 && first->count <= kChartCapacity, "a chart of " + std::to_string(first->count));
    Require(SaveChart(ScratchDisk(), "C.GT", *first) == kOk, "the chart saves");
    std::string saved;
    Require(ScratchDisk().ReadAll("C.GT", &saved) == kOk, "the saved chart reads");
    Require(saved == ChartText(*first), "the saved chart is not its chart text");
    auto second = std::make_unique<ChartTable<Record>>();
    LoadChart(ScratchDisk(), "C.GT", second.get());
    Require(second->count == first->count,
            std::to_string(first->count) + " records saved, " + std::to_string(second->count) + " read back");
    for (int i = 1; i <= first->count; ++i)
      Require(SameRecord((*first)[i], (*second)[i]), "record " + std::to_string(i) + " " +
                                                         Quoted(FormatRecord((*first)[i])) + " reads back as " +
                                                         Quoted(FormatRecord((*second)[i])));
  });
}

// The three kinds of chart, chosen by the first byte; the rest is the file.
template <void (*Dimensions)(std::string_view), void (*Layout)(std::string_view), void (*Dates)(std::string_view)>
void ByChartKind(std::string_view input) {
  if (input.empty()) return;
  const std::string_view file = input.substr(1);
  switch (static_cast<uint8_t>(input[0]) % 3) {
    case 0: return Dimensions(file);
    case 1: return Layout(file);
    default: return Dates(file);
  }
}

constexpr auto Charts = ByChartKind<ChartLoader<DimensionRecord>, ChartLoader<LayoutRecord>, ChartLoader<DatesRecord>>;
constexpr auto ChartsRoundTrip =
    ByChartKind<ChartRoundTrip<DimensionRecord>, ChartRoundTrip<LayoutRecord>, ChartRoundTrip<DatesRecord>>;

std::string ChartSeed(std::string_view dataName, std::string_view bytes) {
  const char kind = dataName == "VGDIMTAB.GT" ? 0 : dataName == "VGLAYTAB.GT" ? 1 : 2;
  return std::string(1, kind) + std::string(bytes);
}

// --- HELP.GT --------------------------------------------------------------------------------------------

const char* const kHelpModules[] = {"START",    "MAIN",   "WHERE",   "WHAT",     "SEASON1",  "SEASON2",
                                    "PLOTMENU", "HOW",    "PLOTGFX", "PLOTSYNC", "PLOTTEXT", "PLOTEDIT",
                                    "CHART",    "DIMTAB", "LAYTAB",  "DAYTAB"};

// The help viewer of any module over any help file: the first byte picks
// the module, the next two are the topic code. ENTER answers every page,
// and the viewer must end within as many pages as the file has items.
void HelpFile(std::string_view input) {
  if (input.size() < 3) return;
  const char* module = kHelpModules[static_cast<uint8_t>(input[0]) % std::size(kHelpModules)];
  const std::string code(input.substr(1, 2));
  const std::string_view file = input.substr(3);
  HeadlessPc& pc = SharedPc();
  pc.WriteFile("A:HELP.GT", std::string(file));
  pc.Keys(std::string(file.size() + 4, '\r'));
  const RunResult result = pc.Run(module, [&](Pc& p) {
    Session s(p);
    s.ShowHelp(code);
  });
  Require(result.returned, std::string("the help of ") + module + " did not come back");
  while (!pc.keys().Empty()) pc.keys().WaitByte();
}

// --- pictures --------------------------------------------------------------------------------------------

void PictureLoader(std::string_view input) {
  std::size_t offset = 0, length = 0;
  if (ParsePicture(input, &offset, &length) == kOk)
    Require(offset + length <= input.size() && length <= kColourMemorySize,
            "the picture's image lies outside its file");
  HeadlessPc& pc = SharedPc();
  pc.WriteFile("A:LOGO.BAS", std::string(input));
  const int err = LoadPicture(pc.pc().disk, pc.pc().console, "A:LOGO.BAS");
  Require(err == kOk || err == kErrBadFileName, "the picture loader reports " + std::to_string(err));
  if (err == kOk)
    Require(std::memcmp(pc.machine().colourMemory, input.data() + offset, length) == 0,
            "the image is not in display memory as stored");
}

// --- the host's key decoder ------------------------------------------------------------------------------

// Any bytes from the terminal, cut anywhere (the first byte chooses where),
// give well-formed key values, and an unfinished sequence always ends.
void KeyDecoderTarget(std::string_view input) {
  if (input.empty()) return;
  uint32_t cut = static_cast<uint8_t>(input[0]) * 2654435761u + 1;
  const std::string_view bytes = input.substr(1);
  KeyDecoder decoder;
  KeyDecoder::Output out;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    cut = cut * 1103515245u + 12345u;
    const std::size_t n = std::min<std::size_t>(bytes.size() - pos, 1 + (cut >> 16) % 16);
    decoder.Feed(reinterpret_cast<const uint8_t*>(bytes.data() + pos), n, &out);
    pos += n;
    if ((cut >> 8) % 5 == 0 && decoder.Pending()) {
      Require(decoder.WaitMillis() > 0, "an unfinished sequence with no wait");
      decoder.Expire(&out);
    }
  }
  if (decoder.Pending()) decoder.Expire(&out);
  Require(!decoder.Pending(), "a sequence left unfinished after Expire");
  for (std::size_t i = 0; i < out.keys.size(); ++i) {
    if (out.keys[i] != '\0') continue;
    Require(i + 1 < out.keys.size(), "a 0 without its scan code");
    ++i;
  }
  Require(out.keys.size() <= 2 * bytes.size() + 2, "more key bytes than the terminal could have typed");
}

}  // namespace

std::vector<FuzzTarget> ReaderTargets() {
  const std::vector<std::string> chartFiles = {"VGDIMTAB.GT", "VGLAYTAB.GT", "VEGWHEN1.GT",
                                               "VEGWHEN2.GT", "VEGWHEN3.GT", "VEGWHEN4.GT",
                                               "VEGWHEN5.GT", "VEGWHEN6.GT", "VEGWHEN7.GT"};
  const std::vector<std::string> nameSeeds = {
      "GARDEN\r\n", "  ab,cd\r\n", "\"../x\"\r\n", "A:HELP\r\n", "..\r\n", "\x1a", ""};
  const std::vector<std::string> descriptionSeeds = {" 50 , 40 ,1, 1 , 3 , 4 \r\n",
                                                     " 1E+38 ,-0,\"2,\", 99999999 , .5 ,\r\n", " 1 , 2 ,"};
  const std::vector<std::string> chosenSeeds = {"BEANS, 6 , 3 , 60 ,Y\r\nCORN, 0 , 0 , 0 , \r\n",
                                                "\"A,B\", 40000 , 1 , 2 ,N\r\n", "X,1,2,3,\",\"\r\n"};
  const std::vector<std::string> datesSeeds = {"BEANS,0415,0615\r\nCORN,0,0   \r\nPEAS,,\r\n",
                                               "\"A,B\",515,\" 0\"\r\nX"};
  const std::vector<std::string> layoutSeeds = {"BEANS, 0 , 15 , 0 , 3 , 2 \r\nCORN, 999 , 999 , 0 , 0 , 0 \r\n",
                                                "\"A,B\",-1,1E+30,2,3, 32768 \r\n"};
  const std::vector<std::string> chartSeeds = {
      std::string(1, '\0'), std::string(1, '\0') + "BEANS, 10 , 2 ,LB, 1 , 24 , 3 \r\n",
      std::string(1, '\0') + "A,1,2,,4,5,6\r\nB,1", "\1CORN,, 2 ,, 1 , 50 \r\n", "\1ASPARAGU,Y, 9 ,Y, 2 , 20 \r\n",
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): \2 then B
      "\2"
      "BEANS,0415,0601,0720,0801, 60 \r\n",
      "\2X,515,,\" 1\",0801,-1\r\n"};
  return {
      {.name = "item_reader",
       .run = ItemReader,
       .dataSeeds = {"VGDIMTAB.GT", "HELP.GT"},
       .handSeeds = {"\x1b"
                     "a, 1 ,\"b,c\"\r\n,\r\n\x1a",
                     "\xe4-1.5E+07 ,.25,\r\r\n\"", "\x93 \t,\n\n,x"},
       .frameSeed = [](std::string_view, std::string_view bytes) { return "\x1b" + std::string(bytes); }},
      {.name = "garden_name", .run = GardenName, .handSeeds = nameSeeds},
      {.name = "garden_name_round_trip", .run = GardenNameRoundTrip, .handSeeds = nameSeeds},
      {.name = "garden_description", .run = GardenDescriptionLoader, .handSeeds = descriptionSeeds},
      {.name = "garden_description_round_trip", .run = GardenDescriptionRoundTrip, .handSeeds = descriptionSeeds},
      {.name = "chosen_vegetables", .run = ChosenVegetablesLoader, .handSeeds = chosenSeeds},
      {.name = "chosen_vegetables_round_trip", .run = ChosenVegetablesRoundTrip, .handSeeds = chosenSeeds},
      {.name = "dates_file", .run = DatesFileLoader, .handSeeds = datesSeeds},
      {.name = "dates_file_round_trip", .run = DatesFileRoundTrip, .handSeeds = datesSeeds},
      {.name = "layout_file", .run = LayoutLoader, .handSeeds = layoutSeeds},
      {.name = "layout_file_round_trip", .run = LayoutRoundTrip, .handSeeds = layoutSeeds},
      {.name = "charts", .run = Charts, .dataSeeds = chartFiles, .handSeeds = chartSeeds, .frameSeed = ChartSeed},
      {.name = "charts_round_trip",
       .run = ChartsRoundTrip,
       .dataSeeds = chartFiles,
       .handSeeds = chartSeeds,
       .frameSeed = ChartSeed},
      {.name = "help_file",
       .run = HelpFile,
       .dataSeeds = {"HELP.GT"},
       .handSeeds = {"\x01MM=MM\r\nline,two\r\n\"a,b\"\r\n=XX\r\n", "\x02GN=GN",
                     "\x05"
                     "DN=DN\r\n" +
                         std::string(60, ',')},
       .frameSeed = [](std::string_view, std::string_view bytes) { return "\x01MM" + std::string(bytes); },
       .maxLength = 4096},
      {.name = "picture",
       .run = PictureLoader,
       .dataSeeds = {"LOGO.BAS", "MAP.BAS"},
       .handSeeds = {std::string("\xfd\0\xb8\0\0\x04\0abcd", 11), std::string("\xfd\0\0\0\0\xff\xff", 7)}},
      {.name = "key_decoder",
       .run = KeyDecoderTarget,
       .handSeeds = {"\x01\x1b[A\x1b[1;2B\x1bOP\x1b[21~\x1b_Gi=31;OK\x1b\\",
                     "\x07\x1b[?62;4c\x1b[4;400;640t\xc3\xa9\x03", "\x02\x1b[[A\x1b\x1b\x7f\r\x1a"}},
  };
}

}  // namespace plot::fuzz
