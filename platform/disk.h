#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The diskette drives of the virtual PC: "A:" names go to drive A, the others
// to the current drive. Sequential files, the old run-time's item reader, and
// rewrites that never lose the old file. Every call reports an error code.
namespace plot {

// The largest file the disk reads whole, far above any real file of the
// system; a larger one is a bad file (kErrDeviceIo).
inline constexpr std::size_t kMaxFileBytes = 16u << 20;

// A sequential file opened for reading, held whole in memory (the system's
// files are small).
class InputFile {
 public:
  // Reads the next comma-separated item. Blanks before an item are skipped,
  // and line ends too before the first item of a line; a comma or a line end
  // ends the item, so an empty last field reads back as empty. An item that
  // starts with a double quote runs to the next double quote. Reports
  // kErrInputPastEnd when no item is left.
  int ReadItem(std::string* item);
  // ReadItem, then the text-to-number conversion (an empty item gives 0).
  int ReadNumber(float* value);
  // Reads the rest of the current line as one text (LINE INPUT).
  int ReadLine(std::string* line);
  bool AtEnd() const;
  bool IsOpen() const { return open_; }
  // Opens bytes as the file, read from the start (a disk's file, or bytes
  // already in memory for tests and fuzzers).
  void OpenBytes(std::string bytes) {
    content_ = std::move(bytes);
    pos_ = 0;
    lineStart_ = true;
    open_ = true;
  }
  void Close() { open_ = false; content_.clear(); pos_ = 0; }

 private:
  std::string content_;
  std::size_t pos_ = 0;
  bool open_ = false;
  bool lineStart_ = true;
};

// Faults a test can make a disk show (Disk::SetFault): writes that fail as
// on a full or write-protected diskette, a rename over the old file that
// fails, or the process killed (SIGKILL) after its last write and before
// the rename.
enum class DiskFault { None, Full, WriteProtected, RenameFails, KilledBeforeRename };

// A file being written: the bytes go to a temporary file beside the target
// (".NAME.tmpPID_XXXXXX", a name no other file has), which Close flushes to
// disk and renames over the old file, and then the folder is synced. A file
// that is never closed successfully leaves the old one whole.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  ~OutputFile();

  // Reports kErrDiskFull, kErrDiskWriteProtected or kErrDeviceIo.
  int Write(std::string_view text);
  // Writes the text and a carriage return and line feed.
  int WriteLine(std::string_view text);
  // Flushes, syncs, renames over the target and syncs the folder. After any
  // earlier failed write the temporary file is dropped and that failure is
  // reported again.
  int Close();
  // Drops the temporary file; the old file stays as it was.
  void Abandon();
  bool IsOpen() const { return file_ != nullptr; }

 private:
  friend class Disk;
  std::FILE* file_ = nullptr;
  std::string tempPath_;
  std::string targetPath_;
  int failure_ = 0;
  DiskFault fault_ = DiskFault::None;
};

class Disk {
 public:
  Disk(std::string currentDriveDir, std::string driveADir)
      : current_(std::move(currentDriveDir)), driveA_(std::move(driveADir)) {}

  // The host path of a name such as "A:HELP.GT" or "GARDEN.WHR", the name
  // turned from code page 437 into UTF-8. Names that would leave their drive
  // directory (a "/" or "..", an absolute path), an unknown drive or an empty
  // name report kErrBadFileName.
  int Resolve(std::string_view name, std::string* path) const;

  // kErrFileNotFound when missing, kErrPathAccess when unreadable or a
  // folder, kErrDeviceIo for a bad file: anything but a regular file (a FIFO
  // or a device is never opened for reading), or one over kMaxFileBytes.
  int OpenInput(std::string_view name, InputFile* file) const;
  // Starts a rewrite of the file (see OutputFile). kErrPathAccess when the
  // name is a folder, kErrDeviceIo when it is another file that is not a
  // regular one.
  int OpenOutput(std::string_view name, OutputFile* file) const;
  // kErrFileNotFound when missing, kErrDiskWriteProtected when it cannot go.
  int Remove(std::string_view name) const;
  bool Exists(std::string_view name) const;
  // Reads a whole file as bytes (the errors of OpenInput).
  int ReadAll(std::string_view name, std::string* bytes) const;
  // Removes the temporary files that interrupted rewrites left on both
  // drives: those of a process that has ended or of this one (which must
  // have no rewrite open), or older than any rewrite. Returns how many were
  // removed.
  int RemoveStaleTemporaries() const;

  // Test hook: makes the disk's rewrites meet the fault (see DiskFault).
  void SetFault(DiskFault fault) { fault_ = fault; }

  const std::string& CurrentDir() const { return current_; }
  const std::string& DriveADir() const { return driveA_; }

 private:
  // Resolve for a file that is there already: one an earlier copy stored
  // under the code page bytes themselves is found too.
  int ResolveExisting(std::string_view name, std::string* path) const;

  std::string current_;
  std::string driveA_;
  DiskFault fault_ = DiskFault::None;
};

// Whether a file name is one of the rewrites' temporary files, which are
// never garden files.
bool IsTemporaryFileName(std::string_view name);

// Maps an errno of a file operation onto the system's codes.
int ErrorFromErrno(int err, bool writing);

}  // namespace plot
