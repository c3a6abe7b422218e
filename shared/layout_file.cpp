/*
 * Moves a garden's beds between its file and a table counted from 1. Beds past the caller's
 * capacity are kept aside when loading, and a caller that hands them back to SaveLayout gets them
 * written after the table's.
 */
#include "shared/layout_file.h"

#include "platform/basic_text.h"
#include "platform/error_codes.h"
#include "shared/record_fields.h"

namespace plot {

std::string LayoutFileName(std::string_view gardenName) { return std::string(gardenName) + ".HOW"; }

std::string FormatBed(const Bed& bed) {
  return TextField(bed.name) + "," + NumberText(bed.x1) + "," + NumberText(bed.x2) + "," + NumberText(bed.y1) + "," +
         NumberText(bed.y2) + "," + NumberText(bed.rows);
}

int ReadBed(InputFile& file, Bed* bed) {
  Bed b;
  const int err = FieldReader(file).Text(&b.name).Real(&b.x1).Real(&b.x2).Real(&b.y1).Real(&b.y2).Whole(&b.rows).Error();
  if (err) return err;
  *bed = std::move(b);
  return kOk;
}

LayoutLoad LoadLayout(const Disk& disk, std::string_view gardenName, int capacity, LayoutTable* layout) {
  LayoutLoad result;
  // Beds from an earlier load stay in the entries; count alone says which are valid.
  layout->count = 0;
  InputFile file;
  result.openError = disk.OpenInput(LayoutFileName(gardenName), &file);
  if (result.openError) return result;
  for (;;) {
    Bed bed;
    if (ReadBed(file, &bed) != kOk) break;
    // With 45 beds and a capacity of 40, entries 1 to 40 are filled and the last 5 go to beyond.
    if (layout->count == capacity) {
      result.overflow = true;
      result.beyond.push_back(std::move(bed));
      continue;
    }
    // Raised before it serves as the index, since entry 0 is unused. The capacity must not exceed
    // kLayoutCapacity.
    ++layout->count;
    (*layout)[layout->count] = std::move(bed);
  }
  file.Close();
  return result;
}

void ShowLayoutOverflow(Console& console, int capacity) {
  const std::string count = NumberText(static_cast<float>(capacity));
  console.Clear();
  console.PrintLine("MORE THAN " + count + " VEGS");
  console.PrintLine("FIRST " + count + " USED");
}

int SaveLayout(const Disk& disk, std::string_view gardenName, const LayoutTable& layout,
               const std::vector<Bed>& beyond) {
  OutputFile out;
  if (int err = disk.OpenOutput(LayoutFileName(gardenName), &out)) return err;
  // A refused bed counts as kOk, so the beds after it move up a line and get lower numbers at the
  // next load.
  auto write = [&](const Bed& bed) { return BedIsWritten(bed) ? out.WriteLine(FormatBed(bed)) : kOk; };
  for (int i = 1; i <= layout.count; ++i)
    if (int err = write(layout[i])) return err;  // the old file stays whole
  for (const Bed& bed : beyond)
    if (int err = write(bed)) return err;
  return out.Close();
}

}  // namespace plot
