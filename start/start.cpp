#include "start/start.h"

#include <filesystem>
#include <system_error>

#include "platform/error_codes.h"
#include "platform/picture.h"
#include "shared/session.h"
#include "start/first_run.h"

namespace plot {
namespace {

constexpr int kLocHandOver = 1;

std::string RunningProgramPath() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

// The title picture on the colour display. A missing or broken picture is
// not trapped: the system stops with the run-time's plain report.
void ShowPicture(Session& s) {
  Console& con = s.console();
  con.GraphicsMode(true);
  con.Clear();
  con.FunctionKeyLine(false);
  con.GraphicsColours(17, 0);
  if (int err = LoadPicture(s.pc().disk, con, "A:LOGO.BAS")) {
    con.Locate(1, 1);
    con.PrintLine(RuntimeErrorText(err));
    s.StopSystem();
  }
  s.Pause(s.PauseSteps());
  con.Locate(25, 1);
  s.ReadLineBare("Press ENTER to continue");
}

void TitleScreen(Session& s) {
  Console& con = s.console();
  con.TextMode(true);
  con.Width(80);
  con.Colour(7, 1);
  con.Clear();
  s.DrawFrame();
  con.PrintAt(2, 28, "The Plot Planner");
  con.PrintAt(3, 33, "Garden Planning");
  con.PrintAt(5, 17, "Plans what, how much, where and when to plant your garden");
  con.PrintAt(8, 32, "Useful Features", 1, 7);
  con.PrintAt(9, 25, "        You may press:            ");
  con.PrintAt(11, 23, "   ?    - Anytime you have a question");
  con.PrintAt(13, 23, "ESC Key - To SAVE what you are doing");
  con.PrintAt(14, 23, "          and return to MAIN MENU");
  con.PrintAt(16, 23, "   !    - To STOP what you are doing");
  con.PrintAt(17, 23, "          and return to MAIN MENU");
  con.PrintAt(23, 30, "Press ENTER to continue");
}

}  // namespace

void StartModule(Pc& pc) {
  FillNewDiskette(DeliveredDataDir(RunningProgramPath()), pc.disk.CurrentDir(), pc.disk.DriveADir());

  Session s(pc);
  Console& con = pc.console;
  s.DisplaySetup(false);
  con.Clear();
  if (s.monoActive == 0) ShowPicture(s);
  con.FunctionKeyLine(false);

  bool redraw = true;
  for (;;) {
    if (redraw) TitleScreen(s);
    redraw = false;
    const std::string key = s.ReadKey();
    // "!" and ESC stop the system.
    if (s.TakeSpecial(key, "HH") == Taken::AskAgain) {
      redraw = true;
      continue;
    }
    con.Clear();
    s.trap().Check(pc.program.Chain("MAIN.GT"), kLocHandOver);
    // MAIN is not on the disk in the drive.
    s.trap().Clear();
    con.Clear();
    con.PrintAt(22, 30, "Insert SIDE 1 Disk, and");
    con.PrintAt(23, 30, "Press ENTER to continue");
  }
}

}  // namespace plot
