#pragma once

#include <cstdint>
#include <string>

#include "platform/basic_text.h"
#include "platform/disk.h"
#include "platform/error_codes.h"

// Reads the fields of one record of a data file in order, with the item
// reader; the first failure ends the record and is kept:
//   int err = FieldReader(file).Text(&name).Real(&x1).Whole(&rows).Error();
// Every record reader of the system's files uses it.
namespace plot {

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
