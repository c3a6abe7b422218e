#include "season/season1.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/basic_text.h"
#include "platform/error_codes.h"
#include "season/season_handover.h"
#include "shared/chosen_vegetables.h"
#include "shared/garden_description.h"
#include "shared/session.h"

namespace plot {
namespace {

// Error locations of SEASON1's guarded steps.
enum Location : int {
  kLocDescription = 110,
  kLocChosen = 120,
  kLocHandOver = 200,
};

class Season1 {
 public:
  explicit Season1(Pc& pc) : pc_(pc), con_(pc.console), s_(pc) {}
  void Run();

 private:
  void Start();
  // False when the user typed "!" or ESC, or GNAME.GT could not be written:
  // SEASON2 is started at once with the block as it stands.
  bool ConfirmGardenName();
  void GatherGardenData();
  [[noreturn]] void NoVegetablesSelected();
  [[noreturn]] void NoVegetablesYet();
  [[noreturn]] void HandOverToSeason2();

  Pc& pc_;
  Console& con_;
  Session s_;
  SeasonHandover block_{};
};

void Season1::Run() {
  Start();
  if (ConfirmGardenName()) GatherGardenData();
  HandOverToSeason2();
}

// SEASON1 has no display set-up of its own: the plain text screen, colour
// off, white on black.
void Season1::Start() {
  con_.FunctionKeyLine(false);
  con_.TextMode(false);
  con_.Width(80);
  con_.Colour(7, 0);
  con_.Clear();
  s_.trap().Clear();
  s_.ReadCurrentName();
}

bool Season1::ConfirmGardenName() { return s_.GardenNameDialog() == NameResult::Ok; }

void Season1::GatherGardenData() {
  GardenDescription garden;
  s_.trap().Check(LoadGardenDescription(pc_.disk, s_.gardenName, &garden), kLocDescription);
  s_.trap().Clear();
  block_.gardenLength = garden.length;
  block_.gardenWidth = garden.width;
  block_.region = garden.region;
  PutHandoverText(block_.regionText, NumberString(garden.region));

  std::vector<ChosenVegetableRecord> chosen;
  const int err = LoadChosenVegetables(pc_.disk, s_.gardenName, &chosen);
  // Only the names are taken: a people count that does not fit is no matter here.
  if (err != kOk && err != kErrOverflow) {
    s_.trap().Check(err, kLocChosen);
    s_.trap().Clear();
    NoVegetablesSelected();
  }
  const int count = std::min(static_cast<int>(chosen.size()), kSeasonNameCapacity);
  for (int i = 0; i < count; ++i) PutHandoverText(block_.vegetableNames[i], chosen[static_cast<std::size_t>(i)].name);
  block_.vegetableCount = static_cast<float>(count);
  if (count == 0) NoVegetablesYet();

  con_.Clear();
  con_.PrintAt(5, 5, "WORKING ON GARDEN " + s_.gardenName);
  con_.PrintLine();
}

void Season1::NoVegetablesSelected() {
  con_.PrintAt(con_.CursorRow(), 3, "YOU HAVE NOT SELECTED ANY VEGETABLES");
  con_.NewLine();
  // The leaving message follows on the same line.
  con_.Print("(OPTION 2), ");
  con_.Beep();
  s_.Pause(s_.PauseSteps());
  s_.LeaveForMain();
}

void Season1::NoVegetablesYet() {
  con_.Clear();
  con_.PrintAt(5, 5, "YOU HAVEN'T SELECTED ANY VEGETABLES");
  con_.PrintAt(6, 5, "YET (OPTION 2)");
  con_.NewLine();
  // Held for a pause, so that the reason is read before MAIN comes back.
  s_.Pause(s_.PauseSteps());
  s_.LeaveForMain();
}

void Season1::HandOverToSeason2() {
  PutHandoverText(block_.gardenName, s_.gardenName);
  con_.PrintLine();
  for (;;) {
    con_.Clear();
    con_.PrintLine(" ");
    s_.trap().Clear();
    s_.trap().Raise(pc_.program.ChainWith("A:SEASON2.GT", block_), kLocHandOver);
    con_.Clear();
    con_.PrintLine("INSERT SIDE 1 DISK, PRESS RETURN TO CONTINUE");
    const std::string key = s_.ReadKey();
    if (key == "!" || key == kEscapeText) s_.LeaveForMain();
    con_.PrintLine();
    s_.trap().Clear();
  }
}

}  // namespace

void Season1Module(Pc& pc) {
  Season1 season1(pc);
  season1.Run();
}

}  // namespace plot
