#include "layout/plotmenu.h"

#include <string>

#include "shared/session.h"

namespace plot {
namespace {

constexpr long kRefusalPauseSteps = 2500;

class PlotMenu {
 public:
  explicit PlotMenu(Pc& pc) : s_(pc), con_(pc.console) {}
  void Run();

 private:
  void ScreenSetUp();
  void ConfirmGarden();
  void DrawMenu();
  // Takes one key of the menu; returns when the menu is to be drawn again.
  void TakeChoice(const std::string& key);
  // "RETURNING TO MAIN MENU" is padded to column 40 only, so the rest of
  // the menu's row 20 stays beside it, kept as the original behaves.
  void ReturnToMain() { s_.ReturnToMain(); }

  Session s_;
  Console& con_;
};

void PlotMenu::ScreenSetUp() {
  s_.DisplaySetup();
  // PLOTMENU uses the blue background whatever the display.
  s_.background = 1;
  con_.TextMode(true);
  con_.Width(80);
  s_.NormalColour();
  con_.Clear();
  s_.trap().Clear();
}

// "?" shows the menu's help and goes on to the menu with the name GNAME.GT
// held; "!" and ESC (and a GNAME.GT that cannot be written) leave as the
// menu's choice 4 does.
void PlotMenu::ConfirmGarden() {
  s_.ReadCurrentName();
  if (s_.GardenNameDialog() == NameResult::Leave) ReturnToMain();
}

void PlotMenu::DrawMenu() {
  con_.Clear();
  s_.DrawFrame();
  struct Line {
    int row, column;
    const char* text;
  };
  static constexpr Line kLines[] = {
      {5, 25, "    HOW Menu"},
      {7, 10, "1 - Have the computer layout the vegetables picked in WHAT"},
      {8, 14, "in the garden you described in WHERE"},
      {10, 10, "2 - Display the layout done in 1 on the graphics monitor, or"},
      {11, 14, "display previously saved layout of the garden"},
      {13, 10, "3 - Like 2 for monochrome monitor or printer"},
      {15, 10, "4 - To return to the MAIN MENU"},
      {17, 25, "(Option 1 usually done at least"},
      {18, 25, " once before options 2 or 3)"},
  };
  for (const Line& line : kLines) con_.PrintAt(line.row, line.column, line.text);
  con_.Locate(20, 25);
  con_.PrintLine("Press the number of your choice");
}

void PlotMenu::TakeChoice(const std::string& key) {
  // "!" leaves for MAIN as choice 4 does and, when MAIN is not on the disk,
  // comes back for the menu.
  const Taken taken = s_.TakeSpecial(key, "HT");
  if (taken == Taken::AskAgain) return;
  if (taken == Taken::Closing) {
    ReturnToMain();  // ESC: as choice 4
    return;
  }
  con_.Locate(con_.CursorRow(), 10);
  con_.PrintLine("Choice=" + key);
  if (key == "1") {
    s_.HandOver("HOW.GT");
  } else if (key == "2") {
    s_.HandOver("A:PLOTGFX.GT");
  } else if (key == "3") {
    s_.HandOver("PLOTTEXT.GT");
  } else if (key == "4") {
    ReturnToMain();
  } else {
    con_.Beep();
    con_.Locate(con_.CursorRow(), 2);
    con_.PrintLine("Please press 1 or 2 or 3 or 4");
    s_.Pause(kRefusalPauseSteps);
  }
}

void PlotMenu::Run() {
  ScreenSetUp();
  ConfirmGarden();
  for (;;) {
    DrawMenu();
    TakeChoice(s_.ReadKey());
  }
}

}  // namespace

void PlotMenuModule(Pc& pc) {
  PlotMenu menu(pc);
  menu.Run();
}

}  // namespace plot
