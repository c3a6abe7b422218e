/*
 * Checks the chart tables that are saved as comma-separated text and loaded back, all on the
 * simulated disk of a HeadlessPc. Records go from a ChartTable through ChartText or SaveChart into
 * a file, and LoadChart brings them back into a table with a count and an overflow flag.
 * ReadChartRecords reads the same files into a vector without the table's limit of a hundred. The
 * expected texts are spelled out to the last space, so a change in number or quoting format shows
 * up here first.
 */
#include "shared/charts.h"

#include <gtest/gtest.h>

#include "platform/error_codes.h"
#include "platform/host/headless.h"
#include "shared/record_fields.h"

namespace plot {
namespace {

TEST(ChartLines, WriteAndReadBackByteForByte) {
  HeadlessPc pc;
  ChartTable<DimensionRecord> dims;
  dims.count = 2;
  // Records are numbered from 1 to count, so slot 0 is not part of the chart.
  dims[1] = {"BEANS", 10, 2, "LB", 1, 24, 3};
  // This record covers the awkward number forms: a negative takes no leading space, 0.5 loses its
  // zero and becomes .5, and 1500000 is written in full without an exponent. The empty units leave
  // nothing between their commas.
  dims[2] = {"ODD", -4, 0.5f, "", 0.25f, -1.5f, 1500000};
  const std::string text = ChartText(dims);
  // A number that is not negative has a space where the sign would stand, and each number is
  // followed by a space, while text has neither. So 10 after a comma reads ", 10 ," and LB reads
  // ",LB,".
  EXPECT_EQ(text, "BEANS, 10 , 2 ,LB, 1 , 24 , 3 \r\nODD,-4 , .5 ,, .25 ,-1.5 , 1500000 \r\n");
  ASSERT_EQ(SaveChart(pc.pc().disk, kDimensionChartFile, dims), kOk);
  EXPECT_EQ(pc.ReadFile("VGDIMTAB.GT"), text);

  ChartTable<DimensionRecord> back;
  const ChartLoad load = LoadChart(pc.pc().disk, kDimensionChartFile, &back);
  EXPECT_EQ(load.openError, kOk);
  ASSERT_EQ(back.count, 2);
  EXPECT_EQ(back[2].units, "");
  EXPECT_EQ(back[2].rowfeetPerPerson, -4);
  EXPECT_FLOAT_EQ(back[2].quantityPer100Feet, 0.5f);
  // Formatting the loaded table again compares all the fields at once, including those not checked
  // one by one above.
  EXPECT_EQ(ChartText(back), text);

  ChartTable<LayoutRecord> lay;
  lay.count = 1;
  lay[1] = {"PEAS", "", 2, "", 1, 50};
  EXPECT_EQ(ChartText(lay), "PEAS,, 2 ,, 1 , 50 \r\n");
  ChartTable<DatesRecord> dates;
  dates.count = 2;
  dates[1] = {"BEANS", "0415", "0601", "0720", "0801", 60};
  dates[2] = {"KALE", "515", "0601", "", "", 55};
  // The number given to DatesChartFile becomes the digit in the file name, so 3 leads to
  // VEGWHEN3.GT on drive A:.
  ASSERT_EQ(SaveChart(pc.pc().disk, DatesChartFile(3), dates), kOk);
  // Dates are text, not numbers: 0415 keeps its leading zero and 515 stays three characters long.
  EXPECT_EQ(pc.ReadFile("A:VEGWHEN3.GT"), "BEANS,0415,0601,0720,0801, 60 \r\nKALE,515,0601,,, 55 \r\n");
  ChartTable<DatesRecord> datesBack;
  LoadChart(pc.pc().disk, DatesChartFile(3), &datesBack);
  ASSERT_EQ(datesBack.count, 2);
  EXPECT_EQ(datesBack[2].springFrom, "515");
  EXPECT_EQ(datesBack[2].fallTo, "");
}

TEST(TextFields, QuotedWhereTheBareFormWouldNotReadBack) {
  // A field is quoted when it holds a comma or starts with a space or a quote mark. Inside a
  // quoted field, double quotes turn into single ones, since a double quote would end the field
  // early. The mark in 6" POTS is not at the start, so that text stays bare.
  const struct {
    const char* text;
    const char* field;
  } cases[] = {
      {"BEANS", "BEANS"},
      {"", ""},
      {"BEANS, BUSH", "\"BEANS, BUSH\""},
      {" LEEKS", "\" LEEKS\""},
      {"\"ODD", "\"'ODD\""},
      {"6\" POTS", "6\" POTS"},
      {"A,\"B\"", "\"A,'B'\""},
      {"TRAILING  ", "TRAILING  "},
  };
  HeadlessPc pc;
  for (const auto& c : cases) {
    EXPECT_EQ(TextField(c.text), c.field) << c.text;
    // The number after the field is a probe: if the reader misjudged where the text ends, 1 would
    // not be the next value.
    pc.WriteFile("T.GT", TextField(c.text) + ", 1 \r\n");
    InputFile file;
    ASSERT_EQ(pc.pc().disk.OpenInput("T.GT", &file), kOk);
    std::string item;
    float number = 0;
    ASSERT_EQ(FieldReader(file).Text(&item).Real(&number).Error(), kOk) << c.text;
    EXPECT_EQ(number, 1) << c.text << ": the next field shifted";
    // Text whose double quotes were replaced cannot come back unchanged, so it is left out here.
    // 6" POTS has a quote mark but is written as it is, and so is still compared.
    if (std::string_view(c.text).find('"') == std::string_view::npos || std::string(c.field) == c.text) {
      EXPECT_EQ(item, c.text) << "read back whole";
    }
  }
}

TEST(ChartLines, ANameWithACommaIsSavedAndReadBack) {
  HeadlessPc pc;
  pc.WriteFile("VGDIMTAB.GT", "\"BEANS, BUSH\", 10 , 2 ,LB, 1 , 24 , 3 \r\nPEAS, 10 , 2 ,LB, 1 , 24 , 3 \r\n");
  ChartTable<DimensionRecord> dims;
  ASSERT_EQ(LoadChart(pc.pc().disk, kDimensionChartFile, &dims).openError, kOk);
  ASSERT_EQ(dims.count, 2);
  EXPECT_EQ(dims[1].name, "BEANS, BUSH");
  ASSERT_EQ(SaveChart(pc.pc().disk, kDimensionChartFile, dims), kOk);
  // The quotes belong to the file form only: the name is held without them, and the save has to
  // put them back.
  EXPECT_EQ(pc.ReadFile("VGDIMTAB.GT"),
            "\"BEANS, BUSH\", 10 , 2 ,LB, 1 , 24 , 3 \r\nPEAS, 10 , 2 ,LB, 1 , 24 , 3 \r\n");
  ChartTable<DatesRecord> dates;
  dates.count = 1;
  dates[1] = {"BEANS, BUSH", "0415", "0601", "", "", 60};
  EXPECT_EQ(ChartText(dates), "\"BEANS, BUSH\",0415,0601,,, 60 \r\n");
}

TEST(ChartTable, HoldsAtMostAHundredRecords) {
  // An empty file, an exactly full table and one record too many.
  for (int records : {0, 100, 101}) {
    HeadlessPc pc;
    std::string file;
    for (int i = 1; i <= records; ++i) file += "V" + std::to_string(i) + ", 1 , 1 ,OZ, 1 , 1 , 1 \r\n";
    pc.WriteFile("VGDIMTAB.GT", file);
    ChartTable<DimensionRecord> chart;
    const ChartLoad load = LoadChart(pc.pc().disk, kDimensionChartFile, &chart);
    EXPECT_EQ(chart.count, std::min(records, 100));
    EXPECT_EQ(load.overflow, records > 100);
    // An empty chart has no last record to look at.
    if (records > 0) {
      EXPECT_EQ(chart[chart.count].name, "V" + std::to_string(chart.count));
    }
    if (records <= 100) {
      ASSERT_EQ(SaveChart(pc.pc().disk, kDimensionChartFile, chart), kOk);
      EXPECT_EQ(pc.ReadFile("VGDIMTAB.GT"), file) << "saved back in the loaded order";
    }
  }
}

TEST(ChartTable, MissingFileAndPartialLastRecord) {
  HeadlessPc pc;
  ChartTable<LayoutRecord> chart;
  EXPECT_EQ(LoadChart(pc.pc().disk, kLayoutChartFile, &chart).openError, kErrFileNotFound);
  EXPECT_EQ(chart.count, 0);
  // The PEAS line ends before its number fields, so the record is not counted and CORN stays the
  // only one.
  pc.WriteFile("VGLAYTAB.GT", "CORN,Y, 1 ,, 4 , 20 \r\nPEAS,,");
  LoadChart(pc.pc().disk, kLayoutChartFile, &chart);
  EXPECT_EQ(chart.count, 1);
  EXPECT_EQ(chart[1].plantInNorth, "Y");
}

TEST(ChartRecords, LookUpsReadEveryRecordPastAHundred) {
  HeadlessPc pc;
  std::string file;
  // 120 records are more than a ChartTable holds, which shows that this reader does not share that
  // limit.
  for (int i = 1; i <= 120; ++i) file += "V" + std::to_string(i) + ",, 1 ,, 1 , 0 \r\n";
  pc.WriteFile("VGLAYTAB.GT", file + "PART,,");
  std::vector<LayoutRecord> records;
  ASSERT_EQ(ReadChartRecords(pc.pc().disk, kLayoutChartFile, &records), kOk);
  ASSERT_EQ(records.size(), 120u) << "a partly read last record is not taken";
  EXPECT_EQ(records.back().name, "V120");
  // The vector starts with one record to prove that a failed open empties it and leaves no stale
  // data.
  std::vector<DimensionRecord> none = {DimensionRecord{}};
  EXPECT_EQ(ReadChartRecords(pc.pc().disk, kDimensionChartFile, &none), kErrFileNotFound);
  EXPECT_TRUE(none.empty());
}

TEST(ChartTable, AFailedSaveKeepsTheOldChart) {
  HeadlessPc pc;
  pc.WriteFile("VGDIMTAB.GT", "OLD, 1 , 1 ,OZ, 1 , 1 , 1 \r\n");
  ChartTable<DimensionRecord> chart;
  chart.count = 1;
  chart[1] = {"NEW", 2, 2, "LB", 2, 2, 2};
  // Both faults run against the same disk, so the old line has to survive the two failed saves in
  // turn.
  for (DiskFault fault : {DiskFault::Full, DiskFault::WriteProtected}) {
    pc.pc().disk.SetFault(fault);
    EXPECT_NE(SaveChart(pc.pc().disk, kDimensionChartFile, chart), kOk);
    EXPECT_EQ(pc.ReadFile("VGDIMTAB.GT"), "OLD, 1 , 1 ,OZ, 1 , 1 , 1 \r\n");
  }
}

}  // namespace
}  // namespace plot
