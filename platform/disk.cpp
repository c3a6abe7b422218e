#include "platform/disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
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
  while (p < content_.size() && (content_[p] == ' ' || (lineStart_ && (content_[p] == '\r' || content_[p] == '\n'))))
    ++p;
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

void OutputFile::Abandon() {
  open_ = false;
  bytes_.clear();
  bytes_.shrink_to_fit();
}

int OutputFile::Write(std::string_view text) {
  if (!open_) return kErrBadFileNumber;
  if (failure_) return failure_;
  if (fault_ == DiskFault::Full && !text.empty()) return failure_ = kErrDiskFull;
  bytes_.append(text);
  return kOk;
}

int OutputFile::WriteLine(std::string_view text) {
  if (int err = Write(text)) return err;
  return Write("\r\n");
}

int OutputFile::Close() {
  if (!open_) return kErrBadFileNumber;
  const int err = failure_ ? failure_ : ReplaceFile(targetPath_, bytes_, fault_);
  Abandon();
  return err;
}

namespace {

constexpr char kNameDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kNameBase = sizeof kNameDigits - 1;
constexpr std::size_t kRandomLetters = 6;
constexpr std::size_t kCheckLetters = 2;

std::size_t DigitValue(char ch) {
  const char* at = std::strchr(kNameDigits, ch);
  return ch != '\0' && at ? static_cast<std::size_t>(at - kNameDigits) : kNameBase;
}

// The two letters that end a temporary's name: a hash (FNV-1a) of all
// before them, in the name's own digits.
std::string CheckLetters(std::string_view head) {
  uint32_t hash = 2166136261u;
  for (char ch : head) hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
  const std::size_t value = hash % (kNameBase * kNameBase);
  return {kNameDigits[value / kNameBase], kNameDigits[value % kNameBase]};
}

std::string RandomLetters() {
  unsigned char random[kRandomLetters] = {};
  if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    // No entropy yet (early at boot): the clock serves, the exclusive
    // create keeps the name unique.
    uint64_t seed = static_cast<uint64_t>(::time(nullptr)) ^ (static_cast<uint64_t>(::getpid()) << 32) ^
                    static_cast<uint64_t>(::clock());
    for (unsigned char& byte : random)
      byte = static_cast<unsigned char>((seed = seed * 6364136223846793005u + 1) >> 56);
  }
  std::string letters;
  for (unsigned char byte : random) letters += kNameDigits[byte % kNameBase];
  return letters;
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Whether the regular file at path (never a link's target) holds exactly
// these bytes.
bool HoldsBytes(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool same =
      ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) == bytes.size();
  char buffer[8192];
  std::size_t at = 0;
  while (same) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      same = n == 0 && at == bytes.size();
      break;
    }
    const std::size_t got = static_cast<std::size_t>(n);
    same = at + got <= bytes.size() && std::memcmp(buffer, bytes.data() + at, got) == 0;
    at += got;
  }
  ::close(fd);
  return same;
}

// Makes a rename of the folder's entries last: a save that reported success
// survives a power cut. A file system that cannot sync a folder says EINVAL.
int SyncFolder(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  if (::fsync(fd) != 0 && errno != EINVAL) err = errno;
  ::close(fd);
  return err;
}

}  // namespace

int ReplaceFile(const std::string& path, std::string_view bytes, DiskFault fault) {
  if (HoldsBytes(path, bytes)) return kOk;
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // A new file gets the usual mode; a rewritten one keeps its own.
  mode_t mode = 0666 & ~CurrentUmask();
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) mode = info.st_mode & 07777;

  // The process id tells whose it is (START removes those of ended
  // processes); the random letters make it a name no other file has, and
  // the exclusive create never follows a link planted under it.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = dir + "/" + TemporaryFileName(name, ::getpid(), RandomLetters());
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0 && errno != EEXIST) return ErrorFromErrno(errno, true);
  }
  if (fd < 0) return kErrDeviceIo;
  auto dropTemp = [&](int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return err;
  };
  if (::fchmod(fd, mode) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0) return dropTemp(ErrorFromErrno(errno, true));
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return dropTemp(ErrorFromErrno(errno, true));
  if (fault == DiskFault::KilledBeforeRename) ::raise(SIGKILL);
  if (fault == DiskFault::RenameFails) return dropTemp(kErrDeviceIo);
  if (::rename(temp.c_str(), path.c_str()) != 0) return dropTemp(ErrorFromErrno(errno, true));
  // The file is in place: the save has happened, whatever the folder's sync
  // says.
  const int syncError = fault == DiskFault::FolderSyncFails ? EIO : SyncFolder(dir);
  if (syncError != 0)
    std::fprintf(stderr, "plotplanner: %s is saved, but its folder could not be synced: %s\n", path.c_str(),
                 std::strerror(syncError));
  return kOk;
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

