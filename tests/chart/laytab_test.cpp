/*
 * Runs the LAYTAB module on a headless PC and checks what it shows, prints and writes. Each test
 * makes a fresh Laytab, queues the keys and answers first and then calls Run, which works through
 * that queue. Afterwards the test reads the screen, the printer output, the chart file or the
 * target the run ended with. A ScreenLog has to exist before Run when a text is wanted that later
 * screens may replace.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "chart/chart_modules.h"
#include "platform/disk.h"
#include "tests/chart/chart_test_support.h"

// LAYTAB is the grid editor of DIMTAB with the layout chart's columns and
// its own differences; these tests cover the differences.
namespace plot {
namespace {

using namespace chart_test;

// Texts stand bare, numbers carry a blank on each side, and the empty perennial field of CORN
// leaves two commas together. Tests that expect no change compare the whole chart file with this
// text, line ends included.
const std::string kTwo =
    "ASPARAGS,Y, 1 ,Y, 1 , 0 \r\n"
    "CORN,Y, 2 ,, 4 , 20 \r\n";

struct Laytab {
  Laytab() {
    pc.WriteFile("VGLAYTAB.GT", kTwo);
    pc.CopyDataFile("HELP.GT", "A:HELP.GT");
  }
  RunResult Run() { return pc.Run("LAYTAB", &LaytabModule); }
  std::string Chart() const { return pc.ReadFile("VGLAYTAB.GT"); }
  HeadlessPc pc;
};

TEST(LaytabMenu, HasItsOwnTitleAndLeavesF10AsItIs) {
  Laytab l;
  // No keys are queued, so the run stops with the menu still on the screen.
  EXPECT_TRUE(l.Run().keysRanOut);
  EXPECT_EQ(l.pc.Text(5, 25, 26), "Garden Layout Parameters  ");
  EXPECT_EQ(l.pc.Text(11, 25, 24), "3 - Return to chart menu");
  EXPECT_EQ(l.pc.machine().f10Bound, 0);
}

TEST(LaytabGrid, TheHeadStandsFromRow2) {
  Laytab l;
  l.pc.Keys("1");
  EXPECT_TRUE(l.Run().keysRanOut);
  const std::string screen = l.pc.Screen();
  const char* const expected[] = {
      "",
      "             │ Enter Y │         │ Enter Y │Minimum  │Maximum",
      "Vegetable    │if plant │Vegetable│   if    │Number of│  Row",
      "  Name       │   in    │ Group   │Perennial│  Rows   │ Length",
      "             │  North  │         │         │         │  (FT)",
      "─────────────┴─────────┴─────────┴─────────┴─────────┴──────────",
      "ASPARAGS      Y          1        Y          1         0",
      "CORN          Y          2                   4         20",
  };
  // Screen rows count from 1 and the array from 0; the empty first entry is row 1, above the head.
  for (int row = 1; row <= 8; ++row) EXPECT_EQ(RowOf(screen, row), expected[row - 1]) << row;
}

TEST(LaytabGrid, LowerCaseLettersBecomeCapitalsInANineBlankCell) {
  Laytab l;
  // One step down and three to the right lead from the name ASPARAGS to the perennial cell of
  // CORN, in row 8 from column 35 on. The keys run out there, so the cell is still highlighted
  // when it is measured.
  l.pc.Keys("1" + kKeyDown + kKeyRight + kKeyRight + kKeyRight + "y");
  EXPECT_TRUE(l.Run().keysRanOut);
  EXPECT_EQ(l.pc.Text(8, 35, 1), "Y");
  EXPECT_EQ(l.pc.Attr(8, 43), kHighlight);
  EXPECT_EQ(l.pc.Attr(8, 44), kNormal) << "nine blanks from column 35";

  Laytab saved;
  // The same path carried on to the save: 6 replaces 4, 25.5 replaces 20, and /4 leads to the
  // written chart and to MAIN.
  saved.pc.Keys("1" + kKeyDown + kKeyRight + kKeyRight + kKeyRight + "y" + kKeyRight + "6" + kKeyRight + "25.5" +
                kEnterKey + "/4" + kEnterKey);
  EXPECT_EQ(saved.Run().target, "MAIN");
  EXPECT_EQ(saved.Chart(), "ASPARAGS,Y, 1 ,Y, 1 , 0 \r\nCORN,Y, 2 ,Y, 6 , 25.5 \r\n");
}

TEST(LaytabClosing, HasItsOwnLineAndTakesMoreInEitherCase) {
  for (const char* more : {"more", "MORE"}) {
    Laytab l;
    ScreenLog log(l.pc);
    // N goes over the Y of ASPARAGS, but after the answer more the run is left with !, so the
    // chart file must still hold the Y.
    l.pc.Keys("1" + kKeyRight + "N" + kEnterKey + "/4");
    l.pc.Line(more);
    l.pc.Keys("!");
    EXPECT_EQ(l.Run().target, "MAIN") << more;
    EXPECT_TRUE(ShowedRows(log, 14, {"Just press ENTER if you were", "finished iwth this chart", "?"})) << more;
    EXPECT_EQ(l.Chart(), kTwo) << more;
  }
}

TEST(LaytabPrint, HelpLeadsBackToTheMenuAndRowsArePaddedTo79) {
  Laytab l;
  // The 2 is keyed again after the help because the help ends in the menu.
  l.pc.Keys("2?");
  l.pc.Line("");  // the help's closing prompt
  l.pc.Keys("2x");
  l.pc.Line("");
  EXPECT_TRUE(l.Run().keysRanOut);
  // The printed head has !, - and + where the screen has line-drawing characters. Blanks fill the
  // record rows up to 79 characters, but not the head lines.
  EXPECT_EQ(l.pc.PrinterOutput(),
            "             ! Enter Y !         ! Enter Y !Minimum  !Maximum\r\n"
            "Vegetable    !if plant !Vegetable!   if    !Number of!  Row\r\n"
            "  Name       !   in    ! Group   !Perennial!  Rows   ! Length \r\n"
            "             !  North  !         !         !         !  (FT) \r\n"
            "-------------+---------+---------+---------+---------+----------\r\n"
            "ASPARAGS      Y          1        Y          1         0                       \r\n"
            "CORN          Y          2                   4         20                      \r\n");
}

TEST(LaytabStart, AChartTooLargeToReadIsNotEditedAndStaysAsItWas) {
  Laytab l;
  const std::filesystem::path chart = std::filesystem::path(l.pc.config().diskDir) / "VGLAYTAB.GT";
  // The chart grows by zero bytes to just one byte over the limit.
  std::filesystem::resize_file(chart, kMaxFileBytes + 1);
  l.pc.Keys("1" + kKeyRight);
  l.pc.Line("");
  // In the tests above /4 and ENTER end at MAIN, so the target CHART shows that these keys did not
  // save from an open grid.
  l.pc.Keys("/4" + kEnterKey);
  EXPECT_EQ(l.Run().target, "CHART");
  EXPECT_EQ(l.pc.Text(1, 1, 35), "CHART CANNOT BE READ, LEFT AS IT IS");
  EXPECT_EQ(std::filesystem::file_size(chart), kMaxFileBytes + 1);
}

TEST(LaytabErrors, HaveTheirOwnWords) {
  {
    Laytab l;
    ScreenLog log(l.pc);
    l.pc.pc().disk.SetFault(DiskFault::Full);
    l.pc.Keys("1/4" + kEnterKey);
    l.pc.Line("");
    EXPECT_EQ(l.Run().target, "MAIN");
    EXPECT_TRUE(log.Find("DISK FULL , YOU NEED TO START") >= 0);
    // The save failed on the full disk, and the old chart must come through that unchanged.
    EXPECT_EQ(l.Chart(), kTwo);
  }
  {
    Laytab l;
    ScreenLog log(l.pc);
    // The constructor of Laytab has put HELP.GT on drive A, so the file can only be taken away
    // after l is made.
    std::filesystem::remove(std::filesystem::path(l.pc.config().driveADir) / "HELP.GT");
    l.pc.Keys("?");
    l.pc.Line("!");
    l.pc.Line("");
    EXPECT_TRUE(l.Run().keysRanOut);
    EXPECT_TRUE(ShowedRows(log, 1, {"INSERT SIDE 2 DISK", "PRESS RETURN TOCONTINUE:?"}));
  }
}

}  // namespace
}  // namespace plot
