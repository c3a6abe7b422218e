#include "main/main_menu.h"

#include "shared/session.h"

namespace plot {
namespace {

struct MenuChoice {
  const char* key;
  const char* moduleFile;
  int location;  // the error location of its hand-over
};

// The keys are tried in this order while the error flag is clear.
constexpr MenuChoice kChoices[] = {
    {.key = "1", .moduleFile = "WHERE.GT", .location = 100},
    {.key = "2", .moduleFile = "WHAT.GT", .location = 101},
    {.key = "3", .moduleFile = "PLOTMENU.GT", .location = 102},
    {.key = "4", .moduleFile = "SEASON1.GT", .location = 103},
    {.key = "5", .moduleFile = "CHART.GT", .location = 104},
};
constexpr char kQuitKey[] = "6";

void DrawMenu(Session& s) {
  Console& con = s.console();
  con.Clear();
  s.DrawFrame();
  con.PrintAt(3, 36, "MAIN MENU");
  con.PrintAt(5, 25, "1 - Describe WHERE you live");
  con.PrintAt(6, 25, "    and your garden dimensions");
  con.PrintAt(8, 25, "2 - Choose WHAT vegetables you want");
  con.PrintAt(10, 25, "3 - Display HOW to layout your garden");
  con.PrintAt(12, 25, "4 - Choose WHEN to plant/harvest");
  con.PrintAt(14, 25, "5 - Add to/modify vegetable chart");
  con.PrintAt(16, 25, "6 - Quit");
  con.PrintAt(20, 25, "Press the number of your choice");
  con.PrintAt(21, 30, "(or ?, ESC, or !)");
}

// Hands over to the chosen module (ends MAIN) or reports that it failed.
void TryChoice(Session& s, const std::string& key) {
  for (const MenuChoice& choice : kChoices) {
    if (s.trap().flag) return;
    if (key == choice.key) s.trap().Check(s.pc().program.Chain(choice.moduleFile), choice.location);
  }
  if (!s.trap().flag && key == kQuitKey) s.StopSystem();
}

}  // namespace

void MainModule(Pc& pc) {
  Session s(pc);
  s.DisplaySetup();
  // MAIN uses the blue background whatever the display.
  s.background = 1;
  pc.console.TextMode(true);
  pc.console.Width(80);
  s.NormalColour();
  pc.console.Clear();
  s.trap().Clear();

  for (;;) {
    DrawMenu(s);
    const std::string key = s.ReadKey();
    // "!" and ESC stop the system.
    if (s.TakeSpecial(key, "MM") == Taken::AskAgain) continue;
    pc.console.PrintAt(22, 25, "Choice=" + key);
    TryChoice(s, key);
    if (s.trap().flag) {
      // The chosen module is not on the disk in the drive.
      pc.console.Clear();
      pc.console.PrintLine("INSERT SIDE 1 DISK, PRESS RETURN");
      s.ReadLine("TO CONTINUE:");
      s.trap().Clear();
      continue;
    }
    pc.console.Beep();
    pc.console.PrintAt(23, 25, "1 thru 6 only please...");
    s.Pause(s.PauseSteps());
  }
}

}  // namespace plot
