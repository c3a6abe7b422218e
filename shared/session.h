#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/pc.h"
#include "shared/error_trap.h"
#include "shared/profile.h"

// The shared services of one running module: display set-up, the frame, the
// hand-over to MAIN with its side-1 prompt, keys and lines with the special
// entries, messages, the closing screen, the help viewer and the current
// garden name. A module creates one Session on its Pc and uses it for its
// whole run; the Session knows the module by the name its program was
// started with (Program::Name) and takes the module's profile by it.
namespace plot {

// What an entry means before a module looks at its own choices (tried in
// this order: help, stop, escape).
enum class Special { None = 0, Help = 1, Stop = 2, Escape = 3 };
Special Classify(std::string_view entry);

// How Session::TakeSpecial took an entry: an answer for the module's own
// choices, a question to ask again (after a help), the way to the closing
// screen (ESC), or a "!" whose hand-over to MAIN failed in a module that
// then goes on where it was (PLOTEDIT).
enum class Taken { Answer = 0, AskAgain = 1, Closing = 2, NotLeft = 3 };

enum class ClosingAnswer { More = 0, LeaveWithoutSaving = 1, Save = 2 };

enum class PrintChoice { Print = 0, Skip = 1, Closing = 2 };

enum class NameResult { Ok = 0, Leave = 1, Help = 2 };

// The display state's adapter code is the sum of the adapters whose
// display memory answers the probe.
inline constexpr int kMonoAdapter = 1;
inline constexpr int kColourAdapter = 2;
inline constexpr int kBothAdapters = kColourAdapter + kMonoAdapter;

// White: the normal text's foreground and the highlight's background;
// black the reverse.
inline constexpr int kWhite = 7;
inline constexpr int kBlack = 0;

// The switch from the active monochrome display to the colour one: the
// line the module shows first, and whether a beep comes with it.
struct ColourSwitch {
  std::string_view line;
  bool beep = false;
};

// A menu of three numbered choices (WHAT's and SEASON2's) in the frame:
// "Working on garden " and the name at gardenRow, column 5; the choices
// from firstRow on every second row at column 25, "3 - Return to MAIN MENU"
// the last, and the prompt below them. What "1" and "2" do, and the closing
// screen that "3" and ESC lead to.
struct ThreeChoiceMenu {
  std::string_view gardenName;
  int gardenRow = 0;
  int firstRow = 0;
  std::string_view firstChoice;   // "1 - ..."
  std::string_view secondChoice;  // "2 - ..."
  std::function<void()> first;
  std::function<void()> second;
  std::function<void()> closing;
  // How far the refusal of another key is blanked (0: its own length).
  int refusalBlankWidth = 0;
};

class Session {
 public:
  explicit Session(Pc& pc);

  Pc& pc() { return pc_; }
  Console& console() { return pc_.console; }
  const ModuleProfile& profile() const { return profile_; }
  ErrorTrap& trap() { return trap_; }

  // --- display (the state every module derives at its start) ----------------
  int adapterCode = 0;  // kColourAdapter for colour memory, plus kMonoAdapter for monochrome memory
  int monoActive = 0;   // 1 when the monochrome display is the active one
  int background = 0;   // 1 (blue) on the colour display, 0 on the monochrome one
  int NormalForeground() const { return kWhite; }
  int HighlightForeground() const { return background; }
  int HighlightBackground() const { return kWhite; }

  // Probes, the internal-error stop, the switch to the colour display and,
  // unless textScreen is false, the cleared 80-column text screen in the
  // normal colour.
  void DisplaySetup(bool textScreen = true);
  // The probes alone: adapterCode from the display memories that answer and
  // monoActive from the equipment byte (for PLOTGFX's own set-up).
  void ProbeDisplays();
  // With both adapters present and the monochrome display active: the
  // switch's line, its beep, the equipment byte set for 40x25 colour, the
  // colour text mode at 40 columns with its cursor, and monoActive 0.
  void SwitchToColourWhenBoth(const ColourSwitch& colourSwitch);
  // The variant of PLOTTEXT and PLOTEDIT: switch to the monochrome display
  // when it is present and not active.
  void SwitchToMono();
  void NormalColour() { pc_.console.Colour(NormalForeground(), background); }
  void HighlightColour() { pc_.console.Colour(HighlightForeground(), HighlightBackground()); }
  // Text in the highlight colour, leaving the colour of what follows as it was.
  void Highlight(int row, int column, std::string_view text) {
    pc_.console.PrintAt(row, column, text, HighlightForeground(), HighlightBackground());
  }
  // The double-line frame in its drawing order; row 24 has no side bars.
  void DrawFrame();

  // --- input ---------------------------------------------------------------------
  std::string ReadKey() { return pc_.keyboard.Wait(); }
  // A line after prompt + "? ". A line too long for the reader goes to the
  // error trap ("ILLEGAL, RE-ENTER"); what it covered is cleared and the
  // prompt is shown again in its own place.
  std::string ReadLine(std::string_view prompt = {});
  // The prompt-less read of a "Press ENTER" line (no "? ").
  std::string ReadLineBare(std::string_view prompt = {});
  // The module's message pause, in counting steps (from its profile).
  long PauseSteps() const { return profile_.pauseSteps; }
  // Writes the message at row and column, beeps, pauses, and blanks the row
  // from column 1 over blankWidth columns (0 = the message's own length).
  void Message(int row, int column, std::string_view text, long pauseSteps, int blankWidth = 0);

