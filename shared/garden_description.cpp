/*
 * Turns a garden description into its one-line file and back, and gives the garden's extent in the
 * layout frame. Loading and saving share no field list: the reader chain and the formatter must
 * name the six fields in the same order, so a field added to one belongs at the same place in the
 * other.
 */
#include "shared/garden_description.h"

#include "platform/basic_text.h"
#include "shared/record_fields.h"

namespace plot {

GardenFrame FrameOf(const GardenDescription& d) {
  // A garden 50 long and 40 wide gives X 40 and Y 50 for "2"; "1", an empty text or " 2" gives X
  // 50 and Y 40.
  if (d.rowDirection == "2") return {.gardenX = d.width, .gardenY = d.length};
  return {.gardenX = d.length, .gardenY = d.width};
}

std::string GardenDescriptionFileName(std::string_view gardenName) { return std::string(gardenName) + ".WHR"; }

int LoadGardenDescription(const Disk& disk, const std::string& gardenName, GardenDescription* description) {
  InputFile file;
  if (int err = disk.OpenInput(GardenDescriptionFileName(gardenName), &file)) return err;
  // Fields are stored as they are read: after a failure the fields not
  // reached keep the values they had.
  const int err = FieldReader(file)
                      .Real(&description->length)
                      .Real(&description->width)
                      .Text(&description->rowDirection)
                      .Real(&description->orientation)
                      .Real(&description->region)
                      .Real(&description->familySize)
                      .Error();
  file.Close();
  return err;
}

std::string FormatGardenDescription(const GardenDescription& d) {
  return NumberText(d.length) + "," + NumberText(d.width) + "," + TextField(d.rowDirection) + "," +
         NumberText(d.orientation) + "," + NumberText(d.region) + "," + NumberText(d.familySize);
}

int SaveGardenDescription(const Disk& disk, const std::string& gardenName, const GardenDescription& description) {
  OutputFile out;
  if (int err = disk.OpenOutput(GardenDescriptionFileName(gardenName), &out)) return err;
  if (int err = out.WriteLine(FormatGardenDescription(description))) return err;  // the old file stays
  // A failure at the close counts as a failed save, so its code goes to the caller.
  return out.Close();
}

}  // namespace plot
