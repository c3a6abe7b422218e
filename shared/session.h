#pragma once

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
enum class Special { None, Help, Stop, Escape };
Special Classify(std::string_view entry);

enum class ClosingAnswer { More, LeaveWithoutSaving, Save };

enum class NameResult { Ok, Leave, Help };

class Session {
 public:
  explicit Session(Pc& pc);

  Pc& pc() { return pc_; }
  Console& console() { return pc_.console; }
  const ModuleProfile& profile() const { return profile_; }
  ErrorTrap& trap() { return trap_; }

  // --- display (the state every module derives at its start) ----------------
  int adapterCode = 0;   // 2 for colour memory, plus 1 for monochrome memory
  int monoActive = 0;    // 1 when the monochrome display is the active one
  int background = 0;    // 1 (blue) on the colour display, 0 on the monochrome one
  int NormalForeground() const { return 7; }
  int HighlightForeground() const { return background; }

  // Probes, the internal-error stop, the switch to the colour display and,
  // unless textScreen is false, the 80-column text screen of step 7.
  void DisplaySetup(bool textScreen = true);
  // The variant of PLOTTEXT and PLOTEDIT: switch to the monochrome display
  // when it is present and not active.
  void SwitchToMono();
  void NormalColour() { pc_.console.Colour(7, background); }
  void HighlightColour() { pc_.console.Colour(background, 7); }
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
  void Pause(long steps) { pc_.program.Pause(steps); }
  void Blank(int row, int fromColumn, int toColumn);

  // --- leaving ---------------------------------------------------------------------
  // The module's return to MAIN: leaving message, hand-over, and the side-1
  // prompt and retry loop. Returns only for modules whose side-1 prompt goes
  // back to their menu.
  void ReturnToMain();
  // Hands over to fileName with the side-1 loop of the module (no leaving
  // message). Returns only when the module goes back to its menu.
  void HandOver(std::string_view fileName);
  // Shows the module's side-1 prompt and reads the answer; stops the system
  // when the module allows "!" or ESC to do that.
  void Side1Prompt();
  [[noreturn]] void StopSystem() { pc_.program.Stop(); }

  // --- closing screen ----------------------------------------------------------------
  ClosingAnswer ClosingScreen();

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

}  // namespace plot
