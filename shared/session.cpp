/*
 * Runs the dialogue services a module shares: it probes and switches displays, reads guarded
 * input, shows help and closing screens, and hands control to the next program. Classify first
 * decides what a key or line means, and TakeSpecial turns that into help, a departure or an answer
 * for the caller. Wording, rows, pauses and retry rules come from the module's profile, so one
 * path serves modules that behave differently. Failures of input, help files and hand-overs go to
 * the error trap, which is cleared before the dialogue goes on. DisplaySetup sets the background
 * that the colour helpers read, so it runs before they do.
 */
#include "shared/session.h"

#include <utility>

#include "platform/basic_text.h"
#include "platform/error_codes.h"
#include "shared/record_fields.h"
#include "shared/row_text.h"

namespace plot {
namespace {

constexpr int kProbeOffset = 10;
constexpr uint8_t kProbeValue = 99;

// The underline cursor of each display, by its scan lines.
constexpr int kColourCursorStartLine = 6;
constexpr int kColourCursorEndLine = 7;
constexpr int kMonoCursorStartLine = 12;
constexpr int kMonoCursorEndLine = 13;

// The menu of three choices, and the rows its refusal is shown on.
constexpr int kMenuRefusalRow = 19;
constexpr int kMenuColumn = 25;

// Error locations of the shared services (module steps use their own).
enum Location : int {
  kLocHandOver = 9001,
  kLocHelpOpen = 9010,
  kLocHelpRead = 9011,
  kLocNameOpen = 9020,
  kLocNameRead = 9021,
  kLocNameSave = 9022,
  kLocLineRead = 9030,
};

}  // namespace

// The whole entry must match: "?" alone is help, while "?A" and an empty entry are None and stay
// the caller's business.
Special Classify(std::string_view entry) {
  if (entry == "?") return Special::Help;
  if (entry == "!") return Special::Stop;
  if (entry == kEscapeText) return Special::Escape;
  return Special::None;
}

// The trap is built from profile_, so the profile must be initialised before it. The callback set
// below holds this Session's address, so the Session has to stay where it was created for as long
// as the trap may call it.
Session::Session(Pc& pc) : pc_(pc), profile_(ProfileOf(pc.program.Name())), trap_(pc, profile_) {
  trap_.leaveForMain = [this] { LeaveForMain(); };
  // The pictures of the screen are named after the garden GNAME.GT holds.
  pc.pictures.NameGardenBy([&disk = pc.disk] { return GardenNameOnDisk(disk); });
}

// --- display ----------------------------------------------------------------------------

namespace {

// Memory is present when a written byte reads back. The byte found there is put back afterwards,
// so a probe leaves the visible screen as it was.
bool ProbeAnswers(Console& con, uint16_t segment) {
  const uint8_t remembered = con.Peek(segment, kProbeOffset);
  con.Poke(segment, kProbeOffset, kProbeValue);
  const bool answers = con.Peek(segment, kProbeOffset) == kProbeValue;
  con.Poke(segment, kProbeOffset, remembered);
  return answers;
}

bool EquipmentSaysMono(Console& con) {
  return (con.Peek(kBiosDataSegment, kEquipmentOffset) & kEquipmentVideoMask) == kEquipmentVideo80x25Mono;
}

}  // namespace

void Session::ProbeDisplays() {
  Console& con = pc_.console;
  // Starts from 0 so that a repeated probe does not add to an earlier result. Colour memory alone
  // gives 2, monochrome alone 1, both 3.
  adapterCode = 0;
  if (ProbeAnswers(con, kColourSegment)) adapterCode = kColourAdapter;
  if (ProbeAnswers(con, kMonoSegment)) adapterCode += kMonoAdapter;
  monoActive = EquipmentSaysMono(con) ? 1 : 0;
}

void Session::SwitchToColourWhenBoth(const ColourSwitch& colourSwitch) {
  if (monoActive != 1 || adapterCode != kBothAdapters) return;
  Console& con = pc_.console;
  con.PrintLine(colourSwitch.line);
  if (colourSwitch.beep) con.Beep();
  // Only the video bits of the equipment byte are exchanged; the others describe other hardware
  // and are kept. The byte is changed before the mode calls, so that they already find the colour
  // display selected.
  const uint8_t equipment = con.Peek(kBiosDataSegment, kEquipmentOffset);
  con.Poke(kBiosDataSegment, kEquipmentOffset,
           static_cast<uint8_t>((equipment & ~kEquipmentVideoMask) | kEquipmentVideo40x25Colour));
  con.GraphicsMode(true);
  con.TextMode(true);
  con.Width(40);
  con.CursorShape(true, kColourCursorStartLine, kColourCursorEndLine);
  monoActive = 0;
}

void Session::DisplaySetup(bool textScreen) {
  Console& con = pc_.console;
  ProbeDisplays();
  if (adapterCode == 0) {
    con.PrintLine(profile_.internalErrorLine);
    StopSystemOnError("no display memory answers");
  }
  // The switch may set monoActive to 0, so background is derived only after it. In the other order
  // a machine just switched to colour would keep the background of the monochrome display.
  SwitchToColourWhenBoth({.line = "SWITCHING TO GRAPHICS DISPLAY", .beep = true});
  background = monoActive == 0 ? 1 : 0;
  if (!textScreen) return;
  con.TextMode(true);
  con.Width(80);
  NormalColour();
  con.Clear();
}

void Session::SwitchToMono() {
  Console& con = pc_.console;
  // Probes afresh instead of relying on adapterCode, so this works without an earlier
  // ProbeDisplays; adapterCode itself is not changed.
  const bool monoPresent = ProbeAnswers(con, kMonoSegment);
  monoActive = EquipmentSaysMono(con) ? 1 : 0;
  if (monoPresent && monoActive == 0) {
    con.PrintLine("SWITCHING TO MONOCHROME SCREEN");
    con.Poke(kBiosDataSegment, kEquipmentOffset,
             static_cast<uint8_t>(con.Peek(kBiosDataSegment, kEquipmentOffset) | kEquipmentVideo80x25Mono));
    con.TextMode(true);
    con.Width(40);
    con.Width(80);
    con.CursorShape(true, kMonoCursorStartLine, kMonoCursorEndLine);
    monoActive = 1;
  }
}

void Session::DrawFrame() {
  Console& con = pc_.console;
  std::string bar;
  // The bar is a string repeated 78 times because the glyph takes more than one byte. With a
  // corner at each end it fills the 80 columns.
  for (int i = 0; i < 78; ++i) bar += "═";
  con.PrintAt(25, 1, "╚" + bar + "╝");
  for (int row = 2; row <= 23; ++row) {
    con.PrintAt(row, 1, "║");
    con.PrintAt(row, 80, "║");
  }
  con.PrintAt(1, 1, "╔" + bar + "╗");
}

// --- input --------------------------------------------------------------------------------

std::string Session::ReadLine(std::string_view prompt) { return ReadGuardedLine(prompt, true); }

std::string Session::ReadLineBare(std::string_view prompt) { return ReadGuardedLine(prompt, false); }

// A line too long for the reader may have run over several rows and
// scrolled the screen: the screen is put back as it was before the prompt,
// the trap shows "ILLEGAL, RE-ENTER", and the same prompt comes again in its
// own place. A message the trap leaves standing is held for the module's
// pause and then goes too.
std::string Session::ReadGuardedLine(std::string_view prompt, bool questionMark) {
  Console& con = pc_.console;
  // Taken once, before the first prompt, so every retry starts from the same picture and no
  // refused line piles up on the screen.
  const Console::ScreenCopy before = con.CopyScreen();
  for (;;) {
    std::string line;
    const int err = questionMark ? con.LineInput(prompt, &line) : con.LineInputBare(prompt, &line);
    if (err == kOk) return line;
    con.RestoreScreen(before);
    trap_.Check(err, kLocLineRead);
    trap_.Clear();
    if (profile_.trap.full && profile_.trap.blankToColumn == 0) Pause(profile_.pauseSteps);
    con.RestoreScreen(before);
  }
}

void Session::Blank(int row, int fromColumn, int toColumn) {
  // Both columns are inclusive: 5 to 8 writes 4 blanks. A reversed range writes nothing, which
  // also keeps the count from going negative and turning into a huge size.
  if (toColumn < fromColumn) return;
  pc_.console.PrintAt(row, fromColumn, std::string(static_cast<std::size_t>(toColumn - fromColumn + 1), ' '));
}

void Session::Message(int row, int column, std::string_view text, long pauseSteps, int blankWidth) {
  Console& con = pc_.console;
  con.PrintAt(row, column, text);
  con.Beep();
  Pause(pauseSteps);
  const int width = blankWidth > 0 ? blankWidth : column - 1 + static_cast<int>(text.size());
  // A message longer than the line wrapped onto the rows below: blank them too.
  const int columns = con.Columns();
  // A blankWidth shorter than the text is raised to the text's end, so no tail stays behind. With
  // 80 columns, 100 characters from column 1 blank 80 columns on the first row and 20 on the next;
  // the loop stops at row 25.
  const int used = std::max(width, column - 1 + static_cast<int>(text.size()));
  for (int r = row, left = used; left > 0 && r <= 25; ++r, left -= columns) Blank(r, 1, std::min(left, columns));
}

Taken Session::TakeSpecial(std::string_view entry, std::string_view helpTopic) {
  switch (Classify(entry)) {
    case Special::Help: ShowHelp(helpTopic); return Taken::AskAgain;
    case Special::Stop:
      // StopSystem does not return, so the lines after it are for modules that do not stop.
      // ReturnToMain comes back only after a failed hand-over, and the profile then decides
      // whether the caller asks again or carries on.
      if (profile_.leaving.stops) StopSystem();
      ReturnToMain();
      return profile_.leaving.failureGoesBack ? Taken::NotLeft : Taken::AskAgain;
    case Special::Escape:
      if (profile_.leaving.stops) StopSystem();
      return Taken::Closing;
    case Special::None: break;
  }
  return Taken::Answer;
}

// --- leaving --------------------------------------------------------------------------------

void Session::Side1Prompt() {
  Console& con = pc_.console;
  const LeavingProfile& l = profile_.leaving;
  con.Clear();
  if (!l.side1Line.empty()) con.PrintLine(l.side1Line);
  const std::string answer = ReadLine(l.side1Prompt);
  if (l.side1Stops && (answer == "!" || answer == kEscapeText)) StopSystem();
}

void Session::HandOver(std::string_view fileName) {
  for (;;) {
    trap_.Clear();
    // Coming back from Chain is treated as a failed hand-over: the trap gets the error, the user
    // gets the side-1 prompt, and the same file is tried again unless the module returns to its
    // menu.
    const int err = pc_.program.Chain(fileName);
    trap_.Raise(err, kLocHandOver);
    Side1Prompt();
    trap_.Clear();
    if (profile_.leaving.backToMenu) return;
  }
}

void Session::ShowLeavingMessage() { ShowLeavingLine(profile_.leaving.message); }

void Session::ShowLeavingLine(std::string text) {
  Console& con = pc_.console;
  const LeavingProfile& l = profile_.leaving;
  // An empty text leaves the screen alone, even when the profile asks for clearing first.
  if (text.empty()) return;
  if (l.clearFirst) con.Clear();
  text = PaddedTo(std::move(text), l.padToColumn);
  if (l.row > 0) con.Locate(l.row, 1);
  con.PrintLine(text);
}

void Session::ReturnToMain() {
  const LeavingProfile& l = profile_.leaving;
  std::string file = "MAIN.GT";
  std::string message = l.message;
  if (l.lineEndFirst) {
    pc_.console.Print(" ");
    pc_.console.NewLine();
  }
  for (;;) {
    ShowLeavingLine(message);
    trap_.Clear();
    trap_.Raise(pc_.program.Chain(file), kLocHandOver);
    // There are two ways back to the caller: this one skips the side-1 prompt, while backToMenu
    // below returns after it. Otherwise the loop tries again, from the second round on with the
    // retry file and message if the profile names one.
    if (l.failureGoesBack) {
      trap_.Clear();
      return;
    }
    Side1Prompt();
    trap_.Clear();
    if (l.backToMenu) return;
    if (!l.retryFile.empty()) {
      file = l.retryFile;
      message = l.retryMessage;
    }
  }
}

void Session::LeaveForMain() {
  // ReturnToMain may return for some profiles; the loop turns that into another attempt, which
  // keeps the promise of never returning.
  for (;;) ReturnToMain();
}

// --- closing screen ----------------------------------------------------------------------------

ClosingAnswer Session::ClosingScreen(bool* escapeTyped) {
  Console& con = pc_.console;
  const ClosingProfile& c = profile_.closing;
  for (;;) {
    con.Clear();
    con.PrintAt(c.moreRow, c.moreColumn, c.moreLine);
    // The rest of the screen is placed relative to the MORE line: with moreRow 10 the explanation
    // is on rows 11 and 12, the ENTER lines on 14 and 15, and the answer on 16.
    const int first = c.moreRow + 1;
    con.PrintAt(first, 1, c.explain1);
    con.PrintAt(first + 1, 1, c.explain2);
    con.PrintAt(first + 3, 1, c.enter1);
    con.PrintAt(first + 4, 1, c.enter2);
    con.Locate(first + 5, 1);
    const std::string answer = ReadLine();
    switch (Classify(answer)) {
      case Special::Help: ShowHelp("DN"); continue;
      case Special::Stop: return ClosingAnswer::LeaveWithoutSaving;
      case Special::Escape:
        // Set before the redraw test, so the flag survives a redraw and whatever is answered next.
        // It is never set to false here; the caller initialises it.
        if (escapeTyped) *escapeTyped = true;
        if (c.escapeRedraws) continue;
        return ClosingAnswer::Save;
      case Special::None: break;
    }
    if (answer == "MORE" || (c.lowerMore && answer == "more")) return ClosingAnswer::More;
    return ClosingAnswer::Save;
  }
}

void Session::ClosingScreenOrMore(const std::function<void()>& save) {
  switch (ClosingScreen()) {
    case ClosingAnswer::More: return;
    // No break is needed in these cases, since LeaveForMain never returns. Saving runs first,
    // while the module still has control.
    case ClosingAnswer::LeaveWithoutSaving: LeaveForMain();
    case ClosingAnswer::Save: save(); LeaveForMain();
  }
}

// --- menus -------------------------------------------------------------------------------------

void Session::RunThreeChoiceMenu(const ThreeChoiceMenu& menu) {
  Console& con = pc_.console;
  for (;;) {
    con.Clear();
    DrawFrame();
    con.PrintAt(menu.gardenRow, 5, "Working on garden " + std::string(menu.gardenName));
    int row = menu.firstRow;
    for (std::string_view line : {menu.firstChoice, menu.secondChoice, std::string_view("3 - Return to MAIN MENU"),
                                  std::string_view("Press the number of your choice")}) {
      con.PrintAt(row, kMenuColumn, line);
      row += 2;
    }
    // The inner loop reads keys without redrawing. Leaving it with break draws the whole menu
    // again, as needed after help or a choice that used the screen; a refused key continues
    // instead, so the menu stays in view.
    for (;;) {
      const std::string key = ReadKey();
      const Taken taken = TakeSpecial(key, "MN");
      if (taken == Taken::AskAgain) break;
      if (taken == Taken::Closing || key == "3") {
        menu.closing();
      } else if (key == "1") {
        menu.first();
      } else if (key == "2") {
        menu.second();
      } else {
        RefuseMenuKey(kMenuRefusalRow, "Please enter 1 or 2 or 3", menu.refusalBlankWidth);
        continue;
      }
      break;
    }
  }
}

void Session::RefuseMenuKey(int row, std::string_view text, int blankWidth) {
  Message(row, 1, text, PauseSteps(), blankWidth);
  pc_.console.PrintAt(row + 1, kMenuColumn, "Press the number of your choice");
}

// --- print screen ----------------------------------------------------------------------------

PrintChoice Session::PrintScreen(bool helpSkips) {
  Console& con = pc_.console;
  for (;;) {
    con.Clear();
    con.PrintAt(5, 25, "Press  /  to skip print");
    const std::string key = ReadKey();
    const Taken taken = TakeSpecial(key, "SL");
    // AskAgain can also follow a "!" whose hand-over failed, so the key is tested too: only a real
    // help request skips the print.
    if (taken == Taken::AskAgain && helpSkips && key == "?") return PrintChoice::Skip;
    if (taken == Taken::AskAgain) continue;
    if (taken == Taken::Closing) return PrintChoice::Closing;
    if (key == "/") return PrintChoice::Skip;
    con.PrintAt(5, 25, "Press F10 to interrupt print   ");
    con.Locate(6, 25);
    // The line read here is discarded, so even "!" or ESC starts the print; leaving is possible
    // only at the key before it.
    ReadLine("Press ENTER to start print");
    return PrintChoice::Print;
  }
}

// --- help ----------------------------------------------------------------------------------------

void Session::ShowHelp(std::string_view code) {
  Console& con = pc_.console;
  const HelpProfile& h = profile_.help;
  // The counter starts at 1 and is raised before each line, so a page holds exactly pageLimit
  // lines: with pageOffset 2, the prompt comes after 18.
  const int pageLimit = 20 - h.pageOffset;
  bool side = false;
  InputFile file;
  for (;;) {
    trap_.Clear();
    con.Clear();
    // Check gives true on a failure, so a successful open leaves the loop. After a failure the
    // user may change disks and try again, or type "!" to go on without a file; the reading part
    // is then skipped.
    if (!trap_.Check(pc_.disk.OpenInput("A:HELP.GT", &file), kLocHelpOpen)) break;
    if (!h.side2Prompt) break;
    if (h.sideFlagBeforePrompt) side = true;
    con.PrintLine("INSERT SIDE 2 DISK");
    if (ReadLine(h.side2InputPrompt) == "!") break;
    side = true;
  }
  if (file.IsOpen()) {
    int lineCounter = 1;
    bool found = false;
    std::string item;
    while (!trap_.Check(file.ReadItem(&item), kLocHelpRead)) {
      const bool header = !item.empty() && item[0] == '=';
      if (header && found) break;
      // A topic starts at an item such as "=MN", whose second and third characters are the code,
      // and runs to the next item starting with "=". An unknown code shows no text, only the
      // closing prompt.
      if (header && item.size() >= 3 && std::string_view(item).substr(1, 2) == code) {
        found = true;
        continue;
      }
      if (!found) continue;
      ++lineCounter;
      con.PrintLine(item);
      if (lineCounter > pageLimit) {
        ReadLine(h.pagePrompt);
        lineCounter = 1;
      }
    }
  }
  file.Close();
  // Reading to the end of the file also ends in an error, so the trap is cleared before the next
  // prompt.
  trap_.Clear();
  // Once side 2 has been asked for, the closing prompt can have the user put side 1 back before
  // the module needs its own files again.
  if (side && !h.side1ClosingPrompt.empty()) ReadLine(h.side1ClosingPrompt);
  else ReadLine(h.plainClosingPrompt);
  con.Clear();
}

// --- the current garden ----------------------------------------------------------------------------

std::string GardenNameProblem(std::string_view name) {
  if (!name.empty() && name[0] == '.') return "Name cannot start with a period...";
  for (char ch : name) {
    // A comma or a double quote would change how GNAME.GT reads back.
    if (ch == '/' || ch == ':' || ch == ',' || ch == '"') return "Name cannot hold / : , or \"...";
    // The cast keeps characters from 128 up from counting as negative, and so as control keys,
    // where char is signed.
    if (static_cast<unsigned char>(ch) < 32) return "Name cannot hold control keys...";
  }
  return {};
}

std::string GardenNameOnDisk(const Disk& disk) {
  InputFile file;
  std::string name;
  // A failed open skips the read, and either failure clears the name, so a partly read item is
  // never returned.
  if (disk.OpenInput("GNAME.GT", &file) != kOk || file.ReadItem(&name) != kOk) name.clear();
  file.Close();
  return name;
}

void Session::ReadCurrentName() {
  gardenName.clear();
  InputFile file;
  if (!trap_.Check(pc_.disk.OpenInput("GNAME.GT", &file), kLocNameOpen)) {
    std::string name;
    // Read into a local first, so that gardenName stays empty when the read fails.
    if (!trap_.Check(file.ReadItem(&name), kLocNameRead)) gardenName = name;
    file.Close();
  }
  trap_.Clear();
}

int Session::SaveCurrentName() {
  OutputFile out;
  int err = pc_.disk.OpenOutput("GNAME.GT", &out);
  // Written as the item reader reads it back whole (a name that a hand put
  // in the file with leading blanks keeps them).
  if (!err) err = out.WriteLine(TextField(gardenName));
  // The result of Close counts as part of the save: a write that succeeded is not yet a saved
  // name. The error is returned without using the trap, so that the dialogue can judge it first.
  if (!err) err = out.Close();
  return err;
}

NameResult Session::GardenNameDialog() {
  Console& con = pc_.console;
  const NameDialogProfile& d = profile_.nameDialog;
  int promptRow = 1;
  auto showCurrent = [&] {
    if (gardenName.empty()) return;
    con.Clear();
    con.PrintAt(d.currentRow, 1, d.currentText + gardenName);
    con.PrintAt(d.currentRow + 1, 1, d.confirmText);
    // With currentRow 5 the name is on row 5, the confirmation on 6 and the prompt on 7. Without a
    // current name the prompt stays on row 1.
    promptRow = d.currentRow + 2;
  };
  showCurrent();
  con.Locate(promptRow, 1);
  for (;;) {
    const std::string line = ReadLine(d.prompt);
    const Special special = Classify(line);
    if (special == Special::Help) {
      ShowHelp(d.helpTopic);
      if (d.helpEndsDialog) return NameResult::Help;
      // The help clears the screen; the current-garden lines come back with
      // the prompt.
      showCurrent();
      con.Locate(promptRow, 1);
      continue;
    }
    if (special == Special::Stop || special == Special::Escape) return NameResult::Leave;
    // A bare ENTER confirms the current name; when there is none, the length is 0 and the length
    // message follows.
    const std::string name = line.empty() ? gardenName : line;
    const int length = static_cast<int>(name.size());
    std::string problem;
    if (length < 2 || (d.upperBound && length > 8)) {
      problem = d.lengthMessage;
      // A name of the wrong length is still kept as the current one, so the next bare ENTER tests
      // it again. A name refused for its characters is not kept.
      gardenName = name;
    } else {
      // A name that cannot be a file-name stem here is never taken.
      problem = GardenNameProblem(name);
    }
    if (!problem.empty()) {
      Message(con.CursorRow(), 1, problem, PauseSteps(), static_cast<int>(problem.size()));
      if (d.clearOnRetry) {
        con.Clear();
        // Clearing has removed the current-garden lines, so the prompt moves to the top; otherwise
        // only its own row is blanked.
        promptRow = 1;
      } else {
        Blank(promptRow, 1, con.Columns());
      }
      con.Locate(promptRow, 1);
      continue;
    }
    // SaveCurrentName writes this field, so it is set first; it keeps the new name even if the
    // save fails.
    gardenName = name;
    int err = SaveCurrentName();
    // A name confirmed on a disk that cannot be written (a write-protected
    // one, say) is already the one GNAME.GT holds: nothing is lost, so the
    // garden can still be looked at and printed.
    if (err != kOk && GardenNameOnDisk(pc_.disk) == name) err = kOk;
    if (trap_.Check(err, kLocNameSave)) {
      con.PrintLine("GNAME FILE ERROR, CALL HOTLINE");
      // Held as long as the module's other messages, so it is read before
      // the module leaves.
      Pause(profile_.pauseSteps);
      trap_.Clear();
      return NameResult::Leave;
    }
    return NameResult::Ok;
  }
}

}  // namespace plot
