/*
 * Checks the planting and harvest dates kept in a .WHN file, one line per vegetable. SaveDatesFile
 * writes the name and the two dates as text, and LoadDatesFile refills a vector with them. No date
 * is interpreted on the way, so odd values must return exactly as they were held.
 */
#include "shared/dates_file.h"

#include <gtest/gtest.h>

#include "platform/error_codes.h"
#include "platform/host/headless.h"

namespace plot {
namespace {

TEST(DatesFile, SavesAndReadsBackAsHeld) {
  HeadlessPc pc;
  // "0000", "0", "0" with trailing spaces and an empty date are four different values, and none
  // may be turned into another. Trimming or converting to a number would merge them.
  const std::vector<DatesFileRecord> records = {{"BEANS", "0415", "0615"}, {"PEAS", "0000", "0   "},
                                                {"KALE", "0", "0"},        {"ODD", "", ""},
                                                {"SHORT", "515", ""},      {"PEAS, SNAP", "0401", "0601"}};
  ASSERT_EQ(SaveDatesFile(pc.pc().disk, "G1", records), kOk);
  EXPECT_EQ(pc.ReadFile("G1.WHN"),
            "BEANS,0415,0615\r\nPEAS,0000,0   \r\nKALE,0,0\r\nODD,,\r\nSHORT,515,\r\n"
            "\"PEAS, SNAP\",0401,0601\r\n");
  std::vector<DatesFileRecord> back;
  ASSERT_EQ(LoadDatesFile(pc.pc().disk, "G1", &back), kOk);
  ASSERT_EQ(back.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(back[i].name, records[i].name);
    EXPECT_EQ(back[i].plantDate, records[i].plantDate);
    EXPECT_EQ(back[i].harvestDate, records[i].harvestDate) << records[i].name;
  }
  EXPECT_EQ(DatesFileName("plot1"), "plot1.WHN");
}

TEST(DatesFile, ReadingOddFiles) {
  HeadlessPc pc;
  // The stale record shows that the vector is emptied even when the file cannot be opened.
  std::vector<DatesFileRecord> records{{"STALE", "", ""}};
  EXPECT_EQ(LoadDatesFile(pc.pc().disk, "NONE", &records), kErrFileNotFound);
  EXPECT_TRUE(records.empty());
  // A partly written last line is not taken; an empty file has no records.
  pc.WriteFile("CUT.WHN", "BEANS,0415,0615\r\nCORN,0501");
  // A line cut off before its harvest date is dropped without an error, so kOk does not prove that
  // the file was complete.
  EXPECT_EQ(LoadDatesFile(pc.pc().disk, "CUT", &records), kOk);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].harvestDate, "0615");
  pc.WriteFile("EMPTY.WHN", "");
  EXPECT_EQ(LoadDatesFile(pc.pc().disk, "EMPTY", &records), kOk);
  EXPECT_TRUE(records.empty());
}

TEST(DatesFile, AFailedSaveKeepsTheOldFile) {
  for (DiskFault fault : {DiskFault::WriteProtected, DiskFault::Full}) {
    HeadlessPc pc;
    pc.WriteFile("G1.WHN", "OLD,0101,0301\r\n");
    pc.pc().disk.SetFault(fault);
    const int err = SaveDatesFile(pc.pc().disk, "G1", {{"NEW", "0202", "0404"}});
    // The result tells a full disk from a write-protected one, and in both cases the old line must
    // still be there.
    EXPECT_EQ(err, fault == DiskFault::Full ? kErrDiskFull : kErrDiskWriteProtected);
    EXPECT_EQ(pc.ReadFile("G1.WHN"), "OLD,0101,0301\r\n");
  }
}

}  // namespace
}  // namespace plot
