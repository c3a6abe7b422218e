/*
 * Drives the planting-dates module with scripted keys and checks its screens, the chart files it
 * leaves on drive A, the printer output and the module it hands over to. A key string is read from
 * left to right: the first digit answers the region prompt, the next one the menu, so "11" opens
 * the grid of region 1. In the grid "/" and a digit make a menu choice, as in "/4" for the way
 * back to the chart menu. Edits live in memory until the chart is saved, so tests compare the file
 * as well as the screen.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "chart/chart_modules.h"
#include "tests/chart/chart_test_support.h"

// DAYTAB: the region prompt, a chart per region, and where it differs from
// the grid editor of DIMTAB.
namespace plot {
namespace {

using namespace chart_test;

// The fields are the name, spring from and to, fall from and to, and the days to harvest. BEETS
// has no fall dates, which covers empty fields, and the days carry a blank on both sides, the form
// in which the editor writes a number.
const std::string kRegion1 =
    "BEANS,0415,0601,0720,0801, 60 \r\n"
    "BEETS,0401,0501,,, 55 \r\n";
const std::string kRegion2 = "PEAS,0301,0401,0801,0815, 65 \r\n";

struct Daytab {
  Daytab() {
    pc.WriteFile("A:VEGWHEN1.GT", kRegion1);
    pc.WriteFile("A:VEGWHEN2.GT", kRegion2);
    pc.CopyDataFile("HELP.GT", "A:HELP.GT");
  }
  RunResult Run() { return pc.Run("DAYTAB", &DaytabModule); }
  // Reads the chart back from the disk: Region(2) is the text of A:VEGWHEN2.GT. This shows what
  // was saved, not what the grid holds.
  std::string Region(int region) const { return pc.ReadFile("A:VEGWHEN" + std::to_string(region) + ".GT"); }
  HeadlessPc pc;
};

// --- the region prompt ---------------------------------------------------------------------

TEST(DaytabRegion, AsksForTheRegionFirst) {
  Daytab d;
  EXPECT_TRUE(d.Run().keysRanOut);
  EXPECT_EQ(d.pc.Text(5, 25, 25), "Plant/Harvest Dates Chart");
  EXPECT_EQ(d.pc.Text(7, 25, 29), "Please enter the region (1-7)");
  EXPECT_EQ(d.pc.Text(8, 25, 18), "you wish to modify");
  EXPECT_EQ(d.pc.Text(1, 1, 1), "╔");
  EXPECT_EQ(d.pc.machine().f10Bound, 1);
}

TEST(DaytabRegion, OnlyADigit1To7IsARegion) {
  // "0" and "8" lie just outside the range 1 to 7, and the letters cover both cases.
  for (const std::string key : {"8", "A", "0", "a"}) {
    Daytab d;
    ScreenLog log(d.pc);
    d.pc.Keys(key);
    EXPECT_TRUE(d.Run().keysRanOut) << key;
    ASSERT_EQ(log.BeepsSince(-1), 1) << key;
    // Row 18 is taken as it stood at the beep, since by the end of the run the prompt has been
    // drawn over the message.
    EXPECT_EQ(log.RowAtBeeps(18).front(),
              "Region must be 1 thru 7                                                        ║")
        << key;
    EXPECT_EQ(d.pc.Text(7, 25, 29), "Please enter the region (1-7)") << key;
    EXPECT_EQ(d.pc.Text(18, 1, 80), "║" + std::string(78, ' ') + "║") << "the prompt is drawn again" << key;
  }
}

TEST(DaytabRegion, ExclamationLeavesForMain) {
  Daytab d;
  d.pc.Keys("!");
  EXPECT_EQ(d.Run().target, "MAIN");
  EXPECT_EQ(RowOf(d.pc.Screen(), 18), "RETURNING TO MAIN MENU");
  EXPECT_EQ(RowOf(d.pc.Screen(), 5), "") << "on a cleared screen";
}

TEST(DaytabRegion, AMissingRegionChartEndsTheModule) {
  {
    Daytab d;
    ScreenLog log(d.pc);
    // The fixture writes charts for regions 1 and 2 only, so region 5 has no file.
    d.pc.Keys("5");
    EXPECT_EQ(d.Run().target, "CHART");
    EXPECT_TRUE(ShowedAt(log, 9, 1, "REGION NOT FOUND"));
  }
  {
    // ESC at the closing screen made MAIN the way out.
    Daytab d;
    // The same missing chart as above, but after ESC and "more" the module ends in MAIN and not in
    // CHART: the way out chosen earlier outlives the return to the region prompt.
    d.pc.Keys(kEsc);
    d.pc.Line("more");
    d.pc.Keys("5");
    EXPECT_EQ(d.Run().target, "MAIN");
  }
}

// --- the menu and the grid ------------------------------------------------------------------------

TEST(DaytabMenu, NamesTheRegionAndItsFiveChoices) {
  Daytab d;
  ScreenLog log(d.pc);
  d.pc.Keys("2");
  d.pc.Keys("9");
  EXPECT_TRUE(d.Run().keysRanOut);
  ASSERT_GE(log.Find("Region 2"), 0);
  // The first screen naming the region is compared, because the refusal of "9" later changes rows
  // 17 and 18.
  ExpectScreen(log.screens[static_cast<std::size_t>(log.Find("Region 2"))], R"(
╔══════════════════════════════════════════════════════════════════════════════╗
║                                                                              ║
║                                                                              ║
║                       Plant/Harvest Dates Chart                              ║
║           Region 2                                                           ║
║                                                                              ║
║                       1 - Modify chart                                       ║
║                                                                              ║
║                       2 - Print chart                                        ║
║                                                                              ║
║                       3 - Change regions                                     ║
║                                                                              ║
║                       4 - Return to Chart Menu                               ║
║                                                                              ║
║                       5 - Return to MAIN MENU                                ║
║                                                                              ║
║                       Press the number of your choice                        ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║

╚══════════════════════════════════════════════════════════════════════════════╝
)");
  // "9" is refused with DIMTAB's words, and the prompt comes back below.
  ASSERT_EQ(log.BeepsSince(-1), 1);
  // The refusal takes row 17, where the menu had its prompt, and the prompt moves to row 18. Only
  // the first 29 characters are compared, the length of the quoted words.
  EXPECT_EQ(log.RowAtBeeps(17).front().substr(0, 29), "Please enter 1 or 2 or 3 or 4");
  EXPECT_EQ(d.pc.Text(18, 25, 31), "Press the number of your choice");
}

TEST(DaytabGrid, ShowsTheDatesAsTyped) {
  Daytab d;
  // "415" lacks its leading zero and must be shown that way, not filled up to "0415". The empty
  // fall dates must leave their columns blank, so that 60 still stands under its heading.
  d.pc.WriteFile("A:VEGWHEN1.GT", "BEANS,415,0601,,, 60 \r\n");
  d.pc.Keys("11");
  EXPECT_TRUE(d.Run().keysRanOut);
  const std::string screen = d.pc.Screen();
  // clang-format off
  const char* const expected[] = {
      "",
      "             │  Spring Planting  │   Fall Planting   │",
      "Vegetable    │      Dates        │      Dates        │ Days to",
      "  Name       │      (MMDD)       │      (MMDD)       │ Harvest",
      "             │  FROM   │  -TO-   │  FROM   │  -TO-   │",
      "─────────────┴─────────┴─────────┴─────────┴─────────┴──────────",
      "BEANS         415       0601                           60",
  };
  // clang-format on
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(RowOf(screen, row), expected[row - 1]) << row;
  EXPECT_EQ(RowOf(screen, 21), "                   Use Cursor Keys and make entries");
}

TEST(DaytabGrid, ADateIsStoredAsTypedAndTheDaysAsANumber) {
  Daytab d;
  // The cursor starts on the name of BEANS. One step right is spring from (515), two more fall
  // from (A1), and another two the days. Down keeps the column, so 75.5 goes to the days of BEETS,
  // and "/5" saves and leaves for MAIN.
  d.pc.Keys("11" + kKeyRight + "515" + kKeyRight + kKeyRight + "A1" + kKeyRight + kKeyRight + "9E99" + kKeyDown +
            "75.5" + kEnterKey + "/5" + kEnterKey);
  EXPECT_EQ(d.Run().target, "MAIN");
  // A1 is stored although it is no date, since dates are kept as text. 9E99 does not reach the
  // file: BEANS keeps its 60 days.
  EXPECT_EQ(d.Region(1),
            "BEANS,515,0601,A1,0801, 60 \r\n"
            "BEETS,0401,0501,,, 75.5 \r\n");
  EXPECT_EQ(d.Region(2), kRegion2);
}

TEST(DaytabGrid, TypedLowerCaseIsRefusedAndTheCellBlankIsNineWide) {
  Daytab d;
  d.pc.Keys("11" + kKeyRight + "a5");
  EXPECT_TRUE(d.Run().keysRanOut);
  EXPECT_EQ(d.pc.machine().beepCount, 1u);
  // The "a" beeps and is dropped, and the "5" after it replaces the old 0415. The cell covers
  // columns 15 to 23, so the highlight must end at 23 and column 24 be normal again.
  EXPECT_EQ(d.pc.Text(7, 15, 9), "5        ");
  EXPECT_EQ(d.pc.Attr(7, 23), kHighlight);
  EXPECT_EQ(d.pc.Attr(7, 24), kNormal);
}

TEST(DaytabGrid, AFullTableIsShownBlackOnWhiteAndLeavesTheTextWhiteOnBlack) {
  std::string hundred;
  for (int i = 1; i <= 100; ++i) hundred += "V" + std::to_string(i) + ",0401,0501,,, 55 \r\n";
  Daytab d;
  d.pc.WriteFile("A:VEGWHEN1.GT", hundred);
  // From V1, 99 steps down reach V100, and the hundredth finds no room for another row and brings
  // up the message. The step up then makes the editor write a row in the colour left behind.
  d.pc.Keys("11" + Repeat(kKeyDown, 100) + kKeyUp);
  EXPECT_TRUE(d.Run().keysRanOut);
  EXPECT_EQ(d.pc.Text(18, 1, 35), "VEGETABLE TABLE FULL, CALL HOT LINE");
  EXPECT_EQ(d.pc.Attr(18, 1), 0x70);
  // Kept as the original behaves: the row written next is white on black.
  EXPECT_EQ(d.pc.Text(16, 1, 4), "V100");
  EXPECT_EQ(d.pc.Attr(16, 5), 0x07);
  // The row above V100 shows that the other rows keep the normal colours.
  EXPECT_EQ(d.pc.Attr(15, 5), kNormal);
}

// --- regions, closing and leaving --------------------------------------------------------------

TEST(DaytabRegions, TheSameRegionKeepsItsEditsAnotherOneDropsThem) {
  {
    Daytab d;
    // "/4" leads to the closing screen, where "more" asks for a region again. Choosing region 1
    // once more must show 515 from memory, since the file still holds 0415.
    d.pc.Keys("11" + kKeyRight + "515" + kEnterKey + "/4");
    d.pc.Line("more");
    d.pc.Keys("11");
    EXPECT_TRUE(d.Run().keysRanOut);
    EXPECT_EQ(d.pc.Text(7, 15, 4), "515 ");
    EXPECT_EQ(d.Region(1), kRegion1) << "not saved yet";
  }
  {
    Daytab d;
    d.pc.Keys("11" + kKeyRight + "515" + kEnterKey + "/4");
    d.pc.Line("MORE");
    // Another region replaces the chart in memory. The edit to region 1 is lost, and leaving from
    // region 2 must write it to neither file.
    d.pc.Keys("2");
    d.pc.Keys("4");
    d.pc.Line("");
    EXPECT_EQ(d.Run().target, "CHART");
    EXPECT_EQ(d.Region(1), kRegion1);
    EXPECT_EQ(d.Region(2), kRegion2);
  }
}

TEST(DaytabRegions, ChangingRegionsSavesAnEditedChartFirst) {
  {
    Daytab d;
    // Choice 3 saves before it asks for the region, unlike the way through the closing screen,
    // where the same edit would be dropped.
    d.pc.Keys("11" + kKeyRight + "515" + kEnterKey + "/3");
    EXPECT_TRUE(d.Run().keysRanOut);
    EXPECT_EQ(d.Region(1), "BEANS,515,0601,0720,0801, 60 \r\nBEETS,0401,0501,,, 55 \r\n");
    EXPECT_EQ(d.pc.Text(7, 25, 29), "Please enter the region (1-7)");
  }
  {
    Daytab d;
    // A save would turn "60" into " 60 ", so an unchanged file proves that an unedited chart is
    // not written.
    d.pc.WriteFile("A:VEGWHEN1.GT", "BEANS,0415,0601,,,60\r\n");  // not in the form the editor writes
    d.pc.Keys("13");
    EXPECT_TRUE(d.Run().keysRanOut);
    EXPECT_EQ(d.Region(1), "BEANS,0415,0601,,,60\r\n");
  }
  {
    // After a change of regions the way out is the chart menu again.
    Daytab d;
    d.pc.Keys(kEsc);
    d.pc.Line("more");  // ESC made MAIN the way out; "more" asks for a region
    d.pc.Keys("1");
    // This change of regions undoes the ESC above: without it the run would end in MAIN.
    d.pc.Keys("3");
    d.pc.Keys("2");
    d.pc.Keys("4");
    d.pc.Line("");
    EXPECT_EQ(d.Run().target, "CHART");
  }
}

TEST(DaytabClosing, StartsAtRow1) {
  Daytab d;
  // No answer is queued for the closing screen, so the run stops there and the whole text can be
  // read, down to the "?" of the input on row 7.
  d.pc.Keys("14");
  EXPECT_TRUE(d.Run().keysRanOut);
  const std::string screen = d.pc.Screen();
  const char* const expected[] = {
      "         Type   MORE  and press ENTER",
      "If you meant to make more changes",
      "to what you were just entering.",
      "",
      "Just press ENTER if you were",
      "finished with this chart",
      "?",
  };
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(RowOf(screen, row), expected[row - 1]) << row;
}

TEST(DaytabLeaving, TheChartMenuIsTriedAgainAfterTheSide1Prompt) {
  Daytab d;
  d.pc.RemoveModule("CHART");
  ScreenLog log(d.pc);
  // The disk with CHART is put in while the side-1 prompt is answered.
  log.onFlush = [&] {
    if (d.pc.Text(2, 1, 15) == "TO CONTINUE:? !") d.pc.InstallModule("CHART");
  };
  d.pc.Keys("14");
  d.pc.Line("");   // the closing screen
  // At the region prompt "!" leads to MAIN. Here it is an answer like any other, and CHART must be
  // the target.
  d.pc.Line("!");  // the side-1 prompt: "!" does not stop DAYTAB
  EXPECT_EQ(d.Run().target, "CHART");
  EXPECT_TRUE(ShowedRows(log, 1, {"INSERT SIDE 1 DISK, PRESS RETURN", "TO CONTINUE:? !"}));
  EXPECT_FALSE(log.Find("RETURNING TO MAIN MENU") >= 0);
}

TEST(DaytabLeaving, AFailedSaveKeepsTheOldChartAndStillLeavesForTheChartMenu) {
  Daytab d;
  ScreenLog log(d.pc);
  // Set after the fixture has put its charts on the disk, so only the module's own save meets the
  // fault.
  d.pc.pc().disk.SetFault(DiskFault::WriteProtected);
  d.pc.Keys("11" + kKeyRight + "515" + kEnterKey + "/4");
  d.pc.Line("");
  EXPECT_EQ(d.Run().target, "CHART");
  // The failed save must leave the old file whole, and the error must not hold the user in the
  // module.
  EXPECT_EQ(d.Region(1), kRegion1);
  EXPECT_TRUE(ShowedAt(log, 18, 1, "WRITE PROTECTED"));
  EXPECT_EQ(RowOf(d.pc.Screen(), 1), "RETURNING TO CHART OPTIONS MENU") << "on a cleared screen";
}

TEST(DaytabPrint, PrintsTheDatesPaddedAndHelpLeadsToTheMenu) {
  Daytab d;
  // After "12" the print waits for a key. The "?" there opens help, which ends at the menu, so the
  // print has to be chosen again with "2", and "x" lets it go on.
  d.pc.Keys("12?");
  d.pc.Line("");  // the help's closing prompt
  d.pc.Keys("2x");
  d.pc.Line("");
  EXPECT_TRUE(d.Run().keysRanOut);
  // The dates start in columns 15, 25, 35 and 45 and the days in column 56. The missing fall dates
  // of BEETS are filled with blanks, so its 55 stands right under the 60.
  std::string beans = "BEANS         0415      0601      0720      0801       60";
  std::string beets = "BEETS         0401      0501                           55";
  // A printed data row is padded to 79 characters, while the heading lines keep their own lengths.
  beans.resize(79, ' ');
  beets.resize(79, ' ');
  // The heading uses "!", "-" and "+" where the screen has line-drawing characters. Comparing the
  // whole output also shows that the print broken off by "?" sent nothing to the printer.
  EXPECT_EQ(d.pc.PrinterOutput(),
            "             !  Spring Planting  !   Fall Planting   !     \r\n"
            "Vegetable    !      Dates        !      Dates        ! Days to\r\n"
            "  Name       !      (MMDD)       !      (MMDD)       ! Harvest\r\n"
            "             !  FROM   !  -TO-   !  FROM   !  -TO-   !    \r\n"
            "-------------+---------+---------+---------+---------+----------\r\n" +
                beans + "\r\n" + beets + "\r\n");
}

}  // namespace
}  // namespace plot
