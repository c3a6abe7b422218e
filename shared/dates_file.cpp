/*
 * Turns planting calendar records into the lines of a garden's file and back. Loading collects
 * records until a read fails; saving writes them in the order given and returns what Close
 * reports.
 */
#include "shared/dates_file.h"

#include "platform/error_codes.h"
#include "shared/record_fields.h"

namespace plot {

std::string DatesFileName(std::string_view gardenName) { return std::string(gardenName) + ".WHN"; }

std::string FormatDatesRecord(const DatesFileRecord& record) {
  return TextField(record.name) + "," + TextField(record.plantDate) + "," + TextField(record.harvestDate);
}

// The fields go into a local record first, so a line that breaks off leaves *record as it was.
int ReadDatesRecord(InputFile& file, DatesFileRecord* record) {
  DatesFileRecord r;
  if (int err = FieldReader(file).Text(&r.name).Text(&r.plantDate).Text(&r.harvestDate).Error()) return err;
  *record = std::move(r);
  return kOk;
}

int LoadDatesFile(const Disk& disk, std::string_view gardenName, std::vector<DatesFileRecord>* records) {
  records->clear();
  InputFile file;
  if (int err = disk.OpenInput(DatesFileName(gardenName), &file)) return err;
  // Moved from and refilled on each pass. The first failed read, the end of the file included,
  // ends the list, and the load still returns kOk.
  DatesFileRecord record;
  while (ReadDatesRecord(file, &record) == kOk) records->push_back(std::move(record));
  file.Close();
  return kOk;
}

int SaveDatesFile(const Disk& disk, std::string_view gardenName, const std::vector<DatesFileRecord>& records) {
  OutputFile out;
  if (int err = disk.OpenOutput(DatesFileName(gardenName), &out)) return err;
  for (const DatesFileRecord& record : records)
    if (int err = out.WriteLine(FormatDatesRecord(record))) return err;  // the old file stays whole
  return out.Close();
}

}  // namespace plot
