#include "layout/how.h"

#include <cmath>
#include <string>
#include <vector>

#include "layout/layout_plan.h"
#include "platform/basic_text.h"
#include "platform/error_codes.h"
#include "shared/charts.h"
#include "shared/chosen_vegetables.h"
#include "shared/garden_description.h"
#include "shared/layout_file.h"
#include "shared/row_text.h"
#include "shared/session.h"
#include "shared/typed_keys.h"

namespace plot {
namespace {

constexpr long kNewGardenPauseSteps = 1500;
// The old diskette took a moment to load the next module, which left a
// closing message on the screen long enough to be read; this pause stands
// in for it.
constexpr long kReadingPauseSteps = 2500;
constexpr int kLeavingPadColumn = 40;

// Error locations of HOW's guarded steps.
enum Location : int {
  kLocDescription = 200,
  kLocEarlierLayout = 240,
  kLocChosen = 320,
  kLocLayoutChart = 340,
  kLocDimensionChart = 350,
  kLocCorner = 460,
  kLocPerennialRows = 470,
  kLocSave = 800,
  kLocPlotMenu = 910,
};

// What a corner question got.
enum class Corner { Typed, Help };

// The line that names a vegetable the layout left out.
std::string SkippedLine(const LayoutMessage& message, const LayoutEntry& entry) {
  return message.what == LayoutSaid::TooLong ? entry.name + " IS TOO LONG, SKIPPED"
                                             : "Veg " + entry.name + " wont fit, skipped";
}

// The layout's dots and lines. The dots of the overlap tests are counted and
// printed in one go before the next line and at the end, which shows the
// same screen at every flush point (a beep) as a dot at a time would.
class ScreenProgress : public LayoutProgress {
 public:
  explicit ScreenProgress(Console& console) : con_(console) {}
  void OverlapsTested(long count) override { dots_ += count; }
  void Said(const LayoutMessage& message, const LayoutEntry& entry) override {
    ShowDots();
    switch (message.what) {
      case LayoutSaid::TooLong: con_.PrintLine(SkippedLine(message, entry)); break;
      case LayoutSaid::Fits:
        con_.PrintLine();
        con_.PrintLine("Veg " + entry.name + " fits");
        break;
      case LayoutSaid::WontFit:
        con_.PrintLine();
        con_.PrintLine(SkippedLine(message, entry));
        con_.Beep();
        break;
    }
  }
  void ShowDots() {
    con_.PrintRepeated('.', dots_);
    dots_ = 0;
  }

 private:
  Console& con_;
  long dots_ = 0;
};

class How {
 public:
  explicit How(Pc& pc) : pc_(pc), s_(pc), con_(pc.console) {}
  void Run();

 private:
  // --- loading ---------------------------------------------------------------
  void LoadGarden();
  void LoadEarlierLayout();
  bool KeepEarlierLayout();
  void LoadVegetables();
  void NoVegetablesChosen(bool fileOpened);

  // --- the perennials ----------------------------------------------------------
  void AskPerennials();
  void LocationDialogue(int i);
  Corner AskCorner(const char* heading, const char* prompt, float* x, float* y);

  // --- the layout, saving and leaving -------------------------------------------
  void LayOut();
  void Save();
  void WaitAfterSkipped();
  [[noreturn]] void ReturnToPlotMenu();

