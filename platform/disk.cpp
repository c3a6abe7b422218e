#include "platform/disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

#include "platform/basic_text.h"
#include "platform/error_codes.h"

namespace plot {

// --- item reader -------------------------------------------------------------------------

bool InputFile::AtEnd() const {
  std::size_t p = pos_;
  while (p < content_.size() && (content_[p] == ' ' || (lineStart_ && (content_[p] == '\r' || content_[p] == '\n')))) ++p;
  if (p < content_.size() && content_[p] == 0x1A) return true;  // end-of-file byte
  return p >= content_.size() && lineStart_;
}

int InputFile::ReadItem(std::string* item) {
  if (!open_) return kErrBadFileNumber;
  const std::size_t n = content_.size();
  auto isLineEnd = [&](std::size_t p) { return content_[p] == '\r' || content_[p] == '\n'; };
  // Blanks before an item are skipped; line ends only before the first item
  // of a line (after a comma the line end closes an empty last field).
  while (pos_ < n && (content_[pos_] == ' ' || content_[pos_] == '\t' || (lineStart_ && isLineEnd(pos_)))) ++pos_;
  if (lineStart_ && (pos_ >= n || content_[pos_] == 0x1A)) return kErrInputPastEnd;

  std::string text;
  if (pos_ < n && content_[pos_] == '"') {
    ++pos_;
    while (pos_ < n && content_[pos_] != '"') text += content_[pos_++];
    if (pos_ < n) ++pos_;  // closing quote
    // Anything between the closing quote and the separator is dropped.
    while (pos_ < n && content_[pos_] != ',' && !isLineEnd(pos_)) ++pos_;
  } else {
    while (pos_ < n && content_[pos_] != ',' && !isLineEnd(pos_) && content_[pos_] != 0x1A) text += content_[pos_++];
  }
  if (pos_ < n && content_[pos_] == ',') {
    ++pos_;
    lineStart_ = false;
  } else {
    // A line end (CR, LF or CR LF) or the end of the file ends the item.
    if (pos_ < n && content_[pos_] == '\r') ++pos_;
    if (pos_ < n && content_[pos_] == '\n') ++pos_;
    lineStart_ = true;
  }
  *item = std::move(text);
  return kOk;
}

int InputFile::ReadNumber(float* value) {
  std::string item;
  if (int err = ReadItem(&item)) return err;
  *value = TextToNumber(item);
  return kOk;
}

int InputFile::ReadLine(std::string* line) {
  if (!open_) return kErrBadFileNumber;
  const std::size_t n = content_.size();
  if (pos_ >= n || content_[pos_] == 0x1A) return kErrInputPastEnd;
  std::string text;
  while (pos_ < n && content_[pos_] != '\r' && content_[pos_] != '\n') text += content_[pos_++];
  if (pos_ < n && content_[pos_] == '\r') ++pos_;
  if (pos_ < n && content_[pos_] == '\n') ++pos_;
  lineStart_ = true;
  *line = std::move(text);
  return kOk;
}

// --- files being written ----------------------------------------------------------------------

OutputFile::OutputFile(OutputFile&& other) noexcept { *this = std::move(other); }

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    Abandon();
    file_ = other.file_;
    tempPath_ = std::move(other.tempPath_);
    targetPath_ = std::move(other.targetPath_);
    failure_ = other.failure_;
    fault_ = other.fault_;
    other.file_ = nullptr;
  }
  return *this;
}

OutputFile::~OutputFile() { Abandon(); }

void OutputFile::Abandon() {
  if (file_) {
    std::fclose(file_);
    ::unlink(tempPath_.c_str());
    file_ = nullptr;
  }
}

int OutputFile::Write(std::string_view text) {
  if (!file_) return kErrBadFileNumber;
  if (failure_) return failure_;
  if (fault_ == DiskFault::Full && !text.empty()) return failure_ = kErrDiskFull;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) return failure_ = ErrorFromErrno(errno, true);
  return kOk;
}

int OutputFile::WriteLine(std::string_view text) {
  if (int err = Write(text)) return err;
  return Write("\r\n");
}

