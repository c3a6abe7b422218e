#include "start/start.h"

#include <cstdio>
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
    s.StopSystemOnError(std::string("A:LOGO.BAS cannot be shown: ") + RuntimeErrorText(err));
  }
  s.Pause(s.PauseSteps());
  con.Locate(25, 1);
  s.ReadLineBare("Press ENTER to continue");
}

// The delivered files that could not be put on the diskette, in one line
// that stays until ENTER (and goes to the log).
void CopyFailureScreen(Session& s, const FillResult& fill) {
  Console& con = s.console();
  const std::string line = FillFailureLine(fill);
  std::fprintf(stderr, "START: %s\n", FillFailureLine(fill, std::string::npos).c_str());
  con.Clear();
  con.Locate(1, 1);
  con.PrintLine(line);
  con.Beep();
  con.Locate(3, 1);
  s.ReadLineBare("Press ENTER to continue");
  con.Clear();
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
  // START runs first, before any save of this run: a temporary file on the
  // drives is what an interrupted save left.
  pc.disk.RemoveStaleTemporaries();
  const FillResult fill = FillDiskette(pc.disk, DeliveredDataDir(RunningProgramPath()));

  Session s(pc);
  Console& con = pc.console;
  s.DisplaySetup(false);
  con.Clear();
  if (!fill.failures.empty()) CopyFailureScreen(s, fill);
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
