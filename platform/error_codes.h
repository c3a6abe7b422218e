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
  kErrFileAlreadyOpen = 55,
  kErrDeviceIo = 57,
  kErrTakenAsLocked = 60,  // PLOTGFX's trap takes it as a locked file
  kErrDiskFull = 61,
  kErrInputPastEnd = 62,
  kErrBadFileName = 64,
  kErrDeviceUnavailable = 68,
  kErrDiskWriteProtected = 70,
  kErrPathAccess = 75,
  kErrTakenAsLineTooLong = 133,  // the traps take it as kErrLineBufferOverflow
};

// The old run-time's own words for an error, as it reported a failure that
// no trap took.
inline const char* RuntimeErrorText(int code) {
  switch (code) {
    case kErrIllegalFunctionCall: return "Illegal function call";
    case kErrOverflow: return "Overflow";
    case kErrDivisionByZero: return "Division by zero";
    case kErrLineBufferOverflow: return "Line buffer overflow";
    case kErrBadFileNumber: return "Bad file number";
    case kErrFileNotFound: return "File not found";
    case kErrDeviceIo: return "Device I/O Error";
    case kErrDiskFull: return "Disk full";
    case kErrInputPastEnd: return "Input past end";
    case kErrBadFileName: return "Bad file name";
    case kErrDeviceUnavailable: return "Device Unavailable";
    case kErrDiskWriteProtected: return "Disk Write Protect";
    case kErrPathAccess: return "Path/File Access Error";
    default: return "Unprintable error";
  }
}

}  // namespace plot