namespace {

// Makes a rename of the folder's entries last: a save that reported success
// survives a power cut. A file system that cannot sync a folder says EINVAL.
int SyncFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ErrorFromErrno(errno, true);
  int err = kOk;
  if (::fsync(fd) != 0 && errno != EINVAL) err = ErrorFromErrno(errno, true);
  ::close(fd);
  return err;
}

}  // namespace

int OutputFile::Close() {
  if (!file_) return kErrBadFileNumber;
  int err = failure_;
  if (!err && std::fflush(file_) != 0) err = ErrorFromErrno(errno, true);
  if (!err && ::fsync(fileno(file_)) != 0) err = ErrorFromErrno(errno, true);
  if (err) {
    Abandon();
    return err;
  }
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed) {
    err = ErrorFromErrno(errno, true);
    ::unlink(tempPath_.c_str());
    return err;
  }
  if (fault_ == DiskFault::KilledBeforeRename) ::raise(SIGKILL);
  const bool renamed = fault_ != DiskFault::RenameFails && ::rename(tempPath_.c_str(), targetPath_.c_str()) == 0;
  if (!renamed) {
    err = fault_ == DiskFault::RenameFails ? kErrDeviceIo : ErrorFromErrno(errno, true);
    ::unlink(tempPath_.c_str());
    return err;
  }
  return SyncFolderOf(targetPath_);
}

// --- drives -------------------------------------------------------------------------------------

int ErrorFromErrno(int err, bool writing) {
  switch (err) {
    case ENOENT: return kErrFileNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kErrDiskFull;
    case EROFS: return kErrDiskWriteProtected;
    case EACCES:
    case EPERM: return writing ? kErrDiskWriteProtected : kErrPathAccess;
    case ENAMETOOLONG:
    case EINVAL: return kErrBadFileName;
    case EISDIR:
    case ENOTDIR:
    case ELOOP: return kErrPathAccess;
    case EBUSY:
    case ETXTBSY: return kErrDeviceUnavailable;
    default: return kErrDeviceIo;
  }
}

int Disk::Resolve(std::string_view name, std::string* path) const {
  const std::string* dir = &current_;
  if (name.size() >= 2 && name[1] == ':') {
    const char drive = name[0];
    if (drive != 'A' && drive != 'a') return kErrBadFileName;
    dir = &driveA_;
    name.remove_prefix(2);
  }
  if (name.empty()) return kErrBadFileName;
  // A name stays inside its drive directory: no separators, no "." or "..",
  // no control characters.
  if (name == "." || name == ".." || name.find('/') != std::string_view::npos) return kErrBadFileName;
  for (char ch : name)
    if (static_cast<unsigned char>(ch) < 32) return kErrBadFileName;
  // The machine's names are code page 437; the host folder holds them as
  // UTF-8, so other programs show "Gärten.WHR" and not a stray byte. The
  // mapping is one to one, so different names stay different files.
  const std::string hostName = Cp437ToUtf8(name);
  if (hostName.size() > 255) return kErrBadFileName;
  *path = *dir + "/" + hostName;
  return kOk;
}

namespace {

bool HasByteAboveAscii(std::string_view name) {
  for (char ch : name)
    if (static_cast<unsigned char>(ch) >= 0x80) return true;
  return false;
}

bool PathExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

int Disk::ResolveExisting(std::string_view name, std::string* path) const {
  if (int err = Resolve(name, path)) return err;
  // Earlier copies stored the code page bytes as they stood: such a file is
  // still found while none under the UTF-8 name exists.
  if (HasByteAboveAscii(name) && !PathExists(*path)) {
    const std::size_t slash = path->rfind('/');
    std::string_view stem = name;
    if (stem.size() >= 2 && stem[1] == ':') stem.remove_prefix(2);
    const std::string bytes = path->substr(0, slash + 1) + std::string(stem);
    if (PathExists(bytes)) *path = bytes;
  }
  return kOk;
}

int Disk::ReadAll(std::string_view name, std::string* bytes) const {
  std::string path;
  if (int err = ResolveExisting(name, &path)) return err;
  // Anything but a regular file is refused before it is opened, and opened
  // without blocking in case it changed in between: a FIFO or a device
  // would hold the module in open or read for ever.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return ErrorFromErrno(errno, false);
  if (S_ISDIR(info.st_mode)) return kErrPathAccess;
  if (!S_ISREG(info.st_mode)) return kErrDeviceIo;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return ErrorFromErrno(errno, false);
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) > kMaxFileBytes) {
    ::close(fd);
    return S_ISDIR(info.st_mode) ? kErrPathAccess : kErrDeviceIo;
  }
  std::string data;
  data.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int err = ErrorFromErrno(errno, false);
      ::close(fd);
      return err;
    }
    if (got == 0) break;
    // A file that grows while it is read is held to the same limit.
    if (data.size() + static_cast<std::size_t>(got) > kMaxFileBytes) {
      ::close(fd);
      return kErrDeviceIo;
    }
    data.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  *bytes = std::move(data);
  return kOk;
}

