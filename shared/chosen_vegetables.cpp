#include "shared/chosen_vegetables.h"

#include "platform/basic_text.h"
#include "platform/error_codes.h"
#include "shared/record_fields.h"

namespace plot {

std::string ChosenFileName(std::string_view gardenName) { return std::string(gardenName) + ".WHT"; }

std::string FormatChosenRecord(const ChosenVegetableRecord& record) {
  return TextField(record.name) + "," + NumberText(record.peopleToFeed) + "," + NumberText(record.unitsToPlant) + "," +
         NumberText(record.rowfeetToPlant) + "," + std::string(1, record.feedFamily);
}

int ReadChosenRecord(InputFile& file, ChosenVegetableRecord* record) {
  ChosenVegetableRecord r;
  std::string family;
  FieldReader fields(file);
  fields.Text(&r.name).Whole(&r.peopleToFeed).Real(&r.unitsToPlant).Real(&r.rowfeetToPlant);
  // The blank written for "not the whole family" is skipped by the reader,
  // so an empty item stands for it.
  if (int err = fields.Text(&family).Error()) return err;
  // Only 'Y' means the whole family. A character the bare field could not
  // hold (one a quoted item brought) would break the line when the record
  // is written again: it reads as the blank.
  const bool bare = !family.empty() && TextField(family.substr(0, 1)) == family.substr(0, 1);
  r.feedFamily = bare ? family[0] : ' ';
  *record = std::move(r);
  return fields.Overflow() ? kErrOverflow : kOk;
}

int LoadChosenVegetables(const Disk& disk, std::string_view gardenName, std::vector<ChosenVegetableRecord>* records) {
  records->clear();
  InputFile file;
  if (int err = disk.OpenInput(ChosenFileName(gardenName), &file)) return err;
  int result = kOk;
  for (;;) {
    ChosenVegetableRecord record;
    const int err = ReadChosenRecord(file, &record);
    if (err == kErrOverflow) {
      result = kErrOverflow;
    } else if (err != kOk) {
      break;
    }
    records->push_back(std::move(record));
  }
  file.Close();
  return result;
}

int SaveChosenVegetables(const Disk& disk, std::string_view gardenName,
                         const std::vector<ChosenVegetableRecord>& records) {
  OutputFile out;
  if (int err = disk.OpenOutput(ChosenFileName(gardenName), &out)) return err;
  int written = 0;
  for (const ChosenVegetableRecord& record : records) {
    if (written == kChosenCapacity) break;
    if (int err = out.WriteLine(FormatChosenRecord(record))) {
      out.Abandon();
      return err;
    }
    ++written;
  }
  return out.Close();
}

}  // namespace plot
