#include "layout/plotsync.h"

#include <string>
#include <vector>

#include "layout/revised_quantities.h"
#include "platform/error_codes.h"
#include "shared/charts.h"
#include "shared/chosen_vegetables.h"
#include "shared/layout_file.h"
#include "shared/row_text.h"
#include "shared/session.h"

namespace plot {
namespace {

constexpr int kStatusRow = 23;
constexpr int kStatusPadColumn = 40;

// Error locations of PLOTSYNC's guarded steps.
enum Location : int {
  kLocLayout = 300,
  kLocChart = 400,
  kLocUnits = 520,
  kLocPeople = 530,
  kLocSave = 600,
};

class PlotSync {
 public:
  explicit PlotSync(Pc& pc) : pc_(pc), s_(pc), con_(pc.console) {}
  void Run();

 private:
  bool ReadLayout();
  std::vector<ChosenVegetableRecord> ReviseBeds();
  void Save(const std::vector<ChosenVegetableRecord>& records);
  void ShowStatus(const std::string& text);
  [[noreturn]] void Leave();

  Pc& pc_;
  Session s_;
  Console& con_;
  LayoutTable layout_;
};

void PlotSync::Run() {
  con_.FunctionKeyLine(false);
  con_.TextMode(true);
  con_.Width(40);
  s_.ReadCurrentName();
  con_.Clear();
  con_.PrintLine("REVISING VEGS TABLE BASED ON NEW LAYOUT");
  con_.PrintLine("          FOR GARDEN " + s_.gardenName);
  if (s_.gardenName.size() < 2) {
    con_.PrintLine("NEED AT LEAST 1 CHAR NAME");
    Leave();
  }
  // Without a bed to go by, the old chosen vegetables stay as they are: a
  // table written from no bed would lose them all.
  if (!ReadLayout()) {
    con_.PrintLine("NO BEDS IN LAYOUT, VEGS TABLE KEPT");
    Leave();
  }
  Save(ReviseBeds());
  Leave();
}

// The layout's beds, at most 50; false when there is no file or no bed.
bool PlotSync::ReadLayout() {
  const LayoutLoad load = LoadLayout(pc_.disk, s_.gardenName, kLayoutCapacity, &layout_);
  s_.trap().Check(load.openError, kLocLayout);
  s_.trap().Clear();
  if (load.overflow) ShowLayoutOverflow(con_, kLayoutCapacity);
  return layout_.count > 0;
}

std::vector<ChosenVegetableRecord> PlotSync::ReviseBeds() {
  // A missing chart leaves every bed without units and people.
  std::vector<DimensionRecord> chart;
  s_.trap().Check(ReadChartRecords(pc_.disk, kDimensionChartFile, &chart), kLocChart);
  s_.trap().Clear();
  const std::vector<BedChartValues> values = ChartValuesOfBeds(layout_, chart);
  std::vector<ChosenVegetableRecord> records;
  for (int i = 1; i <= layout_.count; ++i) {
    const RevisedBed revised = ReviseBed(layout_[i], values[static_cast<std::size_t>(i)]);
    if (revised.unitsOverflow) s_.trap().Raise(kErrOverflow, kLocUnits);
    if (revised.peopleOverflow) s_.trap().Raise(kErrOverflow, kLocPeople);
    s_.trap().Clear();
    records.push_back(revised.record);
  }
  return records;
}

// One record per bed, in bed order. A failed save keeps the old file; the
// trap shows why (a failure it passes quietly as "DISK ERROR, NOT SAVED"),
// held for the pause so that it is read before the module leaves.
void PlotSync::Save(const std::vector<ChosenVegetableRecord>& records) {
  ShowStatus("SAVING REVISED VEGETABLE TABLE");
  if (s_.trap().CheckSave(SaveChosenVegetables(pc_.disk, s_.gardenName, records), kLocSave)) s_.Pause(s_.PauseSteps());
  s_.trap().Clear();
}

void PlotSync::ShowStatus(const std::string& text) {
  con_.Locate(kStatusRow, 1);
  con_.Print(PaddedTo(text, kStatusPadColumn));
}

// The old diskette took a moment to load MAIN, which left these lines on
// the screen long enough to be read; the pause stands in for it.
void PlotSync::Leave() {
  s_.Pause(s_.PauseSteps());
  s_.LeaveForMain();
}

}  // namespace

void PlotSyncModule(Pc& pc) {
  PlotSync sync(pc);
  sync.Run();
}

}  // namespace plot
