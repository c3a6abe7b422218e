/*
 * Keeps a garden's six settings as one comma-separated line in a file named after the garden;
 * loading relies on the field order that saving writes.
 */
#include "where/garden_description.h"

#include "platform/basic_text.h"

namespace plot {

std::string GardenDescriptionFileName(std::string_view gardenName) { return std::string(gardenName) + ".WHR"; }

// The first failing read skips the rest and its code is returned, so fields read before it are
// already changed in the caller's description.
int LoadGardenDescription(const Disk& disk, const std::string& gardenName, GardenDescription* description) {
  InputFile file;
  if (int err = disk.OpenInput(GardenDescriptionFileName(gardenName), &file)) return err;
  int err = file.ReadNumber(&description->length);
  if (!err) err = file.ReadNumber(&description->width);
  if (!err) err = file.ReadItem(&description->rowDirection);
  if (!err) err = file.ReadNumber(&description->orientation);
  if (!err) err = file.ReadNumber(&description->region);
  if (!err) err = file.ReadNumber(&description->familySize);
  file.Close();
  return err;
}

std::string FormatGardenDescription(const GardenDescription& d) {
  // The row direction is written without quotes, so a comma inside it would shift the fields after
  // it on loading.
  return NumberText(d.length) + "," + NumberText(d.width) + "," + d.rowDirection + "," + NumberText(d.orientation) +
         "," + NumberText(d.region) + "," + NumberText(d.familySize);
}

int SaveGardenDescription(const Disk& disk, const std::string& gardenName, const GardenDescription& description) {
  OutputFile out;
  if (int err = disk.OpenOutput(GardenDescriptionFileName(gardenName), &out)) return err;
  if (int err = out.WriteLine(FormatGardenDescription(description))) return err;  // the old file stays
  // Returning the result of closing lets a failure at this last step reach the caller.
  return out.Close();
}

}  // namespace plot