  // The one dispatch of the entries that mean the same at every question.
  // Call it with each key or line read, before looking at the module's own
  // choices:
  //   "?"  shows the help topic and gives AskAgain; the help leaves the
  //        screen cleared, so the caller draws its screen again and asks again;
  //   "!"  leaves for MAIN without saving (ReturnToMain); START and MAIN stop
  //        the system; PLOTMENU and CHART, whose failed hand-over goes back
  //        to their menu, give AskAgain after the side-1 prompt; PLOTEDIT,
  //        whose failed hand-over shows no prompt, gives NotLeft;
  //   ESC  gives Closing: the caller goes to its closing screen; START and
  //        MAIN stop the system;
  //   anything else gives Answer.
  //     const Taken taken = s.TakeSpecial(key, "MN");
  //     if (taken == Taken::AskAgain) continue;
  //     if (taken == Taken::Closing) return ClosingScreen();
  Taken TakeSpecial(std::string_view entry, std::string_view helpTopic);
  void Pause(long steps) { pc_.program.Pause(steps); }
  void Blank(int row, int fromColumn, int toColumn);

  // --- leaving ---------------------------------------------------------------------
  // The module's leaving message (on its row, or at the cursor).
  void ShowLeavingMessage();
  // A leaving line on the module's row, padded as its profile says.
  void ShowLeavingLine(std::string text);
  // The module's return to MAIN: leaving message, hand-over, and the side-1
  // prompt and retry loop (PLOTTEXT retries with its layout menu). Returns
  // only for the modules whose side-1 prompt goes back to their menu
  // (PLOTMENU, CHART) and for PLOTEDIT, whose failed hand-over shows no
  // prompt; the others never come back.
  void ReturnToMain();
  // The return to MAIN that never comes back: a failed hand-over is tried
  // again (after the side-1 prompt) until it succeeds or the user stops the
  // system there. The way out of modules without a menu to go back to (not
  // for PLOTEDIT, which goes on where it was).
  [[noreturn]] void LeaveForMain();
  // Hands over to fileName with the side-1 loop of the module (no leaving
  // message). Returns only when the module goes back to its menu.
  void HandOver(std::string_view fileName);
  // Shows the module's side-1 prompt and reads the answer; stops the system
  // when the module allows "!" or ESC to do that.
  void Side1Prompt();
  // The user's stop of the whole system.
  [[noreturn]] void StopSystem() { pc_.program.Stop(); }
  // The system's own stop after a failure it cannot go on from: the screen
  // stays readable and the reason is reported with it.
  [[noreturn]] void StopSystemOnError(std::string_view reason) { pc_.program.StopOnError(reason); }

  // --- closing screen ----------------------------------------------------------------
  // ESC typed on the way sets *escapeTyped (the chart editors then leave for
  // MAIN).
  ClosingAnswer ClosingScreen(bool* escapeTyped = nullptr);
  // The closing screen as WHERE, WHAT and SEASON2 take it: "!" leaves for
  // MAIN without saving; ENTER, and anything else but MORE, runs save and
  // leaves for MAIN. Returns only for MORE, to go on where ESC was typed.
  void ClosingScreenOrMore(const std::function<void()>& save);

  // --- menus ------------------------------------------------------------------------------
  // Draws the menu and takes its keys through the dispatch (help topic
  // "MN"): "1" and "2" run their choices, "3" and ESC its closing screen,
  // and after each the menu is drawn again. Another key gets "Please enter
  // 1 or 2 or 3" on row 19 (RefuseMenuKey). Never returns: the module
  // leaves from its closing screen.
  [[noreturn]] void RunThreeChoiceMenu(const ThreeChoiceMenu& menu);
  // A key a menu does not take: the message at row, column 1 with a beep
  // and the module's pause, blanked over blankWidth (0: its own length), and
  // "Press the number of your choice" again at column 25 of the next row,
  // kept as the original behaves (not where the menu's own prompt stands).
  void RefuseMenuKey(int row, std::string_view text, int blankWidth = 0);

  // --- print screen -------------------------------------------------------------------
  // The screen before a printout: "Press  /  to skip print" at row 5,
  // column 25 and one key through the dispatch (help topic "SL", then the
  // screen again, or Skip when helpSkips; "!" leaves for MAIN). ESC gives
  // Closing and "/" gives Skip. Any other key puts "Press F10 to interrupt
  // print   " in its place, asks for a line with "Press ENTER to start
  // print" below it and gives Print.
  PrintChoice PrintScreen(bool helpSkips = false);

  // --- help -----------------------------------------------------------------------------
  // Shows the topic from "A:HELP.GT"; returns with the screen cleared.
  void ShowHelp(std::string_view code);

  // --- the current garden ------------------------------------------------------------------
  std::string gardenName;
  // Reads GNAME.GT (a missing or empty file gives an empty name).
  void ReadCurrentName();
  // The garden-name dialogue; Leave means "!" or ESC was typed, or GNAME.GT
  // could not be written (its line is shown): the caller leaves as its own
  // rules say. Help comes back only for modules whose help ends the dialogue.
  NameResult GardenNameDialog();
  // Writes the name to GNAME.GT through an atomic rewrite.
  int SaveCurrentName();

 private:
  std::string ReadGuardedLine(std::string_view prompt, bool questionMark);

  Pc& pc_;
  const ModuleProfile& profile_;
  ErrorTrap trap_;
};

// The reason a garden name cannot name files here, or "" when it can: a
// name is a file-name stem inside the disk folder.
std::string GardenNameProblem(std::string_view name);

// The name GNAME.GT holds, read without the trap: "" when there is none.
std::string GardenNameOnDisk(const Disk& disk);

}  // namespace plot
