#include "where/where.h"

#include <string>
#include <string_view>

#include "platform/basic_text.h"
#include "platform/picture.h"
#include "shared/garden_description.h"
#include "shared/row_text.h"
#include "shared/session.h"
#include "where/garden_picture.h"

namespace plot {
namespace {

constexpr int kQuestionTopRow = 7;
constexpr int kQuestionBottomRow = 23;
constexpr int kQuestionLastColumn = 39;
constexpr int kMessageRow = 24;
constexpr int kDrawingColour = 3;

// Error locations of WHERE's guarded steps.
enum Location : int {
  kLocLoadDescription = 100,
  kLocLoadMap = 500,
  kLocSaveDescription = 900,
};

// What the caller does after a question: go on, or show the closing screen
// (ESC was typed).
enum class Next { Go, Closing };

class Where {
 public:
  explicit Where(Pc& pc) : pc_(pc), s_(pc), con_(pc.console) {}
  void Run();

 private:
  bool ColourDisplay() const { return s_.monoActive == 0; }
  void ScreenSetUp();
  void LoadDescription();

  // --- the garden summary and the question area -------------------------------
  std::string SummaryRow(int row) const;
  void ShowSummary();
  void RewriteSummaryRow(int row);
  void ClearQuestionArea();
  void Message(std::string_view text) { s_.Message(kMessageRow, 1, text, s_.PauseSteps()); }
  bool TypedNumber(const std::string& entry, float* value);
  Taken TakeSpecial(const std::string& entry, std::string_view helpTopic);

  // --- the questions ----------------------------------------------------------------
  Next AskAllQuestions();
  void ReviseMenu();
  Next AskQuestion(int number);
  Next AskSide(const char* heading, const char* helpTopic, const char* refusal, float* feet);
  Next AskLength();
  Next AskWidth();
  Next AskOrientation();
  Next AskOrientationColour();
  Next AskOrientationMono();
  // Takes a typed orientation (1 to 4); other values get their message.
  bool TakeOrientation(const std::string& entry);
  Next AskRowDirection();
  Next AskRowDirectionColour();
  Next AskRowDirectionMono();
  // Takes a typed row direction ("1" or "2" by value); others get their message.
  bool TakeRowDirection(const std::string& entry);
  Next AskRegion();
  Next AskFamilySize();

  // --- drawings -------------------------------------------------------------------------
  void DrawLine(const PixelLine& line) { con_.Line(line.from.x, line.from.y, line.to.x, line.to.y, kDrawingColour); }
  void DrawGarden(const GardenPicture& picture);

  // --- leaving ---------------------------------------------------------------------------
  void SaveDescription();

