#pragma once

// The run-time error codes of the old machine. Every failing platform call
// reports one of these (0 means success); modules hand them to their error trap.
namespace plot {

enum ErrorCode : int {
  kOk = 0,
  kErrReturnWithoutGosub = 3,
  kErrIllegalFunctionCall = 5,
  kErrOverflow = 6,
  kErrSubscriptOutOfRange = 9,
  kErrDivisionByZero = 11,
  kErrMissingOperand = 22,
  kErrLineBufferOverflow = 23,
  kErrBadFileNumber = 52,
  kErrFileNotFound = 53,
  kErrDeviceIo = 57,
  kErrFileAlreadyOpen = 55,
  kErrDiskFull = 61,
  kErrInputPastEnd = 62,
  kErrBadFileName = 64,
  kErrDeviceUnavailable = 68,
  kErrDiskWriteProtected = 70,
  kErrPathAccess = 75,
};

}  // namespace plot
