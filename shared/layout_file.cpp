/*
 * Reads and writes a garden's beds, one line each. Loading remembers the text of each bed that
 * fills a whole line, and saving reads that text again to decide whether it can go back unchanged
 * or the bed must be formatted anew. No flag marks an edited bed, so code that changes a bed's
 * fields may leave its line alone.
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

namespace {

bool IsLineEnd(char ch) { return ch == '\r' || ch == '\n'; }

int ReadFields(InputFile& file, Bed* bed) {
  return FieldReader(file)
      .Text(&bed->name)
      .Real(&bed->x1)
      .Real(&bed->x2)
      .Real(&bed->y1)
      .Real(&bed->y2)
      .Whole(&bed->rows)
      .Error();
}

// The same numbers exactly (a value and its line agree to the bit).
bool SameFields(const Bed& a, const Bed& b) {
  return a.name == b.name && a.x1 == b.x1 && a.x2 == b.x2 && a.y1 == b.y1 && a.y2 == b.y2 && a.rows == b.rows;
}

}  // namespace

std::string BedLine(const Bed& bed) {
  if (!bed.line.empty()) {
    InputFile file;
    // The kept text goes through the same reader as the file. If x2 was 15 and an editor made it
    // 16, the comparison fails and the bed is formatted; text left after the sixth field also
    // rules the line out.
    file.OpenBytes(bed.line + "\r\n");
    Bed read;
    if (ReadFields(file, &read) == kOk && file.AtEnd() && SameFields(read, bed)) return bed.line;
  }
  return FormatBed(bed);
}

int ReadBed(InputFile& file, Bed* bed) {
  const std::size_t from = file.Offset();
  Bed b;
  // Reading into a local bed leaves the caller's bed untouched on failure.
  if (int err = ReadFields(file, &b)) return err;
  // The bytes read: the empty lines and blanks before the bed, its fields
  // and what ended the last one. A bed that starts a line and ends at a line
  // end (or the end of the file) is that line.
  const std::string_view read = file.Bytes(from, file.Offset());
  // No byte precedes offset 0, so a line end stands in for it and the first bed counts as starting
  // a line.
  const std::string_view before = from == 0 ? std::string_view("\n") : file.Bytes(from - 1, from);
  std::size_t start = 0;
  while (start < read.size() && IsLineEnd(read[start])) ++start;
  std::size_t end = read.size();
  const bool endsLine = file.AtEnd() || (end > start && IsLineEnd(read[end - 1]));
  while (end > start && IsLineEnd(read[end - 1])) --end;
  // With two beds on one line neither keeps it: the first ends at a comma and the second starts
  // after one.
  if (IsLineEnd(before[0]) && endsLine) b.line = std::string(read.substr(start, end - start));
  *bed = std::move(b);
  return kOk;
}

// The capacity must not exceed kLayoutCapacity, the table's last usable entry.
LayoutLoad LoadLayout(const Disk& disk, std::string_view gardenName, int capacity, LayoutTable* layout) {
  LayoutLoad result;
  layout->count = 0;
  InputFile file;
  result.openError = disk.OpenInput(LayoutFileName(gardenName), &file);
  if (result.openError) return result;
  for (;;) {
    Bed bed;
    if (ReadBed(file, &bed) != kOk) break;
    // Reading goes on past the capacity: 43 beds at capacity 40 give a count of 40 and three in
    // beyond.
    if (layout->count == capacity) {
      result.overflow = true;
      result.beyond.push_back(std::move(bed));
      continue;
    }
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
  auto write = [&](const Bed& bed) { return BedIsDeleted(bed) ? kOk : out.WriteLine(BedLine(bed)); };
  for (int i = 1; i <= layout.count; ++i)
    if (int err = write(layout[i])) return err;  // the old file stays whole
  for (const Bed& bed : beyond)
    if (int err = write(bed)) return err;
  return out.Close();
}

}  // namespace plot