  Pc& pc_;
  Session s_;
  Console& con_;
  GardenFrame frame_;
  bool earlierLayout_ = false;
  LayoutPlan plan_;
  LayoutStart start_;
  std::vector<std::string> skipped_;  // the lines naming the vegetables the layout left out
};

void How::Run() {
  con_.FunctionKeyLine(false);
  s_.ReadCurrentName();
  if (s_.gardenName.empty()) {
    con_.Beep();
    s_.LeaveForMain();
  }
  LoadGarden();
  LoadEarlierLayout();
  if (KeepEarlierLayout()) ReturnToPlotMenu();
  LoadVegetables();
  AskPerennials();
  LayOut();
  Save();
  if (!skipped_.empty()) WaitAfterSkipped();
  ReturnToPlotMenu();
}

// --- loading -------------------------------------------------------------------------

void How::LoadGarden() {
  con_.Clear();
  con_.Locate(5, 5);
  con_.PrintLine("LOADING DATA...");
  GardenDescription d;
  const bool failed = s_.trap().Check(LoadGardenDescription(pc_.disk, s_.gardenName, &d), kLocDescription);
  s_.trap().Clear();
  if (failed || d.length == 0 || d.width == 0) {
    con_.PrintLine("YOU HAVE NOT SPECIFIED YOUR");
    con_.PrintLine("GARDEN DIMENSIONS YET (OPTION 1)");
    s_.Pause(kReadingPauseSteps);
    s_.LeaveForMain();
  }
  frame_ = FrameOf(d);
}

// A layout counts as made when its first bed is placed.
void How::LoadEarlierLayout() {
  LayoutTable earlier;
  const LayoutLoad load = LoadLayout(pc_.disk, s_.gardenName, kLayoutCapacity, &earlier);
  s_.trap().Check(load.openError, kLocEarlierLayout);
  s_.trap().Clear();
  if (load.overflow) {
    ShowLayoutOverflow(con_, kLayoutCapacity);
    s_.Pause(kReadingPauseSteps);
  }
  earlierLayout_ = earlier.count > 0 && earlier[1].x2 != 0;
}

// True when the user keeps the earlier layout ("Y", capital only).
bool How::KeepEarlierLayout() {
  for (;;) {
    con_.Clear();
    con_.PrintLine("Working on garden:" + s_.gardenName);
    if (!earlierLayout_) {
      con_.PrintLine("This is a new garden,layout commencing");
      s_.Pause(kNewGardenPauseSteps);
      return false;
    }
    con_.PrintLine("We did a Layout in a previous session");
    // "keey" kept as the original spells it.
    con_.PrintLine("Press a   Y  to keey your previous one");
    con_.PrintLine("          N  to recompute the layout");
    const std::string key = s_.ReadKey();
    const Taken taken = s_.TakeSpecial(key, "RC");  // "!" has left for MAIN
    if (taken == Taken::AskAgain) continue;
    if (taken == Taken::Closing) s_.LeaveForMain();  // ESC: the file is not touched
    return key == "Y";
  }
}

void How::LoadVegetables() {
  con_.Clear();
  con_.Clear();
  con_.Locate(5, 5);
  con_.PrintLine("LOADING DATA...");
  std::vector<ChosenVegetableRecord> chosen;
  const int err = LoadChosenVegetables(pc_.disk, s_.gardenName, &chosen);
  // A people count too large for its field is reported; the record is kept.
  const bool opened = err == kOk || err == kErrOverflow;
  s_.trap().Check(err, kLocChosen);
  s_.trap().Clear();
  TakeChosenVegetables(chosen, &plan_);
  if (!opened || plan_.count == 0) NoVegetablesChosen(opened);

  std::vector<LayoutRecord> layoutChart;
  if (s_.trap().Check(ReadChartRecords(pc_.disk, kLayoutChartFile, &layoutChart), kLocLayoutChart)) {
    s_.trap().Clear();
    con_.PrintLine("SYSTEM ERROR, NO VEGCHART");
    con_.PrintLine("CALL HOTLINE");
    s_.Pause(kReadingPauseSteps);
    s_.LeaveForMain();
  }
  TakeLayoutChart(layoutChart, &plan_);
  // Without the dimensions chart every row spacing is the least one.
  std::vector<DimensionRecord> dimensionChart;
  s_.trap().Check(ReadChartRecords(pc_.disk, kDimensionChartFile, &dimensionChart), kLocDimensionChart);
  s_.trap().Clear();
  TakeDimensionChart(dimensionChart, &plan_);
}

// The layout of a garden without chosen vegetables is the one "NONE" line.
void How::NoVegetablesChosen(bool fileOpened) {
  if (fileOpened) con_.Clear();
  con_.Locate(3, 1);
  con_.PrintLine("YOU HAVE NOT SELECTED ANY VEGETABLES");
  con_.PrintLine("(OPTION 2)");
  NoVegetablesPlan(&plan_);
  Save();
  s_.Pause(kReadingPauseSteps);
  ReturnToPlotMenu();
}

// --- the perennials --------------------------------------------------------------------

void How::AskPerennials() {
  for (int i = 1; i <= plan_.count; ++i) {
    if (plan_[i].perennial != "Y") continue;
    for (;;) {
      con_.PrintLine("Veg " + plan_[i].name + " is a perennial");
      con_.PrintLine("Type a  Y  if you want to specify");
      con_.PrintLine("its location:");
      const std::string key = s_.ReadKey();
      const Taken taken = s_.TakeSpecial(key, "PN");
      if (taken == Taken::AskAgain) continue;
      if (taken == Taken::Closing) s_.LeaveForMain();  // ESC leaves without saving here
      if (IsLetterKey(key, 'Y')) LocationDialogue(i);
      break;
    }
    con_.Clear();
  }
}

// One corner, read as "X,Y". "?" in either item shows the help (the
// dialogue starts again), "!" leaves without saving, ESC saves the table as
// it stands and leaves. An answer without exactly two items, or with a
// number too large, asks again.
Corner How::AskCorner(const char* heading, const char* prompt, float* x, float* y) {
  con_.PrintLine(heading);
  for (;;) {
    const Console::ScreenCopy before = con_.CopyScreen();
    const std::vector<std::string> items = TypedItems(s_.ReadLine(prompt));
    // Either item may be "?", "!" or ESC; they are taken in that order.
    for (Special special : {Special::Help, Special::Stop, Special::Escape}) {
      for (const std::string& item : items) {
        if (Classify(item) != special) continue;
        if (s_.TakeSpecial(item, "PN") == Taken::AskAgain) return Corner::Help;
        Save();  // ESC ("!" has left for MAIN)
        s_.LeaveForMain();
      }
    }
    if (items.size() != 2) continue;
    bool xOverflow = false;
    bool yOverflow = false;
    *x = TextToNumber(items[0], &xOverflow);
    *y = TextToNumber(items[1], &yOverflow);
    if (!xOverflow && !yOverflow) return Corner::Typed;
    // A number beyond single precision: the trap's "ILLEGAL, RE-ENTER" for a
    // moment, then the same prompt in its own place, as for a line too long.
    con_.RestoreScreen(before);
    s_.trap().Raise(kErrOverflow, kLocCorner);
    s_.trap().Clear();
    s_.Pause(s_.PauseSteps());
    con_.RestoreScreen(before);
  }
}

// The corners are kept as typed (not checked against the garden, reordered
// only where KeepTypedPlace must); the bed's size is taken from their
// differences.
void How::LocationDialogue(int i) {
  LayoutEntry& e = plan_[i];
  float w = 0;
  for (;;) {
    const float neededArea = NeededArea(e);
    con_.Clear();
    con_.Locate(2, 1);
    con_.PrintLine(e.name + " needs an area of " + NumberText(neededArea) + " feet");
    if (AskCorner("Enter the Upper Left Corner ", "of the location (X,Y) in feet:", &e.x1, &e.y1) == Corner::Help)
      continue;
    if (AskCorner("Enter the Lower Right Corner", "of the location (X,Y) feet:", &e.x2, &e.y2) == Corner::Help)
      continue;
    KeepTypedPlace(&e);
    w = std::fabs(e.x2 - e.x1);
    const float d = std::fabs(e.y2 - e.y1);
    start_ = {.lastBed = i, .lastWidth = w};
    if (!(w * d < neededArea)) break;
    con_.Locate(15, 1);
    con_.PrintLine("Need a larger area...");
    con_.PrintLine("Y to re-enter, press ENTER to");
    // "perenial" kept as the original spells it.
    con_.PrintLine("ignore this perenial");
    const std::string key = s_.ReadKey();
    const Taken taken = s_.TakeSpecial(key, "PN");  // "!" has left for MAIN
    if (taken == Taken::AskAgain) continue;
    if (taken == Taken::Closing) {
      Save();
      s_.LeaveForMain();
    }
    e.x1 = e.x2 = e.y1 = e.y2 = 0;
    start_ = {};
    if (key != "Y") break;
  }
  // Also for a place given up: the automatic shaping starts from these rows.
  if (w > 0) {
    bool overflow = false;
    const int16_t rows = RowsForWidth(e.rowfeetToPlant, w, &overflow);
    if (overflow) s_.trap().Raise(kErrOverflow, kLocPerennialRows);
    else e.rows = rows;
    s_.trap().Clear();
  }
}

// --- the layout, saving and leaving ------------------------------------------------------

void How::LayOut() {
  ScreenProgress progress(con_);
  const LayoutOutcome outcome = LayOutBeds(frame_, start_, &plan_, &progress);
  progress.ShowDots();
  for (const LayoutMessage& m : outcome.messages)
    if (m.what != LayoutSaid::Fits) skipped_.push_back(SkippedLine(m, plan_[m.entry]));
}

// The lines naming the vegetables left out, shown again under the saving
// line (the first of them may have scrolled off the top among the beds that
// fit), stay on the screen until the gardener has read them. "!" and ESC
// leave for MAIN (the layout is saved); after a help the screen comes back
// as it was.
void How::WaitAfterSkipped() {
  for (const std::string& line : skipped_) con_.PrintLine(line);
  for (;;) {
    const Console::ScreenCopy shown = con_.CopyScreen();
    const Taken taken = s_.TakeSpecial(s_.ReadLine("Press ENTER to continue"), "HT");
    if (taken == Taken::Closing) s_.LeaveForMain();
    if (taken != Taken::AskAgain) return;
    con_.RestoreScreen(shown);
  }
}

// The skipped beds, marked deleted, are left out. A failed save keeps the
// old file; the trap has shown why.
void How::Save() {
  // After an ESC typed as a line the cursor is still on the prompt's line.
  if (con_.CursorColumn() != 1) con_.NewLine();
  con_.PrintLine(PaddedTo("SAVING NEW VALUES", kLeavingPadColumn));
  s_.trap().Clear();
  // A failed save keeps the old file; the trap's words (for a failure it
  // passes quietly, "DISK ERROR, NOT SAVED") are held for the pause.
  if (s_.trap().CheckSave(SaveLayout(pc_.disk, s_.gardenName, BedsOf(plan_)), kLocSave)) s_.Pause(s_.PauseSteps());
  s_.trap().Clear();
}

void How::ReturnToPlotMenu() {
  for (;;) {
    con_.PrintLine("RETURN TO HOW MENU");
    s_.Pause(kReadingPauseSteps);
    s_.trap().Clear();
    s_.trap().Raise(pc_.program.Chain("PLOTMENU.GT"), kLocPlotMenu);
    // The module is not on the disk in the drive: the side-1 prompt on the
    // screen as it is, then the leaving line and the prompt of the return to
    // MAIN (which can stop the system), then PLOTMENU again without going
    // to MAIN, kept as the original behaves.
    con_.PrintLine("INSERT SIDE 1 DISK, PRESS RETURN");
    s_.ReadLine("TO CONTINUE:");
    con_.Locate(23, 1);
    con_.PrintLine("RETURNING TO MAIN MENU   ");
    s_.Side1Prompt();
    s_.trap().Clear();
  }
}

}  // namespace

void HowModule(Pc& pc) {
  How how(pc);
  how.Run();
}

}  // namespace plot
