/*
 * Checks the .HOW file that holds a garden's beds, one line each with a name, four coordinates and
 * a row count. LoadLayout fills a table numbered from 1 up to a given capacity and hands back the
 * beds that did not fit. SaveLayout leaves out skipped and deleted beds and then writes the extra
 * ones. A loaded bed remembers its source line, so an unchanged bed is saved just as it was typed.
 */
#include "shared/layout_file.h"

#include <gtest/gtest.h>

#include "platform/error_codes.h"
#include "platform/host/headless.h"

namespace plot {
namespace {

// Builds count beds named V1, V2 and so on in the very form a save writes, so one string serves as
// both input and expected output.
std::string Lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "V" + std::to_string(i) + ", 0 , 15 , 0 , 3 , 2 \r\n";
  return text;
}

TEST(LayoutFile, BedLines) {
  const struct {
    Bed bed;
    const char* line;
  } cases[] = {
      {{"ABC", 0, 15, 0, 3, 2}, "ABC, 0 , 15 , 0 , 3 , 2 "},
      {{"PEAS", 0.5f, 10.25f, 3.4988f, 6.5f, 1}, "PEAS, .5 , 10.25 , 3.4988 , 6.5 , 1 "},
      {{"NONE", 900, 900, 900, 900, 0}, "NONE, 900 , 900 , 900 , 900 , 0 "},
      {{"HAND", 12, -2, 7, 1, 3}, "HAND, 12 ,-2 , 7 , 1 , 3 "},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatBed(c.bed), c.line);
  EXPECT_EQ(LayoutFileName("plot1"), "plot1.HOW");
}

TEST(LayoutFile, SavesWhatIsKeptAndReadsItBack) {
  HeadlessPc pc;
  LayoutTable layout;
  // The count covers all six slots, including the two that must not reach the file.
  layout.count = 6;
  layout[1] = {"BEANS", 0.5f, 15, 0, 3, 2};
  layout[2] = {"SKIPPED", 999, 999, 0, 0, 0};  // HOW's skipped bed: never written
  layout[3] = {"PEAS, SNAP", 0, 10, 3.5f, 4, 1};
  MarkDeleted(&layout[4]);                   // an editor's deleted bed: never written
  // Here 999 stands in x2 only, and the bed is kept. The skipped bed above has it in both x1 and
  // x2, so a test on x2 alone would lose this one.
  layout[5] = {"EAST", 990, 999, 0, 10, 3};  // to the east edge of a 999-foot garden
  layout[6] = {"WIDE", 1.5f, 1001.5f, 0, 2, 1};
  ASSERT_EQ(SaveLayout(pc.pc().disk, "G1", layout), kOk);
  EXPECT_EQ(pc.ReadFile("G1.HOW"),
            "BEANS, .5 , 15 , 0 , 3 , 2 \r\n\"PEAS, SNAP\", 0 , 10 , 3.5 , 4 , 1 \r\n"
            "EAST, 990 , 999 , 0 , 10 , 3 \r\nWIDE, 1.5 , 1001.5 , 0 , 2 , 1 \r\n");

  LayoutTable back;
  const LayoutLoad load = LoadLayout(pc.pc().disk, "G1", kLayoutCapacity, &back);
  EXPECT_EQ(load.openError, kOk);
  EXPECT_FALSE(load.overflow);
  // The beds close up on the way through the file: six slots less two leave four, and PEAS, SNAP
  // moves from slot 3 to slot 2.
  ASSERT_EQ(back.count, 4);
  EXPECT_EQ(back[1].name, "BEANS");
  EXPECT_FLOAT_EQ(back[1].x1, 0.5f);
  EXPECT_FLOAT_EQ(back[1].x2, 15);
  EXPECT_EQ(back[1].rows, 2);
  EXPECT_EQ(back[2].name, "PEAS, SNAP");
  EXPECT_FLOAT_EQ(back[2].y1, 3.5f);
  EXPECT_EQ(back[2].rows, 1);
}

TEST(LayoutFile, ABedIsWrittenBackAsTheLineItWasReadFrom) {
  // Only the bed's own text is kept: line ends become CR LF and empty lines vanish. In the last
  // case the fields run on over the line end: A, 1, 2, an empty field read as 0, then 3 and 4. The
  // 5 left over starts a second bed that is never completed, so it is dropped.
  const struct {
    const char* what;
    const char* file;
    const char* saved;
  } cases[] = {
      {"lines in the number text form", "CORN, 12.94 , 17.9 , 2.9988 , 5.9976 , 2 \r\n",
       "CORN, 12.94 , 17.9 , 2.9988 , 5.9976 , 2 \r\n"},
      {"lines typed by hand", "CORN,12.940,17.9,  3,6,2\r\n  \"PEAS, SNAP\" , 1.23456789 , 2,3,4,1\r\n",
       "CORN,12.940,17.9,  3,6,2\r\n  \"PEAS, SNAP\" , 1.23456789 , 2,3,4,1\r\n"},
      {"line feeds alone and no last line end", "A, 1 , 2 , 3 , 4 , 5 \nB, 1 , 2 , 3 , 4 , 5 ",
       "A, 1 , 2 , 3 , 4 , 5 \r\nB, 1 , 2 , 3 , 4 , 5 \r\n"},
      {"an empty line before a bed", "A, 1 , 2 , 3 , 4 , 5 \r\n\r\nB, 1 , 2 , 3 , 4 , 5 \r\n",
       "A, 1 , 2 , 3 , 4 , 5 \r\nB, 1 , 2 , 3 , 4 , 5 \r\n"},
      // Beds that are not whole lines are written in the number text form.
      {"two beds on a line", "A,1,2,3,4,5,B,1,2,3,4,5\r\n", "A, 1 , 2 , 3 , 4 , 5 \r\nB, 1 , 2 , 3 , 4 , 5 \r\n"},
      {"a bed over two lines", "A,1,2,\r\n3,4,5\r\n", "A, 1 , 2 , 0 , 3 , 4 \r\n"},
  };
  for (const auto& c : cases) {
    HeadlessPc pc;
    pc.WriteFile("G.HOW", c.file);
    LayoutTable layout;
    LoadLayout(pc.pc().disk, "G", kLayoutCapacity, &layout);
    ASSERT_EQ(SaveLayout(pc.pc().disk, "G", layout), kOk) << c.what;
    EXPECT_EQ(pc.ReadFile("G.HOW"), c.saved) << c.what;
  }
}

TEST(LayoutFile, ABedChangedSinceItWasReadIsWrittenAnew) {
  HeadlessPc pc;
  pc.WriteFile("G.HOW", "CORN,12.940,17.9,3,6,2\r\nPEAS,1,2,3,4,1\r\n");
  LayoutTable layout;
  LoadLayout(pc.pc().disk, "G", kLayoutCapacity, &layout);
  // Changing one field is enough to give up the source line. The whole bed is then formatted
  // again, which is why the untouched 12.940 comes out as 12.94.
  layout[1].x2 = 18;
  layout[2].rows = 2;
  EXPECT_EQ(BedLine(layout[1]), "CORN, 12.94 , 18 , 3 , 6 , 2 ");
  EXPECT_EQ(BedLine(layout[2]), "PEAS, 1 , 2 , 3 , 4 , 2 ");
  // Putting the old value back brings the old line back. What counts is whether the bed equals
  // what was read, not whether it was ever changed.
  layout[2].rows = 1;
  EXPECT_EQ(BedLine(layout[2]), "PEAS,1,2,3,4,1") << "the bed as it was read";
}

TEST(LayoutFile, ReadersHoldTheirCapacity) {
  // The cases sit on both sides of each limit: 50 lines just fit kLayoutCapacity and 40 just fit
  // kLayoutViewCapacity, while one more sets overflow.
  const struct {
    int lines, capacity, count;
    bool overflow;
  } cases[] = {
      {50, kLayoutCapacity, 50, false},    {51, kLayoutCapacity, 50, true},     {40, kLayoutViewCapacity, 40, false},
      {41, kLayoutViewCapacity, 40, true}, {50, kLayoutViewCapacity, 40, true}, {0, kLayoutCapacity, 0, false},
  };
  for (const auto& c : cases) {
    HeadlessPc pc;
    pc.WriteFile("G.HOW", Lines(c.lines));
    LayoutTable layout;
    const LayoutLoad load = LoadLayout(pc.pc().disk, "G", c.capacity, &layout);
    EXPECT_EQ(layout.count, c.count) << c.lines << " lines, capacity " << c.capacity;
    EXPECT_EQ(load.overflow, c.overflow) << c.lines << " lines, capacity " << c.capacity;
    // With no beds this looks at slot 0, which must exist and have an empty name.
    EXPECT_EQ(layout[layout.count].name, c.count ? "V" + std::to_string(c.count) : "");
    // The beds past the capacity are kept aside in file order, and a save
    // writes them back after the table's.
    ASSERT_EQ(static_cast<int>(load.beyond.size()), c.lines - c.count);
    // With 50 lines and a capacity of 40, the ten beds V41 to V50 are kept aside, V41 first.
    if (!load.beyond.empty()) {
      EXPECT_EQ(load.beyond.front().name, "V" + std::to_string(c.count + 1));
    }
    // The extra beds have to be passed along with the table, because a save from a shortened table
    // alone would drop them from the file.
    ASSERT_EQ(SaveLayout(pc.pc().disk, "G", layout, load.beyond), kOk);
    EXPECT_EQ(pc.ReadFile("G.HOW"), Lines(c.lines));
  }
}

TEST(LayoutFile, OddFiles) {
  HeadlessPc pc;
  LayoutTable layout;
  EXPECT_EQ(LoadLayout(pc.pc().disk, "MISSING", kLayoutCapacity, &layout).openError, kErrFileNotFound);
  EXPECT_EQ(layout.count, 0);

  // Rows are rounded; reading stops at a line that ends early.
  pc.WriteFile("G.HOW", "A, 0 , 5 , 0 , 2 , 2.5 \r\nB, 1 , 2 \r\nC, 0 , 1 , 0 , 1 , 1 \r\n");
  LayoutLoad load = LoadLayout(pc.pc().disk, "G", kLayoutCapacity, &layout);
  EXPECT_EQ(load.openError, kOk);
  ASSERT_GE(layout.count, 1);
  // Halves round up here: 2.5 rows become 3.
  EXPECT_EQ(layout[1].rows, 3);
  EXPECT_EQ(layout[1].name, "A");
}

TEST(LayoutFile, OverflowNotice) {
  HeadlessPc pc;
  // This text lies well below the notice, so its disappearance shows that the screen is cleared
  // first.
  pc.pc().console.PrintAt(10, 1, "old screen");
  ShowLayoutOverflow(pc.pc().console, 40);
  // The two spaces on each side of 40 are one from the number's own form and one from the text.
  // Only the columns of the notice are compared, so the rest of the row does not matter.
  EXPECT_EQ(pc.Row(1).substr(0, 19), "MORE THAN  40  VEGS");
  EXPECT_EQ(pc.Row(2).substr(0, 15), "FIRST  40  USED");
  EXPECT_EQ(pc.Row(10).find("old screen"), std::string::npos);
}

}  // namespace
}  // namespace plot