bool FileWriteProtected(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
         ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

int Disk::OpenOutput(std::string_view name, OutputFile* file) const {
  file->Abandon();
  std::string path;
  if (int err = Resolve(name, &path)) return err;
  if (fault_ == DiskFault::WriteProtected) return kErrDiskWriteProtected;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return kErrPathAccess;
    if (!S_ISREG(info.st_mode)) return kErrDeviceIo;
    if (FileWriteProtected(path)) return kErrDiskWriteProtected;
  }
  file->open_ = true;
  file->bytes_.clear();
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

std::string TemporaryFileName(std::string_view target, long pid, std::string_view randomLetters) {
  const std::string head = "." + std::string(target) + ".tmp" + std::to_string(pid) + "_" + std::string(randomLetters);
  return head + CheckLetters(head);
}

bool IsTemporaryFileName(std::string_view name) {
  // "." + target + ".tmp" + process id + "_" + random letters + check letters.
  if (name.size() < 2 || name[0] != '.') return false;
  const std::size_t tmp = name.rfind(".tmp");
  if (tmp == std::string_view::npos || tmp < 2) return false;
  const std::size_t underscore = name.find('_', tmp);
  if (underscore == std::string_view::npos) return false;
  const std::string_view pid = name.substr(tmp + 4, underscore - tmp - 4);
  if (pid.empty() || pid.size() > 10 || pid[0] == '0') return false;
  for (char ch : pid)
    if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
  const std::string_view letters = name.substr(underscore + 1);
  if (letters.size() != kRandomLetters + kCheckLetters) return false;
  for (char ch : letters)
    if (DigitValue(ch) >= kNameBase) return false;
  return CheckLetters(name.substr(0, name.size() - kCheckLetters)) == letters.substr(kRandomLetters);
}

namespace {

constexpr int kStaleTemporarySeconds = 600;  // no rewrite takes this long
constexpr int kStalePictureSeconds = 60;     // an earlier version's picture was written in a moment

bool ProcessIsRunning(long pid) {
  if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool AllOf(std::string_view text, int (*is)(int)) {
  if (text.empty()) return false;
  for (char ch : text)
    if (!is(static_cast<unsigned char>(ch))) return false;
  return true;
}

// The part file an earlier version wrote a picture through:
// GARDEN-MODULE-n.png.part or MODULE-n.png.part.
bool IsPicturePartName(std::string_view name) {
  constexpr std::string_view kSuffix = ".png.part";
  if (name.size() <= kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix) return false;
  const std::string_view stem = name.substr(0, name.size() - kSuffix.size());
  const std::size_t number = stem.rfind('-');
  if (number == std::string_view::npos || !AllOf(stem.substr(number + 1), ::isdigit)) return false;
  const std::string_view rest = stem.substr(0, number);
  const std::string_view module = rest.substr(rest.rfind('-') == std::string_view::npos ? 0 : rest.rfind('-') + 1);
  for (char ch : module)
    if (!std::isupper(static_cast<unsigned char>(ch)) && !std::isdigit(static_cast<unsigned char>(ch))) return false;
  return !module.empty();
}

int RemoveStaleTemporariesIn(const std::string& dir, bool pictures) {
  DIR* folder = ::opendir(dir.c_str());
  if (!folder) return 0;
  int removed = 0;
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    const bool temporary = IsTemporaryFileName(name);
    if (!temporary && !(pictures && IsPicturePartName(name))) continue;
    const std::string path = dir + "/" + std::string(name);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    bool stale = false;
    if (temporary) {
      const std::size_t tmp = name.rfind(".tmp");
      const long pid = std::strtol(std::string(name.substr(tmp + 4)).c_str(), nullptr, 10);
      stale = now - info.st_mtime > kStaleTemporarySeconds || pid == ::getpid() || !ProcessIsRunning(pid);
    } else {
      stale = now - info.st_mtime > kStalePictureSeconds;
    }
    if (stale && ::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(folder);
  return removed;
}

}  // namespace

int Disk::RemoveStaleTemporaries() const {
  int removed = RemoveStaleTemporariesIn(current_, true);
  if (driveA_ != current_) removed += RemoveStaleTemporariesIn(driveA_, false);
  return removed;
}

bool Disk::Exists(std::string_view name) const {
  std::string path;
  if (ResolveExisting(name, &path)) return false;
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace plot
