/*
 * Two dialogues change what the garden view shows: which part of the garden fills the plot, and
 * how the beds in it get their names. The scale dialogue edits window_ and redraws once the user
 * is done; the names dialogue sets names_, then writes names inside the boxes and puts the rest in
 * a legend. Both naming passes skip beds outside window_ and share one fitting test, so no bed is
 * named by both.
 */
#include <string>
#include <string_view>

#include "platform/basic_text.h"
#include "plotgfx/plot_geometry.h"
#include "plotgfx/plotgfx_module.h"
#include "shared/typed_keys.h"

// PLOTGFX's scale and names options.
namespace plot::gfx {

void PlotGfx::ScaleDialogue() {
  bool firstBlanking = true;
  for (;;) {
    // After a wrong key one pass skips this: the heading is still up, and the lines below are
    // written again in place.
    if (firstBlanking) {
      BlankRows(3, 6);
      con_.PrintAt(3, 1, "OPTION: Scale");
    }
    firstBlanking = true;
    StatusLines();
    PrintRowAt(4, {{1, "Press  W  to show Whole garden"}}, kLastColumn);
    PrintRowAt(5, {{1, "       S  to set new scale"}}, kLastColumn);
    const std::string key = s_.ReadKey();
    if (IsLetterKey(key, 'W')) {
      window_ = WholeGarden(garden_);
    } else {
      if (TakeSpecial(key, "RS") == Checked::AskAgain) continue;
      if (!IsLetterKey(key, 'S')) {
        con_.Beep();
        firstBlanking = false;
        continue;
      }
      // The cursor gives an offset, not a place, so the plot's corner is added back. Both feet
      // values are worked out before either start changes, since PixelToFeet reads window_.
      const PixelPoint moved = CrossCursor(" ", {kPlotLeft, kPlotTop});
      const FeetPoint start = PixelToFeet(window_, kPlotLeft + moved.x, kPlotTop + moved.y);
      window_.xStart = NumberCut(start.x, 5);
      window_.yStart = NumberCut(start.y, 5);
      float size = window_.xSize;
      if (!AskSize("Enter new Xsize (or ENTER):", &size)) return;
      SetXSize(&window_, size);
      StatusLines();
      // Read after SetXSize, so the question starts from the window as it now stands.
      size = window_.ySize;
      if (!AskSize("Enter new Ysize (or ENTER):", &size)) return;
      SetYSize(&window_, size);
      StatusLines();
    }
    std::string answer;
    do {
      con_.PrintAt(kPromptRow, 1, "Press a Y if more, ENTER if all done");
      answer = s_.ReadKey();
    } while (TakeSpecial(answer, "RS") == Checked::AskAgain);
    if (IsLetterKey(answer, 'Y')) continue;
    BlankRows(kPromptRow, kPromptRow);
    Redraw(true);
    return;
  }
}

// False for a size beyond single precision: the dialogue ends there, as
// the old machine's overflow ended it.
bool PlotGfx::AskSize(std::string_view prompt, float* size) {
  for (;;) {
    BlankRows(kPromptRow, kPromptRow);
    con_.Locate(kPromptRow, 1);
    const std::string line = s_.ReadLine(prompt);
    if (TakeSpecial(line, "RS") == Checked::AskAgain) continue;
    bool overflow = false;
    // Called only for the overflow flag; the size itself comes from TypedWindowSize, which is also
    // given the present one. On overflow *size stays as it was.
    TextToNumber(line, &overflow);
    if (overflow) return false;
    *size = TypedWindowSize(line, *size);
    return true;
  }
}

void PlotGfx::NamesDialogue() {
  std::string key;
  do {
    BlankRows(3, 6);
    con_.PrintAt(3, 1, "OPTION: Names");
    names_ = NamesState::Shown;
    con_.PrintAt(4, 1, "Press a  S  to Show names");
    con_.PrintAt(5, 1, "         R to remove names:");
    key = s_.ReadKey();
  } while (TakeSpecial(key, "NM") == Checked::AskAgain);
  BlankRows(3, 6);
  // Any key but R that gets this far shows the names.
  if (IsLetterKey(key, 'R')) {
    names_ = NamesState::Hidden;
    FrameAndAxes();
    Vegetables();
    return;
  }
  NamesInBoxes();
  NamesLegend();
}

void PlotGfx::NamesInBoxes() {
  for (int i = 1; i <= layout_.count; ++i) {
    const Bed& bed = layout_[i];
    if (!InWindow(window_, bed)) continue;
    const NamePlace place = NameInBox(ClipToPixels(window_, bed), bed.name.size());
    if (place.fits) con_.PrintAt(place.row, place.column, bed.name);
  }
}

void PlotGfx::NamesLegend() {
  int k = 0;
  BlankRows(3, 6);
  for (int i = 1; i <= layout_.count; ++i) {
    const Bed& bed = layout_[i];
    if (!InWindow(window_, bed)) continue;
    const PixelBox box = ClipToPixels(window_, bed);
    if (NameInBox(box, bed.name.size()).fits) continue;
    // With the legend full, the bed in hand waits for the answer; any key but X goes on to a fresh
    // legend.
    if (++k > kLegendFields) {
      std::string key;
      do {
        con_.PrintAt(3, 1, "MORE: ENTER, or R to Redraw, X to stop");
        key = s_.ReadKey();
        BlankRows(3, 3);
      } while (TakeSpecial(key, "NM") == Checked::AskAgain);
      if (IsLetterKey(key, 'X')) return;
      if (IsLetterKey(key, 'R')) {
        names_ = NamesState::LegendRedraw;
        FrameAndAxes();
        Vegetables();
        names_ = NamesState::Shown;
      }
      BlankRows(3, 6);
      // 1 and not 0: the bed that found the legend full takes the first field of the new one.
      k = 1;
    }
    const LegendField field = LegendPlace(k, box);
    con_.PrintAt(field.row, field.column, bed.name);
    DrawLine(field.markFrom, field.markTo, kDraw);
    DrawLine(field.leaderFrom, field.leaderTo, kDraw);
  }
}

}  // namespace plot::gfx
