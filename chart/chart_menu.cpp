#include "chart/chart_modules.h"
#include "shared/session.h"

namespace plot {
namespace {

constexpr int kLocDatesEditor = 100;

// Shown each time CHART starts, also when an editor comes back to it.
void Introduction(Session& s) {
  Console& con = s.console();
  con.PrintAt(5, 20, "You do not need to use this option");
  con.PrintAt(6, 20, "for normal garden description");
  con.PrintAt(8, 20, "You use this option to view");
  con.PrintAt(9, 20, "planting charts, or to change them");
  con.Locate(11, 20);
  s.ReadLine("Press ENTER to continue");  // whatever is typed is ignored
}

void DrawChartMenu(Session& s) {
  Console& con = s.console();
  con.Clear();
  s.DrawFrame();
  con.PrintAt(5, 25, "Please enter table of interest");
  con.PrintAt(7, 25, "1 - Plant dimension table");
  con.PrintAt(9, 25, "2 - Garden layout parameters");
  con.PrintAt(11, 25, "3 - Plant/Harvest dates");
  con.PrintAt(13, 25, "4 - To return to MAIN MENU");
  con.PrintAt(20, 20, "Press the number of your choice");
}

// The dates editor lies on side 2 of the program disk, on drive A.
void StartDatesEditor(Session& s) {
  Console& con = s.console();
  s.trap().Clear();
  con.Clear();
  con.PrintLine(" ");
  s.trap().Check(s.pc().program.Chain("A:DAYTAB.GT"), kLocDatesEditor);
  con.Clear();
  s.ReadLine("INSERT SIDE 2 DISK, PRESS RETURN TO CONTINUE");
  s.trap().Clear();
}

// One round of the menu: returns to have it drawn again, or hands over.
void ChartMenu(Session& s) {
  Console& con = s.console();
  DrawChartMenu(s);
  const std::string key = s.ReadKey();
  // "!" and ESC are taken as "4", without the echo: "!" has been to MAIN
  // already and is back only when MAIN could not be started.
  const Taken taken = s.TakeSpecial(key, "CT");
  if (taken == Taken::AskAgain) return;
  const bool toMain = taken == Taken::Closing || key == "4";
  if (taken == Taken::Answer) {
    // Kept as the original behaves: the key is shown as it stands.
    con.Locate(21, 10);
    con.PrintLine("CHOICE=" + key);
  }
  // A module that cannot be started leads to its side prompt and back here.
  if (key == "1") {
    s.HandOver("DIMTAB.GT");
  } else if (key == "2") {
    s.HandOver("LAYTAB.GT");
  } else if (key == "3") {
    StartDatesEditor(s);
  } else if (toMain) {
    s.ReturnToMain();
  } else {
    con.Beep();
    con.PrintLine("Please press 1 or 2 or 3 or 4");
    s.Pause(s.profile().pauseSteps);
  }
}

}  // namespace

void ChartModule(Pc& pc) {
  Session s(pc);
  pc.console.FunctionKeyLine(false);
  s.DisplaySetup();
  s.trap().Clear();
  Introduction(s);
  for (;;) ChartMenu(s);
}

}  // namespace plot
