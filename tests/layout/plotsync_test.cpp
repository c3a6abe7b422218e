#include "layout/plotsync.h"

#include <algorithm>
#include <filesystem>

#include "tests/layout/side_one.h"
#include "tests/support/module_test.h"

namespace plot {
namespace {

// Garden G1 with an old chosen-vegetable file, and a chart in which BEANS
// take 10 row feet a person and 10 units a hundred feet, CORN 20 and 0.5.
struct Sync {
  Sync() : log(pc) {
    pc.WriteFile("GNAME.GT", "G1\r\n");
    pc.WriteFile("G1.WHT", kOldChosen);
    pc.WriteFile("VGDIMTAB.GT",
                 "BEANS, 10 , 10 ,LB, 1 , 18 , 3 \r\n"
                 "CORN, 20 , .5 ,OZ, 1 , 30 , 12 \r\n");
  }
  RunResult Run() { return pc.Run("PLOTSYNC", &PlotSyncModule); }
  std::string Chosen() const { return pc.ReadFile("G1.WHT"); }
  void Remove(const std::string& name) { std::filesystem::remove(std::filesystem::path(pc.config().diskDir) / name); }

  static constexpr const char* kOldChosen = "BEANS, 6 , 3 , 60 ,Y\r\nPEAS, 2 , 1 , 20 , \r\n";
  HeadlessPc pc;
  ScreenLog log;
};

TEST(PlotSync, RevisesTheTableFromTheBeds) {
  Sync s;
  s.pc.WriteFile("G1.HOW", "BEANS, 0 , 15 , 0 , 2.9988 , 2 \r\n");
  const RunResult r = s.Run();
  EXPECT_TRUE(r.handedOver);
  EXPECT_EQ(r.target, "MAIN");
  // 30 row feet: 3 units, 30 / 10 + 0.5 rounded: 4 people; PEAS has no bed.
  EXPECT_EQ(s.Chosen(), "BEANS, 4 , 3 , 30 ,N\r\n");
  EXPECT_EQ(s.pc.pc().console.Columns(), 40);
  EXPECT_EQ(s.pc.machine().functionKeyLine, 0);
  const int saving = s.log.Find("SAVING REVISED VEGETABLE TABLE");
  ASSERT_GE(saving, 0);
  ExpectScreen(s.log.screens[saving], R"(
REVISING VEGS TABLE BASED ON NEW LAYOUT
          FOR GARDEN G1




















SAVING REVISED VEGETABLE TABLE
)");
  EXPECT_TRUE(TextAt(s.pc, 23, 1, "RETURNING TO MAIN MENU" + std::string(18, ' ')));
}

TEST(PlotSync, EveryBedIsARecordInBedOrder) {
  Sync s;
  s.pc.WriteFile("G1.HOW",
                 "CORN, 0 , 20 , 0 , 5 , 3 \r\n"
                 "MYSTERY, 0 , 10 , 5 , 6 , 1 \r\n"
                 "BEANS, 0 , 15 , 6 , 9 , 2 \r\n"
                 "BEANS, 0 , 750 , 9 , 12 , 2 \r\n"
                 "CORN, 5 , 7.5 , 12 , 13 , 1 \r\n");
  EXPECT_EQ(s.Run().target, "MAIN");
  // Both BEANS and both CORN take the chart's values. MYSTERY is not in the
  // chart: no people and no units. 1500 row feet of BEANS: 150 units (not
  // 15). CORN: 60 feet, .3 unit and 60 / 20 + 0.5 rounded up, 4 people; 2.5
  // feet, .0125 unit, rounded to .01 (not cut to 0).
  EXPECT_EQ(s.Chosen(),
            "CORN, 4 , .3 , 60 ,N\r\n"
            "MYSTERY, 0 , 0 , 10 ,N\r\n"
            "BEANS, 4 , 3 , 30 ,N\r\n"
            "BEANS, 151 , 150 , 1500 ,N\r\n"
            "CORN, 1 , .01 , 2.5 ,N\r\n");
}

TEST(PlotSync, ABedCountsItsWidthWhateverTheOrderOfItsCorners) {
  Sync s;
  // Typed lower right first (12,5 to 2,3), then HOW's line of a bed that
  // took part in no pass: its width in x1, x2 = 0.
  s.pc.WriteFile("G1.HOW", "BEANS, 12 , 2 , 5 , 3 , 2 \r\nCORN, 15 , 0 , 3 , 0 , 2 \r\n");
  EXPECT_EQ(s.Run().target, "MAIN");
  EXPECT_EQ(s.Chosen(), "BEANS, 3 , 2 , 20 ,N\r\nCORN, 1 , 0 , 0 ,N\r\n");
}

TEST(PlotSync, WithoutTheChartOnlyTheRowfeetAreWorkedOut) {
  Sync s;
  s.Remove("VGDIMTAB.GT");
  s.pc.WriteFile("G1.HOW", "BEANS, 0 , 15 , 0 , 3 , 2 \r\n");
  EXPECT_EQ(s.Run().target, "MAIN");
  EXPECT_EQ(s.Chosen(), "BEANS, 0 , 0 , 30 ,N\r\n");
}

TEST(PlotSync, WithoutABedTheOldTableIsKept) {
  // No layout file, an empty one, one with an empty line, one whose line ends early.
  for (const char* layout : {static_cast<const char*>(nullptr), "", "\r\n", "NOFIELDS\r\n"}) {
    Sync s;
    if (layout) s.pc.WriteFile("G1.HOW", layout);
    EXPECT_EQ(s.Run().target, "MAIN") << (layout ? layout : "no file");
    EXPECT_EQ(s.Chosen(), Sync::kOldChosen) << "byte for byte";
    const int kept = s.log.Find("NO BEDS IN LAYOUT, VEGS TABLE KEPT");
    ASSERT_GE(kept, 0);
    EXPECT_TRUE(TextAt(s.log.screens[kept], 3, 1, "NO BEDS IN LAYOUT, VEGS TABLE KEPT"));
    EXPECT_EQ(s.log.Find("SAVING REVISED"), -1);
  }
}

TEST(PlotSync, AShortNameLeavesAtOnce) {
  Sync s;
  s.pc.WriteFile("GNAME.GT", "G\r\n");
  s.pc.WriteFile("G.HOW", "BEANS, 0 , 15 , 0 , 3 , 2 \r\n");
  EXPECT_EQ(s.Run().target, "MAIN");
  EXPECT_FALSE(s.pc.FileExists("G.WHT"));
  EXPECT_GE(s.log.Find("NEED AT LEAST 1 CHAR NAME"), 0);
  EXPECT_TRUE(TextAt(s.pc, 2, 1, "          FOR GARDEN G "));
}

TEST(PlotSync, MoreThanFiftyBedsAreCut) {
  Sync s;
  std::string layout;
  for (int i = 1; i <= 51; ++i) layout += "V" + std::to_string(i) + ", 0 , 10 , 0 , 1 , 1 \r\n";
  s.pc.WriteFile("G1.HOW", layout);
  EXPECT_EQ(s.Run().target, "MAIN");
  const int notice = s.log.Find("MORE THAN");
  ASSERT_GE(notice, 0);
  EXPECT_TRUE(TextAt(s.log.screens[notice], 1, 1, "MORE THAN  50  VEGS "));
  EXPECT_TRUE(TextAt(s.log.screens[notice], 2, 1, "FIRST  50  USED "));
  const std::string chosen = s.Chosen();
  EXPECT_EQ(std::count(chosen.begin(), chosen.end(), '\n'), 50);
  EXPECT_EQ(chosen.rfind("V50, 0 , 0 , 10 ,N\r\n"), chosen.size() - 20);
}

TEST(PlotSync, AFailedSaveKeepsTheOldTable) {
  Sync s;
  s.pc.WriteFile("G1.HOW", "BEANS, 0 , 15 , 0 , 3 , 2 \r\n");
  s.pc.pc().disk.SetFault(DiskFault::WriteProtected);
  EXPECT_EQ(s.Run().target, "MAIN");
  EXPECT_EQ(s.Chosen(), Sync::kOldChosen);
  const int protectedAt = s.log.Find("WRITE PROTECTED");
  ASSERT_GE(protectedAt, 0);
  EXPECT_TRUE(TextAt(s.log.screens[protectedAt], 24, 1, "WRITE PROTECTED"));
  // Then row 24 is blanked over 39 columns.
  EXPECT_TRUE(TextAt(s.pc, 24, 1, std::string(40, ' ')));
}

TEST(PlotSync, AFailedReturnToMainAsksForSideOneAndTriesAgain) {
  Sync s;
  s.pc.WriteFile("G1.HOW", "BEANS, 0 , 15 , 0 , 3 , 2 \r\n");
  s.pc.RemoveModule("MAIN");
  s.pc.Line("!");                                  // does not stop the system here: the hand-over is tried again
  PutBackAtTheSideOnePrompt(s.pc, s.log, "MAIN");  // at the second prompt
  EXPECT_EQ(s.Run().target, "MAIN");
  const int prompt = s.log.Find("INSERT SIDE 1 DISK");
  ASSERT_GE(prompt, 0);
  // The one input prompt runs on into the second row of the 40-column screen.
  ExpectScreen(s.log.screens[prompt], R"(
INSERT SIDE 1 DISK, PRESS RETURN TO CONT
INUE?
)");
  EXPECT_EQ(s.Chosen(), "BEANS, 4 , 3 , 30 ,N\r\n");
}

}  // namespace
}  // namespace plot
