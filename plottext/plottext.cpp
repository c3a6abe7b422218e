#include "plottext/plottext.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/basic_text.h"
#include "platform/error_codes.h"
#include "plottext/planting_data.h"
#include "plottext/plot_files.h"
#include "plottext/plot_questions.h"
#include "plottext/text_plot.h"
#include "shared/charts.h"
#include "shared/chosen_vegetables.h"
#include "shared/layout_file.h"
#include "shared/row_text.h"
#include "shared/session.h"
#include "shared/typed_keys.h"

namespace plot {
namespace {

constexpr int kMessageRow = 22;
// Five lines and an empty one for each bed make at least 18 rows for three beds.
constexpr int kBedsAScreen = 3;

// Error locations of PLOTTEXT's guarded steps.
enum Location : int {
  kLocChosenOpen = 230,
  kLocPrinterStart = 400,
  kLocPlantingData = 410,
  kLocScale = 1000,
  kLocPlotOutput = 1100,
  kLocHandOver = 1300,
};

enum class Output { Printer, Screen };

// Where a question goes next.
enum class Next { Ask, Go, Back };

// The beds and the extent stay as loaded for the whole run; only the answers of the current plot
// change between plots.
class PlotText {
 public:
  explicit PlotText(Pc& pc) : pc_(pc), con_(pc.console), s_(pc), questions_(s_) {}
  void Run();

 private:
  // start and loading
  void Start();
  void LoadData();
  void LoadChosenVegetables();
  void LoadChart();

  // the questions
  void MainQuestion();
  void DrawMainQuestion();
  void PrinterBranch();
  void ScreenBranch();
  void LayoutQuestion(Output output);
  void AskScale(Output output);
  void AskYesNo(const char* yesLine, const char* noLine);

  // the output
  void ListPlantingData(Output output);
  void ProducePlot(Output output);
  bool Emit(Output output, const std::string& line);
  bool KeyPressed() { return !pc_.keyboard.Poll().empty(); }
  void PrinterNotReady();

  // leaving; "!" and ESC leave for MAIN through the session
  [[noreturn]] void LeaveForLayoutMenu();
  [[noreturn]] void LeaveForEditor();

  // The new line after the text lets a following PrintLine start on the row below.
  void PrintLineAt(int row, int column, const std::string& text) {
    con_.PrintAt(row, column, text);
    con_.NewLine();
  }

  Pc& pc_;
  Console& con_;
  Session s_;
  // Keeps a reference to s_, which is therefore declared before it and outlives it.
  PlotQuestions questions_;
  GardenExtent garden_;
  // In layout order: a bed's index plus 1 is the number printed for it.
  std::vector<PlantingBed> beds_;

