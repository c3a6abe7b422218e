#pragma once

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
  // Where the next read starts, as an offset into the file's bytes, and the
  // bytes between two such offsets: what a record was read from.
  std::size_t Offset() const { return pos_; }
  std::string_view Bytes(std::size_t from, std::size_t to) const {
    return std::string_view(content_).substr(from, to - from);
  }
  // Opens bytes as the file, read from the start (a disk's file, or bytes
  // already in memory for tests and fuzzers).
  void OpenBytes(std::string bytes) {
    content_ = std::move(bytes);
    pos_ = 0;
    lineStart_ = true;
    open_ = true;
  }
  void Close() {
    open_ = false;
    content_.clear();
    pos_ = 0;
  }

 private:
  std::string content_;
  std::size_t pos_ = 0;
  bool open_ = false;
  bool lineStart_ = true;
};

// Faults a test can make a disk show (Disk::SetFault): writes that fail as
// on a full or write-protected diskette, a rename over the old file that
// fails, the process killed (SIGKILL) after its last write and before the
// rename, or the sync of the folder after the rename that fails.
enum class DiskFault { None, Full, WriteProtected, RenameFails, KilledBeforeRename, FolderSyncFails };

// The one writer of the system's files: the file at path gets exactly these
// bytes. Bytes equal to those of the regular file there leave it alone (it
// is whole and synced already). Otherwise they go to a temporary file beside
// it (".NAME.tmpPID_XXXXXXXX", made with an exclusive create that never
// follows a link, see IsTemporaryFileName), which is synced and renamed over
// path; a link at path is replaced, never written through. A new file gets
// the mode the umask gives, a rewritten one keeps its own. A failure before
// the rename leaves the old file whole, no temporary behind, and reports
// kErrDiskFull, kErrDiskWriteProtected, kErrBadFileName, kErrPathAccess or
// kErrDeviceIo. Once the rename is done the file is saved: the folder is
// synced then, and a folder that cannot be synced is only told in the log
// (standard error).
int ReplaceFile(const std::string& path, std::string_view bytes, DiskFault fault = DiskFault::None);

// A file being written: the bytes are held until Close hands them to
// ReplaceFile. A file that is never closed successfully leaves the old one
// whole.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  OutputFile(OutputFile&& other) noexcept = default;
  OutputFile& operator=(OutputFile&& other) noexcept = default;
  ~OutputFile() = default;

  // Reports kErrDiskFull (the injected fault; a real full disk is found by
  // Close).
  int Write(std::string_view text);
  // Writes the text and a carriage return and line feed.
  int WriteLine(std::string_view text);
  // Replaces the target by the bytes written (ReplaceFile). After an earlier
  // failed write nothing is written and that failure is reported again.
  int Close();
  // Drops the bytes; the old file stays as it was.
  void Abandon();
  bool IsOpen() const { return open_; }

 private:
  friend class Disk;
  bool open_ = false;
  std::string bytes_;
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
  // regular one, kErrDiskWriteProtected when it is a file the user cannot
  // write (see FileWriteProtected).
  int OpenOutput(std::string_view name, OutputFile* file) const;
  // kErrFileNotFound when missing, kErrDiskWriteProtected when it cannot go.
  int Remove(std::string_view name) const;
  bool Exists(std::string_view name) const;
  // Reads a whole file as bytes (the errors of OpenInput).
  int ReadAll(std::string_view name, std::string* bytes) const;
  // Removes the temporary files that interrupted rewrites left on both
  // drives: those of a process that has ended or of this one (which must
  // have no rewrite open), or older than any rewrite; and on the current
  // drive the ".png.part" files an earlier version left of a picture
  // (GARDEN-MODULE-n.png.part) once they are a minute old. Returns how many
  // were removed.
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

// Whether a file name is one of ReplaceFile's temporary files, which are
// never garden files: "." + the target's name + ".tmp" + a process id + "_"
// + six random letters or digits + two more that check all before them, so
// that a name of the same shape made by hand (".notes.tmp3999999_backup")
// is never taken for one.
bool IsTemporaryFileName(std::string_view name);
// The name of ReplaceFile's temporary for the file `target` (a name, no
// folder), made by process pid with these six random letters or digits.
std::string TemporaryFileName(std::string_view target, long pid, std::string_view randomLetters);

// Whether a file the user wants replaced is write-protected, as a read-only
// file was on the old disk although the folder would let a rename replace
// it: it has no write permission for anyone (whoever runs the system), or
// none for this user.
bool FileWriteProtected(const std::string& path);

// Maps an errno of a file operation onto the system's codes.
int ErrorFromErrno(int err, bool writing);

}  // namespace plot
