#pragma once

#include <string>

#include "plottext/plot_files.h"
#include "shared/session.h"

// The screens that the text plot and its editor share: the garden's extent
// loaded with its notice, and the questions asked before a plot (the output
// width and the two scale questions), each on a cleared screen.
namespace plot {

// The garden's extent; when the description cannot be used, the notice
// "YOU HAVE NOT SPECIFIED YOUR" / "GARDEN DIMENSIONS YET (OPTION 1)" at the
// cursor, held for the module's pause.
GardenExtent LoadGardenExtentWithNotice(Session& session);

class PlotQuestions {
 public:
  // "!" and ESC leave for MAIN without saving. In the editor, whose failed
  // hand-over to MAIN goes back to the step, the question then refuses the
  // entry with its message and asks again.
  explicit PlotQuestions(Session& session) : s_(session) {}

  // The question at row 1, its answer read at column 34; "?" shows help
  // "PW". Gives a width of 10 to 130 in steps of 5.
  int AskWidth(const std::string& question);
  // The question at row 5, column 5, and "or press ENTER for defaults:"
  // below it. ENTER alone keeps *total; a number spreads extentFeet over
  // unit x sections columns or lines (SpreadOver).
  void AskSpread(const std::string& question, const char* helpTopic, float extentFeet, int unit, int* total);
  // On a cleared screen: the text, a beep and the module's pause.
  void Refuse(const std::string& text);

 private:
  // Whether the entry is an answer: "?" shows the help (false); "!" and ESC
  // leave, and when that comes back the question refuses (false, refused).
  bool IsAnswer(const std::string& entry, const char* helpTopic, bool* refused);

  Session& s_;
};

}  // namespace plot