  // the answers of the current plot
  int outputWidth_ = 0;
  // Columns and lines of the whole plot, over all its sections and pages, not of a single page.
  int totalColumns_ = 0;
  int totalLines_ = kPageLines;
};

// --- start and loading ----------------------------------------------------------------

void PlotText::Run() {
  Start();
  LoadData();
  MainQuestion();
}

void PlotText::Start() {
  con_.FunctionKeyLine(false);
  pc_.keyboard.BindF10("X");
  s_.trap().Clear();
  con_.TextMode(true);
  con_.Width(40);
  s_.SwitchToMono();
  s_.ReadCurrentName();
  con_.Clear();
  con_.PrintLine("Currently working on garden " + s_.gardenName);
  if (s_.gardenName.size() < 2) {
    // Kept as the original words it: the check is for 2 characters.
    con_.PrintLine("Need at least 1 char name");
    con_.Beep();
    s_.Pause(s_.PauseSteps());
    con_.Clear();
    // Does not return, so the loading that follows can count on a name of at least 2 characters.
    LeaveForLayoutMenu();
  }
}

void PlotText::LoadData() {
  con_.Clear();
  PrintLineAt(5, 5, "LOADING DATA...");
  garden_ = LoadGardenExtentWithNotice(s_);

  auto layout = std::make_unique<LayoutTable>();
  const LayoutLoad load = LoadLayout(pc_.disk, s_.gardenName, kLayoutViewCapacity, layout.get());
  if (load.overflow) {
    ShowLayoutOverflow(con_, kLayoutViewCapacity);
    s_.Pause(s_.PauseSteps());
  }
  for (int i = 1; i <= layout->count; ++i) {
    const Bed& b = (*layout)[i];
    beds_.push_back({.name = b.name, .plot = {.x1 = b.x1, .x2 = b.x2, .y1 = b.y1, .y2 = b.y2, .rows = b.rows}});
  }

  PrintLineAt(5, 5, "LOADING DATA...");
  LoadChosenVegetables();
  LoadChart();
}

void PlotText::LoadChosenVegetables() {
  std::vector<ChosenVegetableRecord> records;
  const int err = plot::LoadChosenVegetables(pc_.disk, s_.gardenName, &records);
  const bool opened = err == kOk || err == kErrOverflow;
  if (!opened) s_.trap().Check(err, kLocChosenOpen);
  s_.trap().Clear();
  if (!opened || beds_.empty()) {
    con_.PrintAt(3, 1, "YOU HAVE NOT SELECTED ANY VEGETABLES");
    con_.NewLine();
    con_.PrintLine("(OPTION 2)");
    s_.Pause(s_.PauseSteps());
    LeaveForLayoutMenu();
  }
  // The k-th record of a name gives its units to the k-th bed of that name:
  // PLOTSYNC writes one record per bed, in bed order.
  std::vector<bool> given(beds_.size(), false);
  for (const ChosenVegetableRecord& record : records) {
    for (std::size_t i = 0; i < beds_.size(); ++i) {
      if (given[i] || beds_[i].name != record.name) continue;
      beds_[i].unitsToPlant = record.unitsToPlant;
      given[i] = true;
      break;
    }
  }
}

void PlotText::LoadChart() {
  // Every bed of a vegetable is planted alike, so each takes the chart's
  // values (the units to plant above are each bed's own). A vegetable
  // missing from the chart keeps 0 spacings and no units.
  std::vector<DimensionRecord> records;
  ReadChartRecords(pc_.disk, kDimensionChartFile, &records);
  for (const DimensionRecord& record : records) {
    for (PlantingBed& bed : beds_) {
      // There is no break after a match, so every bed of the name is filled, and a later record of
      // the same name would replace the values of an earlier one.
      if (bed.name != record.name) continue;
      bed.plot.rowSpacing = record.rowSpacing;
      bed.plot.plantSpacing = record.plantSpacing;
      bed.plantingDepth = record.plantingDepth;
      bed.units = record.units;
    }
  }
}

// --- the questions ------------------------------------------------------------------------

void PlotText::DrawMainQuestion() {
  con_.PrintLine("Press a  P  to show data on printer");
  con_.PrintLine();
  con_.PrintLine("         S  to show data on screen");
  con_.PrintLine();
  con_.PrintLine("         M  to modify layout");
  con_.PrintLine();
  con_.PrintLine("         R  to return to HOW MENU");
}

void PlotText::MainQuestion() {
  for (;;) {
    con_.Clear();
    con_.PrintLine("WORKING ON GARDEN:" + s_.gardenName);
    con_.PrintLine();
    if (beds_.front().plot.x2 == 0) {
      con_.PrintLine("No layout has been done for this garden");
      s_.Pause(s_.PauseSteps());
      LeaveForLayoutMenu();
    }
    DrawMainQuestion();
    for (;;) {
      const std::string key = s_.ReadKey();
      const Taken taken = s_.TakeSpecial(key, "PS");
      if (taken == Taken::AskAgain) {  // the help leaves a cleared screen
        DrawMainQuestion();
        continue;
      }
      if (taken == Taken::Closing) s_.LeaveForMain();  // ESC leaves as "!" does
      if (IsLetterKey(key, 'M')) LeaveForEditor();
      if (IsLetterKey(key, 'R')) LeaveForLayoutMenu();
      if (IsLetterKey(key, 'P')) {
        PrinterBranch();
        break;
      }
      if (IsLetterKey(key, 'S')) {
        ScreenBranch();
        break;
      }
      questions_.Refuse("S,R, or P please...");
      con_.Clear();
      DrawMainQuestion();
    }
  }
}

// Only draws the two lines; the caller reads the key and decides what it means.
void PlotText::AskYesNo(const char* yesLine, const char* noLine) {
  con_.Clear();
  con_.PrintLine(yesLine);
  con_.PrintLine(noLine);
}

void PlotText::PrinterBranch() {
  for (;;) {
    AskYesNo("Press a  Y  to print planting data", "         N  to skip planting data");
    for (;;) {
      const std::string key = s_.ReadKey();
      const Taken taken = s_.TakeSpecial(key, "SP");
      if (taken == Taken::AskAgain) break;
      if (taken == Taken::Closing) s_.LeaveForMain();
      if (IsLetterKey(key, 'N')) return LayoutQuestion(Output::Printer);
      if (IsLetterKey(key, 'Y')) {
        con_.Clear();
        con_.PrintAt(5, 5, PaddedTo("Press F10 to interrupt print", 80 - 4));
        con_.Locate(6, 5);
        s_.ReadLine("Press ENTER to start print");
        // The printer is reached for the first time here: a printer that
        // cannot be reached sends the user back to the question.
        if (s_.trap().Check(pc_.printer.Print(""), kLocPrinterStart)) {
          PrinterNotReady();
          break;
        }
        // A plot printed before in this run left its own line width; the
        // planting data goes out at the printer's usual width, unbroken.
        pc_.printer.SetWidth(kPrinterWidth);
        ListPlantingData(Output::Printer);
        return LayoutQuestion(Output::Printer);
      }
      s_.Message(kMessageRow, 1, "Y or N please...", s_.PauseSteps(), 40);
    }
  }
}

void PlotText::ScreenBranch() {
  AskYesNo("Press a  Y  to print planting data", "         N  to skip planting data");
  const std::string key = s_.ReadKey();
  if (IsLetterKey(key, 'Y')) ListPlantingData(Output::Screen);
  LayoutQuestion(Output::Screen);
}

void PlotText::LayoutQuestion(Output output) {
  for (;;) {
    AskYesNo("Press a  Y  to produce a layout", "         N  to skip layout");
    const std::string key = s_.ReadKey();
    const Taken taken = s_.TakeSpecial(key, "PL");
    if (taken == Taken::AskAgain) continue;
    if (taken == Taken::Closing) s_.LeaveForMain();
    if (IsLetterKey(key, 'N')) return;
    if (IsLetterKey(key, 'Y')) break;
    s_.Message(kMessageRow, 1, "Y or N please...", s_.PauseSteps(), 40);
  }
  AskScale(output);
  con_.Clear();
  con_.PrintLine();
  con_.PrintLine("Computing layout...");
  ProducePlot(output);
}

void PlotText::AskScale(Output output) {
  const std::string word = output == Output::Printer ? "PRINTER" : "SCREEN";
  outputWidth_ = questions_.AskWidth("ENTER YOUR " + word + " WIDTH (COLS):");
  // The printer is set one column wider than the plot, so a full line of 80 characters stays short
  // of a width of 81. The screen knows two widths: an answer of 40 gives 40 columns, 45 gives 80.
  if (output == Output::Printer) pc_.printer.SetWidth(outputWidth_ + 1);
  else con_.Width(outputWidth_ < 41 ? 40 : 80);
  const int plotColumns = outputWidth_ - kMarginColumns;
  // Set before the questions, because ENTER keeps them: one section across and one page down.
  totalColumns_ = plotColumns;
  totalLines_ = kPageLines;
  questions_.AskSpread("Enter Feet per " + word + " width", "WF", garden_.gardenX, plotColumns, &totalColumns_);
  questions_.AskSpread("Enter feet per " + NumberText(kPageLines) + " lines", "LF", garden_.gardenY, kPageLines,
                       &totalLines_);
}

// --- the output ----------------------------------------------------------------------------

void PlotText::PrinterNotReady() {
  s_.trap().Clear();
  s_.Message(kMessageRow, 1, "PRINTER NOT READY", s_.PauseSteps(), 40);
}

// Tells whether the output can go on. Only the printer gives false, and by then it is closed and
// the message has been shown, so ProducePlot can simply return.
bool PlotText::Emit(Output output, const std::string& line) {
  if (output == Output::Screen) {
    // Every line starts on a row of its own; a line wider than the screen
    // wraps onto the rows below it. A line that fills its row exactly
    // takes no empty row after it.
    con_.PrintLine(line);
    return true;
  }
  if (!s_.trap().Check(pc_.printer.PrintLine(line), kLocPlotOutput)) return true;
  pc_.printer.Close();
  PrinterNotReady();
  return false;
}

void PlotText::ListPlantingData(Output output) {
  const PlantingOutput form = output == Output::Printer ? PlantingOutput::Printer : PlantingOutput::Screen;
  // A key found before a bed or after one of its lines ends the listing.
  // On the screen, however it ended, what it listed stays until ENTER.
  bool ended = false;
  for (std::size_t i = 0; i < beds_.size() && !ended; ++i) {
    if (output == Output::Screen && i > 0 && i % kBedsAScreen == 0) s_.ReadLine("Press ENTER to continue");
    if (KeyPressed()) break;
    for (const std::string& line : PlantingDataLines(beds_[i], static_cast<int>(i + 1), form)) {
      if (!Emit(output, line) || KeyPressed()) {
        ended = true;
        break;
      }
    }
    // The empty line after a bed goes to the screen in both branches.
    if (!ended) con_.PrintLine();
  }
  if (output == Output::Printer) pc_.printer.Close();
  else s_.ReadLine("Press ENTER to continue");
}

void PlotText::ProducePlot(Output output) {
  std::vector<PlotBed> beds;
  beds.reserve(beds_.size());
  // The plot draws the corners trimmed for display; the planting data
  // measures from the stored ones.
  for (const PlantingBed& bed : beds_) beds.push_back(CornersTrimmedForDisplay(bed.plot));
  PlotScale scale;
  if (s_.trap().Check(
          ComputeScale(beds, garden_.gardenX, garden_.gardenY, outputWidth_, totalColumns_, totalLines_, &scale),
          kLocScale)) {
    // The trap's words stay long enough to be read; the plot ends.
    s_.trap().Clear();
    s_.Pause(s_.PauseSteps());
    return;
  }
  con_.Clear();
  float sectionFeet = 0;
  for (int section = 1; section <= scale.sectionCount; ++section) {
    for (const std::string& line : SectionHeader(scale, sectionFeet))
      if (!Emit(output, line)) return;
    if (KeyPressed()) break;  // between sections a key ends the plot
    float labelFeet = 0;
    bool sectionEnded = false;
    for (int page = 1; page <= scale.pageCount && !sectionEnded; ++page) {
      PageLines lines = BlankPage(scale, &labelFeet);
      sectionEnded = !DrawBeds(beds, scale, sectionFeet, page, &lines, [this] { return KeyPressed(); });
      for (std::size_t i = 0; i < lines.size() && !sectionEnded; ++i) {
        if (!Emit(output, lines[i])) return;
        sectionEnded = KeyPressed();
      }
      if (!sectionEnded && output == Output::Screen) s_.ReadLine("PRESS RETURN TO CONTINUE");
    }
    if (section < scale.sectionCount) s_.ReadLine("Press ENTER for next section");
    sectionFeet += scale.feetPerSection;
  }
  if (output == Output::Printer) pc_.printer.Close();
}

// --- leaving --------------------------------------------------------------------------------

void PlotText::LeaveForLayoutMenu() {
  con_.PrintLine("RETURNING TO HOW MENU");
  // The endless loop also keeps the promise of [[noreturn]] when HandOver comes back.
  for (;;) s_.HandOver("PLOTMENU.GT");  // tried again after each side-1 prompt
}

void PlotText::LeaveForEditor() {
  s_.trap().Clear();
  // The lines from here on deal with a Chain that came back; its result goes to the trap.
  s_.trap().Raise(pc_.program.Chain("PLOTEDIT.GT"), kLocHandOver);
  // After a failed hand-over the way back is the layout menu.
  s_.Side1Prompt();
  s_.trap().Clear();
  LeaveForLayoutMenu();
}

}  // namespace

void PlotTextModule(Pc& pc) {
  PlotText plotText(pc);
  plotText.Run();
}

}  // namespace plot