  Pc& pc_;
  Session s_;
  Console& con_;
  GardenDescription d_;
};

// --- start ------------------------------------------------------------------------------------

void Where::ScreenSetUp() {
  s_.DisplaySetup(false);
  con_.FunctionKeyLine(false);
  if (ColourDisplay()) {
    con_.GraphicsMode(false);
    con_.Width(40);
    con_.GraphicsColours(1, 1);
  } else {
    con_.TextMode(true);
    con_.Width(40);
    con_.Colour(7, 1);
  }
  con_.Clear();
}

void Where::LoadDescription() {
  d_ = GardenDescription{};
  // A missing or short file leaves the fields not read at 0.
  s_.trap().Check(LoadGardenDescription(pc_.disk, s_.gardenName, &d_), kLocLoadDescription);
  s_.trap().Clear();
}

void Where::Run() {
  ScreenSetUp();
  s_.ReadCurrentName();
  if (s_.GardenNameDialog() == NameResult::Leave) s_.LeaveForMain();
  LoadDescription();
  ShowSummary();
  bool closing = d_.length == 0 && AskAllQuestions() == Next::Closing;
  for (;;) {
    if (!closing) ReviseMenu();
    closing = false;
    s_.ClosingScreenOrMore([this] { SaveDescription(); });
    ShowSummary();  // MORE: back to the menu
  }
}

// --- the garden summary and the question area --------------------------------------------------

// Length and width share row 3 when both fit the screen's width (40
// columns on the colour display); otherwise the length moves up to the
// empty row 2, so that no value wraps into the row below and none is cut.
std::string Where::SummaryRow(int row) const {
  const std::size_t columns = static_cast<std::size_t>(con_.Columns());
  const std::string length = "Garden length:" + NumberText(d_.length);
  const std::string width = "Garden width:" + NumberText(d_.width);
  const bool sideBySide = length.size() + 3 + width.size() <= columns;
  std::string text;
  switch (row) {
    case 1: text = "Working on garden:" + s_.gardenName; break;
    case 2: text = sideBySide ? "" : length; break;
    case 3: text = sideBySide ? length + "   " + width : width; break;
    case 4: text = "Orientation:" + NumberText(d_.orientation) + "   Row Direction:" + d_.rowDirection; break;
    case 5: text = "Region of country:" + NumberText(d_.region); break;
    case 6: text = "Family size:" + NumberText(d_.familySize); break;
    default: break;
  }
  // Only a row direction typed at great length, or a description written
  // elsewhere, can make a row too long: it is cut at the screen's edge
  // rather than spilling into the next row.
  if (text.size() > columns) text.resize(columns);
  return text;
}

void Where::ShowSummary() {
  con_.Clear();
  for (int row = 1; row <= 6; ++row) con_.PrintAt(row, 1, SummaryRow(row));
}

// A summary row written over an older one is padded with blanks to the end
// of the screen row, so no characters of a longer old value are left behind.
void Where::RewriteSummaryRow(int row) { con_.PrintAt(row, 1, PaddedTo(SummaryRow(row), con_.Columns())); }

// Writing blanks also blanks the pixels of those cells on the graphics
// screen, so this clears the drawings in these rows too.
void Where::ClearQuestionArea() {
  const std::string blanks(kQuestionLastColumn, ' ');
  for (int row = kQuestionTopRow; row <= kQuestionBottomRow; ++row) con_.PrintAt(row, 1, blanks);
}

// The session's dispatch of "?", "!" and ESC; the help clears the screen,
// so the summary comes back before the question is asked again.
Taken Where::TakeSpecial(const std::string& entry, std::string_view helpTopic) {
  const Taken taken = s_.TakeSpecial(entry, helpTopic);
  if (taken == Taken::AskAgain) ShowSummary();
  return taken;
}

// The number value of a typed entry. A number beyond single precision is
// the overflow error, on which WHERE's trap would end the system: it is
// refused with the trap's words for a bad entry and the question asked again.
bool Where::TypedNumber(const std::string& entry, float* value) {
  bool overflow = false;
  *value = TextToNumber(entry, &overflow);
  if (overflow) Message("ILLEGAL, RE-ENTER");
  return !overflow;
}

// --- the questions ---------------------------------------------------------------------------------

Next Where::AskAllQuestions() {
  for (int number = 1; number <= 6; ++number)
    if (AskQuestion(number) == Next::Closing) return Next::Closing;
  return Next::Go;
}

Next Where::AskQuestion(int number) {
  switch (number) {
    case 1: return AskLength();
    case 2: return AskWidth();
    case 3: return AskOrientation();
    case 4: return AskRowDirection();
    case 5: return AskRegion();
    case 6: return AskFamilySize();
    default: return Next::Go;
  }
}

// Returns when the user is done: "7", or ESC here or at a question.
void Where::ReviseMenu() {
  static const char* const kLines[] = {
      "1 - Revise Length", "2 - Revise Width",       "3 - Revise Orientation", "4 - Revise Row Direction",
      "5 - Revise Region", "6 - Revise Family Size", "7 - All Done",
  };
  for (;;) {
    ClearQuestionArea();
    int row = 8;
    for (const char* line : kLines) {
      con_.PrintAt(row, 5, line);
      row += 2;
    }
    con_.PrintAt(22, 5, "Press the number of your choice");
    const std::string key = s_.ReadKey();
    const Taken taken = TakeSpecial(key, "MN");
    if (taken == Taken::AskAgain) continue;
    if (taken == Taken::Closing) return;
    const float choice = TextToNumber(key);  // letters and other keys give 0
    if (choice < 1 || choice > 7) {
      Message("1 thru 7 please");
      continue;
    }
    if (choice == 7) return;
    if (AskQuestion(static_cast<int>(choice)) == Next::Closing) return;
  }
}

Next Where::AskSide(const char* heading, const char* helpTopic, const char* refusal, float* feet) {
  for (;;) {
    ClearQuestionArea();
    con_.PrintAt(8, 1, heading);
    con_.Locate(9, 1);
    const std::string entry = s_.ReadLine("Garden:");
    const Taken taken = TakeSpecial(entry, helpTopic);
    if (taken == Taken::AskAgain) continue;
    if (taken == Taken::Closing) return Next::Closing;
    float value = 0;  // any non-zero value, negative included
    if (!TypedNumber(entry, &value)) continue;
    if (value == 0) {
      Message(refusal);
      continue;
    }
    *feet = value;
    RewriteSummaryRow(2);  // the length may move between rows 2 and 3
    RewriteSummaryRow(3);
    ClearQuestionArea();
    return Next::Go;
  }
}

Next Where::AskLength() {
  return AskSide("Please enter the Length of the", "GL", "Need garden Length to continue", &d_.length);
}

// "gardem" kept as the original spells it.
Next Where::AskWidth() {
  return AskSide("Please enter the Width of the", "GW", "Need a gardem Width to continue", &d_.width);
}

Next Where::AskOrientation() { return ColourDisplay() ? AskOrientationColour() : AskOrientationMono(); }

// The label's text cell overlaps the drawing and blanks the corner under
// it, kept as the original behaves.
void Where::DrawGarden(const GardenPicture& picture) {
  for (const PixelLine& side : picture.sides) DrawLine(side);
  con_.PrintAt(picture.labelRow, picture.labelColumn, std::string(1, picture.label));
}

Next Where::AskOrientationColour() {
  for (;;) {
    ClearQuestionArea();
    if (d_.length == 0 || d_.width == 0) {
      Message("You need to specify Length and Width");
      return Next::Go;
    }
    for (const GardenPicture& picture : OrientationPictures(d_.length, d_.width)) DrawGarden(picture);
    con_.PrintAt(11, 35, "N");
    con_.PrintAt(12, 35, "^");
    con_.PrintAt(13, 33, "W<+>E");
    con_.PrintAt(14, 35, "V");
    con_.PrintAt(15, 35, "S");
    con_.PrintAt(21, 1, "Please type the number of the");
    con_.PrintAt(22, 1, "square that represents your garden's");
    // A refused number asks again with the prompt alone; the drawings stay.
    for (;;) {
      s_.Blank(23, 1, con_.Columns());
      con_.Locate(23, 1);
      // "Screem" kept as the original spells it.
      const std::string entry = s_.ReadLine("orientation (Screem top is North):");
      s_.Blank(kMessageRow, 1, kQuestionLastColumn);
      const Taken taken = TakeSpecial(entry, "OR");
      if (taken == Taken::AskAgain) break;
      if (taken == Taken::Closing) return Next::Closing;
      if (TakeOrientation(entry)) return Next::Go;
    }
  }
}

bool Where::TakeOrientation(const std::string& entry) {
  const float value = TextToNumber(entry);
  if (value == 0) {
    con_.PrintAt(kMessageRow, 1, "We need Orientation to continue");
    return false;
  }
  if (value != 1 && value != 2 && value != 3 && value != 4) {
    Message(" 1, 2, 3 or 4 please.");
    return false;
  }
  d_.orientation = value;
  RewriteSummaryRow(4);
  ClearQuestionArea();
  return true;
}

Next Where::AskOrientationMono() {
  for (;;) {
    ClearQuestionArea();
    con_.PrintAt(8, 5, "Enter a 1 if garden Length");
    con_.PrintAt(9, 8, "(" + NumberString(d_.length) + ") is Northmost, or");
    con_.PrintAt(10, 5, "Enter a 2 if garden Width");
    con_.PrintAt(11, 8, "(" + NumberString(d_.width) + ") is Northmost");
    con_.Locate(11, 30);
    const std::string entry = s_.ReadLine();
    s_.Blank(kMessageRow, 1, kQuestionLastColumn);
    const Taken taken = TakeSpecial(entry, "OR");
    if (taken == Taken::AskAgain) continue;
    if (taken == Taken::Closing) return Next::Closing;
    if (TakeOrientation(entry)) return Next::Go;
  }
}

Next Where::AskRowDirection() { return ColourDisplay() ? AskRowDirectionColour() : AskRowDirectionMono(); }

Next Where::AskRowDirectionColour() {
  for (;;) {
    ClearQuestionArea();
    if (d_.orientation < 1 || d_.orientation > 4) {
      Message("Need Orientation first");
      return Next::Go;
    }
    for (const RowDirectionPicture& picture : RowDirectionPictures(d_.length, d_.width, d_.orientation)) {
      DrawGarden(picture.garden);
      for (const PixelLine& row : picture.rows) DrawLine(row);
    }
    con_.PrintAt(21, 1, "Press a  1  or  2  to indicate which");
    con_.PrintAt(22, 1, "way you want your rows to run:");
    const std::string key = s_.ReadKey();
    const Taken taken = TakeSpecial(key, "RD");
    if (taken == Taken::AskAgain) continue;
    if (taken == Taken::Closing) return Next::Closing;
    if (TakeRowDirection(key)) return Next::Go;
  }
}

bool Where::TakeRowDirection(const std::string& entry) {
  // The text is stored as typed ("2.0" stays "2.0"), kept as the original
  // behaves. A comma in it would split the description line when it is read
  // back, so it is refused.
  const float value = TextToNumber(entry);
  if ((value != 1 && value != 2) || entry.find(',') != std::string::npos) {
    Message("1 or 2 please...");
    return false;
  }
  d_.rowDirection = entry;
  RewriteSummaryRow(4);
  return true;
}

Next Where::AskRowDirectionMono() {
  for (;;) {
    ClearQuestionArea();
    con_.PrintAt(8, 5, "Enter a 1 if rows should run");
    con_.PrintAt(9, 8, "Length (" + NumberString(d_.length) + " foot rows), OR");
    con_.PrintAt(10, 5, "Enter a 2 if rows should run");
    con_.PrintAt(11, 8, "Width (" + NumberString(d_.width) + " foot rows)");
    con_.Locate(11, 32);
    const std::string entry = s_.ReadLine();
    const Taken taken = TakeSpecial(entry, "RD");
    if (taken == Taken::AskAgain) continue;
    if (taken == Taken::Closing) return Next::Closing;
    if (TakeRowDirection(entry)) return Next::Go;
  }
}

Next Where::AskRegion() {
  // "Centrel" kept as the original spells it.
  // clang-format off
  static const char* const kRegions[] = {
      "1 - Mountain",           "2 - Northern Band", "3 - North Centrel Band",      "4 - South Central Band",
      "5 - Southeast & Northwest Coast", "6 - Southern Band", "7 - Gulf Coast & West Coast",
  };
  // clang-format on
  for (;;) {
    if (ColourDisplay()) {
      con_.Clear();
      // A missing map leaves the screen blank; a file that is no picture
      // (code 64) ends the system through the trap, kept as the original
      // behaves.
      s_.trap().Check(LoadPicture(pc_.disk, con_, "MAP.BAS"), kLocLoadMap);
      s_.trap().Clear();
      con_.Locate(25, 1);
    } else {
      ClearQuestionArea();
      int row = 8;
      for (const char* line : kRegions) con_.PrintAt(row++, 5, line);
      con_.Locate(row, 1);
    }
    const std::string entry = s_.ReadLine("Please enter your Region of the US:");
    const Taken taken = TakeSpecial(entry, "RG");
    if (taken == Taken::AskAgain) continue;
    if (taken == Taken::Closing) return Next::Closing;
    float value = 0;  // any non-zero region is taken
    if (!TypedNumber(entry, &value)) continue;
    if (value == 0) {
      Message("Need your Region to continue");
      continue;
    }
    d_.region = value;
    ShowSummary();
    return Next::Go;
  }
}

Next Where::AskFamilySize() {
  for (;;) {
    ClearQuestionArea();
    con_.Locate(13, 1);
    const std::string entry = s_.ReadLine("Please enter your Family size:");
    const Taken taken = TakeSpecial(entry, "FS");
    if (taken == Taken::AskAgain) continue;
    if (taken == Taken::Closing) return Next::Closing;
    float value = 0;  // 0 included
    if (!TypedNumber(entry, &value)) continue;
    d_.familySize = value;
    RewriteSummaryRow(6);
    return Next::Go;
  }
}

// --- leaving ---------------------------------------------------------------------------------------

void Where::SaveDescription() {
  con_.Locate(23, 1);
  con_.PrintLine("Saving new values");
  s_.trap().Clear();
  // A full disk is taken by the trap, which pauses and returns to MAIN.
  if (s_.trap().CheckSave(SaveGardenDescription(pc_.disk, s_.gardenName, d_), kLocSaveDescription)) {
    // The old description stays whole. The pause leaves the trap's words
    // on the screen long enough to be read before MAIN comes back.
    s_.trap().Clear();
    s_.Pause(s_.PauseSteps());
  }
}

}  // namespace

void WhereModule(Pc& pc) {
  Where where(pc);
  where.Run();
}

}  // namespace plot
