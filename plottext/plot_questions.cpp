/*
 * Loads the garden's extent, with a notice when it is assumed, and asks the questions that come
 * before a plot. AskWidth and AskSpread each loop until an entry is accepted. Both pass the entry
 * through IsAnswer first, which sorts answers from help and leaving, and call Refuse for an
 * unusable one.
 */
#include "plottext/plot_questions.h"

#include "platform/basic_text.h"
#include "plottext/text_plot.h"

namespace plot {

GardenExtent LoadGardenExtentWithNotice(Session& session) {
  const GardenExtent extent = LoadGardenExtent(session.pc().disk, session.gardenName);
  if (extent.assumed) {
    session.console().PrintLine("YOU HAVE NOT SPECIFIED YOUR");
    session.console().PrintLine("GARDEN DIMENSIONS YET (OPTION 1)");
    // Held long enough to be read before the next screen.
    session.Pause(session.PauseSteps());
  }
  return extent;
}

void PlotQuestions::Refuse(const std::string& text) {
  Console& con = s_.console();
  con.Clear();
  con.PrintLine(text);
  con.Beep();
  s_.Pause(s_.PauseSteps());
}

bool PlotQuestions::IsAnswer(const std::string& entry, const char* helpTopic, bool* refused) {
  Taken taken = s_.TakeSpecial(entry, helpTopic);
  if (taken == Taken::Closing) {  // ESC leaves as "!" does
    s_.ReturnToMain();
    // Reached only when ReturnToMain comes back, so ESC then counts as a refused entry.
    taken = Taken::NotLeft;
  }
  *refused = taken == Taken::NotLeft;
  return taken == Taken::Answer;
}

int PlotQuestions::AskWidth(const std::string& question) {
  Console& con = s_.console();
  for (;;) {
    con.Clear();
    con.PrintAt(1, 1, question);
    con.Locate(1, 34);
    const std::string entry = s_.ReadLine();
    bool refused = false;
    const bool answer = IsAnswer(entry, "PW", &refused);
    if (answer && OutputWidthAllowed(TextToNumber(entry))) return static_cast<int>(TextToNumber(entry));
    // After the help neither flag is set, so the question returns without this message.
    if (answer || refused) Refuse("Width must be multiple of 5 between 10 and 130...");
  }
}

void PlotQuestions::AskSpread(const std::string& question, const char* helpTopic, float extentFeet, int unit,
                              int* total) {
  Console& con = s_.console();
  for (;;) {
    con.Clear();
    con.PrintAt(5, 5, question);
    con.Locate(6, 5);
    const std::string entry = s_.ReadLine("or press ENTER for defaults:");
    bool refused = false;
    const bool answer = IsAnswer(entry, helpTopic, &refused);
    // The caller must put the default in *total beforehand, since an empty entry is accepted
    // without calling SpreadOver.
    if (answer && (entry.empty() || SpreadOver(extentFeet, TextToNumber(entry), unit, total))) return;
    if (answer || refused) Refuse("Value too large for meaningful plot");
  }
}

}  // namespace plot
