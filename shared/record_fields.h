#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/basic_text.h"
#include "platform/disk.h"
#include "platform/error_codes.h"

// Reads the fields of one record of a data file in order, with the item
// reader; the first failure ends the record and is kept:
//   int err = FieldReader(file).Text(&name).Real(&x1).Whole(&rows).Error();
// Every record reader of the system's files uses it, and every writer of a
// text field (a vegetable name above all) writes it with TextField.
namespace plot {

// A text field as the item reader reads it back whole. A text that the bare
// form would change is written between double quotes: one holding a comma
// (which would end it and shift every later field), a line end or the
// end-of-file byte, or starting with a blank or a double quote (which the
// reader skips or takes as a quote). Any other text, "" included, stands as
// it is, so files without such texts are unchanged. A quoted item cannot
// hold a double quote: in a text that needs the quotes, its double quotes
// become apostrophes (editors should refuse such a text).
inline std::string TextField(std::string_view text) {
  const bool quoted = text.find_first_of(",\r\n\x1a") != std::string_view::npos ||
                      (!text.empty() && (text[0] == ' ' || text[0] == '\t' || text[0] == '"'));
  if (!quoted) return std::string(text);
  std::string field = "\"";
  for (char ch : text) field += ch == '"' ? '\'' : ch;
  return field + "\"";
}

class FieldReader {
 public:
  explicit FieldReader(InputFile& file) : file_(file) {}
  FieldReader& Text(std::string* out) {
    if (!error_) error_ = file_.ReadItem(out);
    return *this;
  }
  FieldReader& Real(float* out) {
    if (!error_) error_ = file_.ReadNumber(out);
    return *this;
  }
  // A number taken as a 16-bit whole number (rounded, halves away from
  // zero). A value beyond the 16-bit range is kept as overflow(), which a
  // reader may report once the record is whole.
  FieldReader& Whole(int16_t* out) {
    float value = 0;
    Real(&value);
    if (!error_) {
      bool overflow = false;
      *out = RoundToInt16(value, &overflow);
      overflow_ = overflow_ || overflow;
    }
    return *this;
  }
  int Error() const { return error_; }
  bool Overflow() const { return overflow_; }

 private:
  InputFile& file_;
  int error_ = kOk;
  bool overflow_ = false;
};

}  // namespace plot
