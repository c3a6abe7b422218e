/*
 * Checks the file of chosen vegetables, one line per record with a name, people, units, row feet
 * and a one-character flag. FormatChosenRecord builds a line, SaveChosenVegetables writes the
 * lines to a .WHT file, and LoadChosenVegetables reads them into a vector and returns an error
 * code. The cases fix the exact text, the treatment of damaged files, the limit of fifty records
 * and the survival of the old file when a save fails.
 */
#include "shared/chosen_vegetables.h"

#include <gtest/gtest.h>

#include "platform/error_codes.h"
#include "platform/host/headless.h"

namespace plot {
namespace {

TEST(ChosenFile, RecordLines) {
  // A blank flag is still written, so such a line ends in a comma and a space. A name with a comma
  // is quoted, or it would read back as two fields.
  const struct {
    ChosenVegetableRecord record;
    const char* line;
  } cases[] = {
      {{"BEANS", 6, 3, 60, 'Y'}, "BEANS, 6 , 3 , 60 ,Y"},
      {{"PEAS", 0, 0.5f, 25, ' '}, "PEAS, 0 , .5 , 25 , "},
      {{"CORN", 3, 0.2f, 0.5f, 'N'}, "CORN, 3 , .2 , .5 ,N"},
      {{"ODD", -1, -0.25f, -12.5f, ' '}, "ODD,-1 ,-.25 ,-12.5 , "},
      {{"BEANS, BUSH", 2, 1, 20, ' '}, "\"BEANS, BUSH\", 2 , 1 , 20 , "},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatChosenRecord(c.record), c.line);
  EXPECT_EQ(ChosenFileName("plot1"), "plot1.WHT");
}

TEST(ChosenFile, SavesAndReadsBack) {
  HeadlessPc pc;
  // The fourth record has an empty name, so its line starts with the comma, and it must still
  // count as a record.
  const std::vector<ChosenVegetableRecord> records = {{"BEANS", 6, 3, 60, 'Y'},
                                                      {"PEAS", 0, 0.5f, 25, ' '},
                                                      {"CORN", 3, 0.2f, 0.5f, 'N'},
                                                      {"", 1, 2, 3, ' '},
                                                      {"BEANS, BUSH", 2, 1, 20, 'Y'}};
  ASSERT_EQ(SaveChosenVegetables(pc.pc().disk, "G1", records), kOk);
  EXPECT_EQ(pc.ReadFile("G1.WHT"),
            "BEANS, 6 , 3 , 60 ,Y\r\nPEAS, 0 , .5 , 25 , \r\nCORN, 3 , .2 , .5 ,N\r\n, 1 , 2 , 3 , \r\n"
            "\"BEANS, BUSH\", 2 , 1 , 20 ,Y\r\n");
  std::vector<ChosenVegetableRecord> back;
  ASSERT_EQ(LoadChosenVegetables(pc.pc().disk, "G1", &back), kOk);
  // The sizes have to agree before the loop, which indexes both vectors with the same i.
  ASSERT_EQ(back.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(back[i].name, records[i].name);
    EXPECT_EQ(back[i].peopleToFeed, records[i].peopleToFeed);
    EXPECT_FLOAT_EQ(back[i].unitsToPlant, records[i].unitsToPlant);
    EXPECT_FLOAT_EQ(back[i].rowfeetToPlant, records[i].rowfeetToPlant);
    // The blank flag is the last thing before the line end and must come back as a space.
    EXPECT_EQ(back[i].feedFamily, records[i].feedFamily);
  }
}

TEST(ChosenFile, ReadingOddFiles) {
  HeadlessPc pc;
  std::vector<ChosenVegetableRecord> records;
  EXPECT_EQ(LoadChosenVegetables(pc.pc().disk, "NONE", &records), kErrFileNotFound);
  EXPECT_TRUE(records.empty());

  // People beyond 16 bits: kept with 0 people, and the next record is read.
  // People are rounded; a partly written last record is not taken.
  pc.WriteFile("ODD.WHT", "BIG, 40000 , 1 , 2 ,Y\r\nHALF, 2.5 , 1 , 2 , \r\nCUT, 1 , 2");
  // An error code does not mean an empty list here: the load reports the overflow and still hands
  // over both whole records. 40000 is above 32767, the largest signed 16-bit value.
  EXPECT_EQ(LoadChosenVegetables(pc.pc().disk, "ODD", &records), kErrOverflow);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].name, "BIG");
  EXPECT_EQ(records[0].peopleToFeed, 0);
  EXPECT_FLOAT_EQ(records[0].rowfeetToPlant, 2);
  EXPECT_EQ(records[0].feedFamily, 'Y');
  // 2.5 becomes 3, whereas rounding halves to the even number would give 2.
  EXPECT_EQ(records[1].peopleToFeed, 3);

  // The vector still holds the two records of the load before, so this also shows that a load
  // replaces them.
  pc.WriteFile("EMPTY.WHT", "");
  EXPECT_EQ(LoadChosenVegetables(pc.pc().disk, "EMPTY", &records), kOk);
  EXPECT_TRUE(records.empty());
}

TEST(ChosenFile, AFailedSaveKeepsTheOldFile) {
  for (DiskFault fault : {DiskFault::WriteProtected, DiskFault::Full}) {
    HeadlessPc pc;
    pc.WriteFile("G1.WHT", "OLD, 1 , 1 , 10 , \r\n");
    pc.pc().disk.SetFault(fault);
    const int err = SaveChosenVegetables(pc.pc().disk, "G1", {{"NEW", 2, 2, 20, ' '}});
    // Each fault has to come back as its own code, not just as some failure.
    EXPECT_EQ(err, fault == DiskFault::Full ? kErrDiskFull : kErrDiskWriteProtected);
    EXPECT_EQ(pc.ReadFile("G1.WHT"), "OLD, 1 , 1 , 10 , \r\n");
  }
}

TEST(ChosenFile, WritesAtMostFiftyRecords) {
  HeadlessPc pc;
  std::vector<ChosenVegetableRecord> records;
  for (int i = 1; i <= 55; ++i) records.push_back({"V" + std::to_string(i), 1, 1, 10, ' '});
  // The save returns kOk although V51 to V55 are dropped, so a caller cannot learn of the cut from
  // the result.
  ASSERT_EQ(SaveChosenVegetables(pc.pc().disk, "G1", records), kOk);
  std::vector<ChosenVegetableRecord> back;
  LoadChosenVegetables(pc.pc().disk, "G1", &back);
  ASSERT_EQ(back.size(), 50u);
  EXPECT_EQ(back.back().name, "V50");
}

}  // namespace
}  // namespace plot