int Disk::OpenInput(std::string_view name, InputFile* file) const {
  file->Close();
  std::string bytes;
  if (int err = ReadAll(name, &bytes)) return err;
  file->OpenBytes(std::move(bytes));
  return kOk;
}

namespace {

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

int Disk::OpenOutput(std::string_view name, OutputFile* file) const {
  file->Abandon();
  std::string path;
  if (int err = Resolve(name, &path)) return err;
  if (fault_ == DiskFault::WriteProtected) return kErrDiskWriteProtected;
  // A new file gets the usual mode; a rewritten one keeps its own.
  mode_t mode = 0666 & ~CurrentUmask();
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return kErrPathAccess;
    if (!S_ISREG(info.st_mode)) return kErrDeviceIo;
    mode = info.st_mode & 07777;
  }
  const std::size_t slash = path.rfind('/');
  // The process id tells whose it is (START removes those of ended
  // processes); the random part makes it a name no other file has.
  std::string temp = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".tmp" + std::to_string(::getpid()) +
                     "_XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return ErrorFromErrno(errno, true);
  std::FILE* f = ::fchmod(fd, mode) == 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!f) {
    const int err = ErrorFromErrno(errno, true);
    ::close(fd);
    ::unlink(temp.c_str());
    return err;
  }
  file->file_ = f;
  file->tempPath_ = std::move(temp);
  file->targetPath_ = std::move(path);
  file->failure_ = kOk;
  file->fault_ = fault_;
  return kOk;
}

int Disk::Remove(std::string_view name) const {
  std::string path;
  if (int err = ResolveExisting(name, &path)) return err;
  if (fault_ == DiskFault::WriteProtected) return Exists(name) ? kErrDiskWriteProtected : kErrFileNotFound;
  if (::unlink(path.c_str()) != 0) return ErrorFromErrno(errno, true);
  return kOk;
}

bool IsTemporaryFileName(std::string_view name) {
  // "." + target + ".tmp" + process id + "_" + letters and digits.
  if (name.size() < 2 || name[0] != '.') return false;
  const std::size_t tmp = name.rfind(".tmp");
  if (tmp == std::string_view::npos || tmp < 2) return false;
  const std::size_t underscore = name.find('_', tmp);
  if (underscore == std::string_view::npos || underscore == tmp + 4 || underscore + 1 == name.size()) return false;
  for (std::size_t i = tmp + 4; i < underscore; ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  for (std::size_t i = underscore + 1; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

namespace {

constexpr int kStaleTemporarySeconds = 600;  // no rewrite takes this long

bool ProcessIsRunning(long pid) {
  if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

int RemoveStaleTemporariesIn(const std::string& dir) {
  DIR* folder = ::opendir(dir.c_str());
  if (!folder) return 0;
  int removed = 0;
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (!IsTemporaryFileName(name)) continue;
    const std::string path = dir + "/" + std::string(name);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    const std::size_t tmp = name.rfind(".tmp");
    const long pid = std::strtol(std::string(name.substr(tmp + 4)).c_str(), nullptr, 10);
    const bool old = now - info.st_mtime > kStaleTemporarySeconds;
    if ((old || pid == ::getpid() || !ProcessIsRunning(pid)) && ::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(folder);
  return removed;
}

}  // namespace

int Disk::RemoveStaleTemporaries() const {
  int removed = RemoveStaleTemporariesIn(current_);
  if (driveA_ != current_) removed += RemoveStaleTemporariesIn(driveA_);
  return removed;
}

bool Disk::Exists(std::string_view name) const {
  std::string path;
  if (ResolveExisting(name, &path)) return false;
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace plot
