/*
 * Checks the one-line .WHR file that describes a garden, and the frame worked out from that
 * description. SaveGardenDescription writes the six fields in a fixed order, and
 * LoadGardenDescription fills a caller's struct in the same order, field by field. FrameOf then
 * picks which side becomes x and which y, depending on the row direction.
 */
#include "shared/garden_description.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/error_codes.h"
#include "platform/host/headless.h"

namespace plot {
namespace {

TEST(GardenDescriptionFile, WritesTheLineByteForByte) {
  HeadlessPc pc;
  const GardenDescription d{
      .length = 50, .width = 40, .rowDirection = "1", .orientation = 1, .region = 3, .familySize = 4};
  // The row direction is text and stands without spaces, while the numbers around it carry a space
  // on both sides.
  EXPECT_EQ(FormatGardenDescription(d), " 50 , 40 ,1, 1 , 3 , 4 ");
  ASSERT_EQ(SaveGardenDescription(pc.pc().disk, "PLOT1", d), kOk);
  EXPECT_EQ(pc.ReadFile("PLOT1.WHR"), " 50 , 40 ,1, 1 , 3 , 4 \r\n");
}

TEST(GardenDescriptionFile, ReadsBackWhatItWrote) {
  // These values strain the text form: a negative fraction, a width of eight digits, an empty
  // direction, and "2.0", which must not be shortened to "2".
  const GardenDescription cases[] = {
      {.length = 50, .width = 40, .rowDirection = "1", .orientation = 1, .region = 3, .familySize = 4},
      {.length = -20.5f, .width = 0.25f, .rowDirection = "2.0", .orientation = 4, .region = 9, .familySize = 0},
      {.length = 1234567, .width = 15000000, .rowDirection = "", .orientation = 0, .region = 0, .familySize = 2.5f},
  };
  for (const GardenDescription& d : cases) {
    HeadlessPc pc;
    ASSERT_EQ(SaveGardenDescription(pc.pc().disk, "g1", d), kOk);
    GardenDescription back;
    ASSERT_EQ(LoadGardenDescription(pc.pc().disk, "g1", &back), kOk) << pc.ReadFile("g1.WHR");
    // The numbers are compared exactly, so their text form must lose nothing for these values.
    EXPECT_EQ(back.length, d.length);
    EXPECT_EQ(back.width, d.width);
    EXPECT_EQ(back.rowDirection, d.rowDirection);
    EXPECT_EQ(back.orientation, d.orientation);
    EXPECT_EQ(back.region, d.region);
    EXPECT_EQ(back.familySize, d.familySize);
  }
}

TEST(GardenDescriptionFile, MissingOrShortFileKeepsTheFieldsNotRead) {
  HeadlessPc pc;
  // The sevens and the "x" are markers that show which fields a load has touched.
  GardenDescription d{.length = 7, .width = 7, .rowDirection = "x", .orientation = 7, .region = 7, .familySize = 7};
  EXPECT_EQ(LoadGardenDescription(pc.pc().disk, "NONE", &d), kErrFileNotFound);
  EXPECT_EQ(d.length, 7);
  EXPECT_EQ(d.rowDirection, "x");

  pc.WriteFile("SHORT.WHR", " 30 , 20 \r\n");
  // Length and width are read before the file ends, so they change to 30 and 20 although the load
  // reports an error. The later fields keep their markers.
  EXPECT_EQ(LoadGardenDescription(pc.pc().disk, "SHORT", &d), kErrInputPastEnd);
  EXPECT_EQ(d.length, 30);
  EXPECT_EQ(d.width, 20);
  EXPECT_EQ(d.rowDirection, "x");
  EXPECT_EQ(d.familySize, 7);
}

TEST(GardenDescriptionFile, FailedSaveLeavesTheOldFileWhole) {
  const struct {
    DiskFault fault;
    int code;
  } cases[] = {{DiskFault::Full, kErrDiskFull}, {DiskFault::WriteProtected, kErrDiskWriteProtected}};
  for (const auto& c : cases) {
    HeadlessPc pc;
    pc.WriteFile("OLD.WHR", " 10 , 12 ,2, 3 , 5 , 6 \r\n");
    pc.pc().disk.SetFault(c.fault);
    EXPECT_EQ(SaveGardenDescription(pc.pc().disk, "OLD", GardenDescription{.length = 99}), c.code);
    EXPECT_EQ(pc.ReadFile("OLD.WHR"), " 10 , 12 ,2, 3 , 5 , 6 \r\n");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pc.config().diskDir)) {
      ++files;
      EXPECT_EQ(entry.path().filename(), "OLD.WHR") << "no temporary file is left behind";
    }
    // The count is needed because the loop would check nothing in an empty directory.
    EXPECT_EQ(files, 1);
  }
}

TEST(GardenFrame, RowsAlongTheWidthTurnTheFrame) {
  const struct {
    const char* direction;
    float x, y;
  } cases[] = {{"1", 20, 10}, {"2", 10, 20}, {"", 20, 10}, {"2.0", 20, 10}};
  // Only the exact text "2" swaps the sides, giving x 10 and y 20. "2.0" equals 2 as a number but
  // is compared as text, so length stays on x, as it does for an empty direction.
  for (const auto& c : cases) {
    const GardenFrame f = FrameOf({.length = 20, .width = 10, .rowDirection = c.direction});
    EXPECT_EQ(f.gardenX, c.x) << c.direction;
    EXPECT_EQ(f.gardenY, c.y) << c.direction;
  }
}

}  // namespace
}  // namespace plot
