/*
 * Drives the disk, printer and picture code against a real host file system and real processes,
 * and checks the returned error codes together with what is left in the folder or still running. A
 * HeadlessPc supplies a disk folder and a drive A folder; a test plants files there, acts through
 * Disk, Printer or LoadPicture, then looks at the result from the host's side. Calls that could
 * block or eat memory go through InChild, which turns a hang into a failed comparison. The printer
 * tests rely on helpers that poll /proc or a pid file, because a started command reaches its state
 * some time after the call returns.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "platform/error_codes.h"
#include "platform/host/headless.h"
#include "platform/picture.h"
#include "tests/host/process_group.h"

namespace plot {
namespace {

// Reads until the first result other than kOk, so an error in mid-file shows up as a short list.
// The open is checked with EXPECT because ASSERT returns void and cannot stand in a function that
// returns a vector.
std::vector<std::string> ReadAllItems(HeadlessPc& pc, const std::string& name) {
  InputFile file;
  EXPECT_EQ(pc.pc().disk.OpenInput(name, &file), kOk);
  std::vector<std::string> items;
  std::string item;
  while (file.ReadItem(&item) == kOk) items.push_back(item);
  return items;
}

TEST(ItemReader, SplitsOnCommasAndLineEnds) {
  HeadlessPc pc;
  // Five items come out of this: spaces before an item go, the blank line gives no item, and
  // quotes protect their comma while the space after the closing quote is dropped. "last" counts
  // although no line end follows it.
  pc.WriteFile("T.GT", "=MM Main\r\n  first line\r\n\r\n\"a, quoted\" ,b\r\nlast");
  EXPECT_EQ(ReadAllItems(pc, "T.GT"), (std::vector<std::string>{"=MM Main", "first line", "a, quoted", "b", "last"}));
}

TEST(ItemReader, AnEmptyLastFieldStaysOnItsLine) {
  // Chosen-vegetable lines end with an empty family flag: every record must
  // keep its five fields.
  HeadlessPc pc;
  pc.WriteFile("G.WHT", "BEANS, 3 , 0 , 30 ,\r\nCORN, 0 , 0 , 20 ,Y\r\nPEAS, 2 , 0 , 10 ,\r\n");
  // Spaces after an unquoted item are kept, so " 3 " is read as "3 ". The comma at the end of the
  // BEANS line gives an empty item; without it CORN would slide into the fifth field and shift
  // every later record by one.
  EXPECT_EQ(ReadAllItems(pc, "G.WHT"), (std::vector<std::string>{"BEANS", "3 ", "0 ", "30 ", "", "CORN", "0 ", "0 ",
                                                                 "20 ", "Y", "PEAS", "2 ", "0 ", "10 ", ""}));
}

TEST(ItemReader, EndOfFileAndNumbers) {
  HeadlessPc pc;
  // Numbers and items are read in turn from one line: 50 and 40 as numbers, "1" as text, then 1, 3
  // and 4 in the loop below.
  pc.WriteFile("N.GT", " 50 , 40 ,1, 1 , 3 , 4 \r\n");
  InputFile file;
  ASSERT_EQ(pc.pc().disk.OpenInput("N.GT", &file), kOk);
  float v = 0;
  std::string text;
  EXPECT_EQ(file.ReadNumber(&v), kOk);
  EXPECT_EQ(v, 50);
  EXPECT_EQ(file.ReadNumber(&v), kOk);
  EXPECT_EQ(file.ReadItem(&text), kOk);
  EXPECT_EQ(text, "1");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(file.ReadNumber(&v), kOk);
  EXPECT_EQ(v, 4);
  // The space and line end after the 4 must not count as something left to read, or a caller
  // looping on AtEnd would ask for one item too many.
  EXPECT_TRUE(file.AtEnd());
  EXPECT_EQ(file.ReadItem(&text), kErrInputPastEnd);
  EXPECT_EQ(pc.pc().disk.OpenInput("MISSING.GT", &file), kErrFileNotFound);
}

TEST(Disk, NamesThatLeaveTheDriveAreRefused) {
  HeadlessPc pc;
  // Covers ways out of the folder (parent steps, absolute paths, subfolders), a drive other than
  // A, the empty name and a control character. The "A:" prefix does not excuse what follows it, as
  // "A:../x" shows.
  const char* bad[] = {"../x.WHR", "/etc/passwd", "a/b", "..", ".", "", "B:FILE", "A:../x", "x\ny"};
  InputFile in;
  OutputFile out;
  for (const char* name : bad) {
    EXPECT_EQ(pc.pc().disk.OpenInput(name, &in), kErrBadFileName) << name;
    EXPECT_EQ(pc.pc().disk.OpenOutput(name, &out), kErrBadFileName) << name;
  }
  // The prefix selects another folder: the file on drive A opens with "A:" and is not found
  // without it.
  pc.WriteFile("A:HELP.GT", "x");
  EXPECT_EQ(pc.pc().disk.OpenInput("A:HELP.GT", &in), kOk);
  EXPECT_EQ(pc.pc().disk.OpenInput("HELP.GT", &in), kErrFileNotFound);
}

TEST(Disk, NamesAboveAsciiAreStoredAsUtf8OnTheHost) {
  // "Gärten" and "Görten" as the machine holds them: code page bytes 84h and 94h.
  HeadlessPc pc;
  Disk& disk = pc.pc().disk;
  // Byte 84h is U+00E4, which is C3 A4 in UTF-8, and 94h is U+00F6, which is C3 B6. A hex escape
  // swallows every hex digit after it, so these literals work because R is not one; a name with A
  // to F in that place needs its literal split.
  const struct {
    const char* name;
    const char* hostName;
  } cases[] = {{"G\x84RTEN.WHR", "G\xC3\xA4RTEN.WHR"}, {"G\x94RTEN.WHR", "G\xC3\xB6RTEN.WHR"}};
  for (const auto& c : cases) {
    OutputFile out;
    ASSERT_EQ(disk.OpenOutput(c.name, &out), kOk);
    ASSERT_EQ(out.WriteLine(c.name), kOk);
    ASSERT_EQ(out.Close(), kOk);
  }
  // Checked in a second loop, after both files are written: if the two names fell together on the
  // host, the first file would now hold the second one's line.
  for (const auto& c : cases) {
    // Only the name is converted. The line inside the file keeps the code page byte as it was
    // written.
    EXPECT_EQ(pc.ReadFile(c.hostName), std::string(c.name) + "\r\n") << c.hostName;
    EXPECT_EQ(ReadAllItems(pc, c.name), std::vector<std::string>{c.name});
  }
  // Counts the folder's entries up to the default-constructed end iterator. Two means that neither
  // a second spelling of a name nor a temporary file was left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pc.config().diskDir), {}), 2);

  // A file stored under the code page byte itself is still found.
  pc.WriteFile("OLD\x84.WHR", "kept\r\n");
  EXPECT_TRUE(disk.Exists("OLD\x84.WHR"));
  EXPECT_EQ(ReadAllItems(pc, "OLD\x84.WHR"), std::vector<std::string>{"kept"});
  EXPECT_EQ(disk.Remove("OLD\x84.WHR"), kOk);
  EXPECT_FALSE(pc.FileExists("OLD\x84.WHR"));
}

TEST(Disk, ARewriteNeverLosesTheOldFile) {
  // The two faults surface at different moments: a full disk lets the open pass and fails the
  // write, a write-protected one fails the open, so its writeError is not used.
  const struct {
    DiskFault fault;
    int openError, writeError;
  } cases[] = {{DiskFault::Full, kOk, kErrDiskFull}, {DiskFault::WriteProtected, kErrDiskWriteProtected, kOk}};
  for (const auto& c : cases) {
    HeadlessPc pc;
    pc.WriteFile("G.WHR", "old\r\n");
    pc.pc().disk.SetFault(c.fault);
    OutputFile out;
    ASSERT_EQ(pc.pc().disk.OpenOutput("G.WHR", &out), c.openError);
    if (c.openError == kOk) {
      EXPECT_EQ(out.WriteLine("new"), c.writeError);
      // Close must repeat the failure of the earlier write. A caller that looks only at Close
      // would otherwise believe the save had worked.
      EXPECT_EQ(out.Close(), c.writeError);
    }
    EXPECT_EQ(pc.ReadFile("G.WHR"), "old\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pc.config().diskDir), {}), 1) << "no temporary left";
  }
  HeadlessPc pc;
  pc.WriteFile("G.WHR", "old\r\n");
  {
    // Leaves the scope without Close, so the destructor has to drop the half-written text instead
    // of putting it in place of the old file.
    OutputFile abandoned;
    ASSERT_EQ(pc.pc().disk.OpenOutput("G.WHR", &abandoned), kOk);
    abandoned.WriteLine("half");
  }
  EXPECT_EQ(pc.ReadFile("G.WHR"), "old\r\n");
  OutputFile out;
  ASSERT_EQ(pc.pc().disk.OpenOutput("G.WHR", &out), kOk);
  ASSERT_EQ(out.WriteLine("new"), kOk);
  ASSERT_EQ(out.Close(), kOk);
  EXPECT_EQ(pc.ReadFile("G.WHR"), "new\r\n");
  EXPECT_EQ(pc.pc().disk.Remove("G.WHR"), kOk);
  // The second removal finds nothing, which shows that the first one really deleted the file.
  EXPECT_EQ(pc.pc().disk.Remove("G.WHR"), kErrFileNotFound);
}

namespace fs = std::filesystem;

// Sorted because a directory iterator gives its entries in no set order. Callers compare the
// result with lists sorted the same way.
std::vector<std::string> FolderNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs work in a child process that may use at most 1 GiB, so that a disk
// call that blocks or fills the memory fails the test instead of holding it.
// Returns the child's exit status (255 when it ran out of memory), or -1
// when it did not end within 5 s.
int InChild(const std::function<int()>& work) {
  // What work checks with EXPECT inside the child would not count in the parent's test, so callers
  // hand back an error code and compare it out here. An exit status keeps only the low 8 bits, so
  // that code must lie between 0 and 255.
  const pid_t child = ::fork();
  if (child == 0) {
#ifndef __SANITIZE_ADDRESS__  // the address sanitizer's shadow memory alone is far more
    // 1u << 30 is 1073741824 bytes, set as both the soft and the hard limit of the address space.
    // A larger allocation then fails and throws, which leaves status at 255.
    const rlimit memory{1u << 30, 1u << 30};
    ::setrlimit(RLIMIT_AS, &memory);
#endif
    int status = 255;
    try {
      status = work();
    } catch (...) {  // out of memory: the test's own run must not go on here
    }
    ::_exit(status);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int status = 0;
  // With WNOHANG, waitpid returns 0 as long as the child runs, which lets the loop watch the
  // deadline between naps of 5 ms.
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      // The killed child has been waited for by now, so no zombie stays behind for later tests.
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A child ended by a signal gives -2, which tells a crash apart from the -1 of a timeout.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

TEST(Disk, ARewriteSucceedsWhateverTemporaryFilesLieAround) {
  HeadlessPc pc;
  pc.WriteFile("G.WHR", "old\r\n");
  // Leftovers of earlier saves by a process of the same id, named as the
  // rewrites name their temporary files.
  std::vector<std::string> planted;
  planted.reserve(10);
  for (int i = 0; i < 10; ++i) planted.push_back(".G.WHR.tmp" + std::to_string(::getpid()) + "_" + std::to_string(i));
  for (const std::string& name : planted) std::ofstream(pc.config().diskDir + "/" + name) << "leftover";
  // Saves twice, so that a name chosen for the first temporary file cannot be what makes the
  // second save work.
  for (const char* text : {"first", "second"}) {
    OutputFile out;
    ASSERT_EQ(pc.pc().disk.OpenOutput("G.WHR", &out), kOk);
    ASSERT_EQ(out.WriteLine(text), kOk);
    ASSERT_EQ(out.Close(), kOk);
    EXPECT_EQ(pc.ReadFile("G.WHR"), std::string(text) + "\r\n");
  }
  std::vector<std::string> expected = planted;
  expected.push_back("G.WHR");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderNames(pc.config().diskDir), expected) << "the planted files are not the rewrite's to touch";
}

TEST(Disk, ARewriteKeepsTheFilesModeAndMakesNewOnesByTheUmask) {
  HeadlessPc pc;
  const std::string path = pc.config().diskDir + "/G.WHR";
  pc.WriteFile("G.WHR", "old\r\n");
  ::chmod(path.c_str(), 0640);
  OutputFile out;
  ASSERT_EQ(pc.pc().disk.OpenOutput("G.WHR", &out), kOk);
  // Nothing was written, so the new contents are empty and differ from "old". That makes this a
  // real rewrite, not the case where equal bytes leave the file alone, and the mode has to be
  // carried over to the new file.
  ASSERT_EQ(out.Close(), kOk);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);

  // The umask belongs to the whole process, so the earlier one is kept and put back after the
  // save. A new file asks for 0666, and 0666 without the bits of 022 is 0644.
  const mode_t mask = ::umask(022);
  ASSERT_EQ(pc.pc().disk.OpenOutput("NEW.WHR", &out), kOk);
  ASSERT_EQ(out.Close(), kOk);
  ::umask(mask);
  ASSERT_EQ(::stat((pc.config().diskDir + "/NEW.WHR").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(Disk, ASaveKilledBeforeItsRenameLeavesTheOldFileAndAStaleTemporary) {
  HeadlessPc pc;
  pc.WriteFile("G.WHR", "old\r\n");
  // The fault ends the process that saves, so the save runs in a child. The fault is set there
  // too, which leaves the parent's own disk without it.
  const pid_t child = ::fork();
  if (child == 0) {
    pc.pc().disk.SetFault(DiskFault::KilledBeforeRename);
    OutputFile out;
    if (pc.pc().disk.OpenOutput("G.WHR", &out) == kOk && out.WriteLine("half written") == kOk) out.Close();
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // The child's _exit(1) is reached only if the fault did not strike, and then this check fails.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(pc.ReadFile("G.WHR"), "old\r\n");
  const std::vector<std::string> left = FolderNames(pc.config().diskDir);
  ASSERT_EQ(left.size(), 2u);
  // In the sorted list the temporary file comes first, because its leading dot (2Eh) sorts before
  // G (47h).
  EXPECT_TRUE(IsTemporaryFileName(left[0])) << left[0];

  // A temporary of a running process stays, unless it is older than any
  // rewrite; other files are never touched, a look-alike made by hand
  // among them.
  const std::string dir = pc.config().diskDir;
  // Process 1 always runs on Linux, so both names belong to a living process. Only the age set
  // below tells them apart: the K.WHT one is put back by an hour.
  const std::string running = TemporaryFileName("H.WHT", 1, "a1B2c3");
  const std::string old = TemporaryFileName("K.WHT", 1, "oldOne");
  std::ofstream(dir + "/" + running) << "pid 1 is running";
  std::ofstream(dir + "/" + old) << "stale";
  const utimbuf longAgo{::time(nullptr) - 3600, ::time(nullptr) - 3600};
  ::utime((dir + "/" + old).c_str(), &longAgo);
  std::ofstream(dir + "/.profile") << "not ours";
  std::ofstream(dir + "/.notes.tmp3999999_backup") << "the user's own";
  ::utime((dir + "/.notes.tmp3999999_backup").c_str(), &longAgo);
  pc.WriteFile("A:" + TemporaryFileName("HELP.GT", child, "zzzzzz"), "on drive A");
  // The three are the killed child's own temporary, the hour-old one for K.WHT and the one on
  // drive A, whose process id is that of the child already waited for. Both folders are swept by
  // the one call.
  EXPECT_EQ(pc.pc().disk.RemoveStaleTemporaries(), 3);
  std::vector<std::string> kept = {running, ".notes.tmp3999999_backup", ".profile", "G.WHR"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(FolderNames(dir), kept);
  EXPECT_TRUE(fs::is_empty(pc.config().driveADir));
}

TEST(Disk, TemporaryFileNamesAreKnownByTheirPattern) {
  const std::string made = TemporaryFileName("G1.WHT", 4242, "Ab3xY9");
  std::string otherLetter = made;
  // Swaps a single character for a different one: an x becomes y, anything else becomes x, so the
  // name is sure to change while its length and shape stay.
  otherLetter[otherLetter.size() - 3] = otherLetter[otherLetter.size() - 3] == 'x' ? 'y' : 'x';
  // Each false case breaks one part of the pattern: the leading dot, the length, the process id
  // (missing, zero or with a letter in it), the letters after the underscore, or the name in
  // front, which must not be empty. A name that passed wrongly could be deleted as stale.
  const struct {
    std::string name;
    bool temporary;
  } cases[] = {
      {made, true},
      {TemporaryFileName("VGDIMTAB.GT", 7, "000000"), true},
      {TemporaryFileName("a", 1, "xxxxxx"), true},
      {TemporaryFileName("x.tmp3_abcdefgh", 12, "Q1w2E3"), true},  // a name of that shape as the target
      {otherLetter, false},                                        // the check letters do not match
      {made.substr(1), false},
      {made + "x", false},
      {".notes.tmp3999999_backup", false},  // the shape of the old names, made by hand
      {".G1.WHT.tmp0" + made.substr(made.find('_')), false},
      {"G1.WHT", false},
      {".profile", false},
      {".G1.WHT.tmp_abcdefgh", false},
      {".G1.WHT.tmp12_", false},
      {".G1.WHT.tmp12x_abcdefgh", false},
      {".G1.WHT.tmp12_abcd-fgh", false},
      {"..tmp1_abcdefgh", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsTemporaryFileName(c.name), c.temporary) << c.name;
}

TEST(Disk, ASaveOfTheBytesTheFileHoldsLeavesItAlone) {
  HeadlessPc pc;
  const std::string path = pc.config().diskDir + "/GNAME.GT";
  pc.WriteFile("GNAME.GT", "PLOT1\r\n");
  // Puts the file's time back by 3600 seconds. Without this, a rewrite within the same second
  // could leave st_mtime unchanged and go unnoticed.
  const utimbuf longAgo{::time(nullptr) - 3600, ::time(nullptr) - 3600};
  ::utime(path.c_str(), &longAgo);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  // Close's result is returned and not checked here, since the callers below expect success in
  // some cases and failure in another.
  auto save = [&](const std::string& text) {
    OutputFile out;
    EXPECT_EQ(pc.pc().disk.OpenOutput("GNAME.GT", &out), kOk);
    EXPECT_EQ(out.WriteLine(text), kOk);
    return out.Close();
  };
  // A rename that would fail shows that none is made.
  pc.pc().disk.SetFault(DiskFault::RenameFails);
  EXPECT_EQ(save("PLOT1"), kOk);
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  // A rename puts another file under the name, so an unchanged inode number shows the file was not
  // replaced.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtime, before.st_mtime) << "the file was written again";
  EXPECT_EQ(save("PLOT2"), kErrDeviceIo) << "changed bytes are a rewrite";
  pc.pc().disk.SetFault(DiskFault::None);
  EXPECT_EQ(save("PLOT2"), kOk);
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  // The temporary file exists alongside the old one until the rename, so the two cannot share an
  // inode number.
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(pc.ReadFile("GNAME.GT"), "PLOT2\r\n");

  // A link with the very bytes behind it is replaced all the same, its
  // target untouched.
  const std::string outside = pc.config().diskDir + "/../outside";
  std::ofstream(outside) << "PLOT2\r\n";
  fs::remove(path);
  fs::create_symlink(outside, path);
  // The bytes seen through the link equal those saved, so a comparison of contents alone would
  // skip the rewrite and leave the link standing.
  EXPECT_EQ(save("PLOT2"), kOk);
  EXPECT_FALSE(fs::is_symlink(path));
  EXPECT_EQ(pc.ReadFile("GNAME.GT"), "PLOT2\r\n");
  ASSERT_EQ(::stat(outside.c_str(), &after), 0);
  // Symbolic links are not counted here. A count of 1 shows that the file now in the folder is not
  // a hard link to the one outside.
  EXPECT_EQ(after.st_nlink, 1u);
}

TEST(Disk, AFolderThatCannotBeSyncedAfterTheRenameStillSaves) {
  HeadlessPc pc;
  pc.WriteFile("G.WHR", "old\r\n");
  pc.pc().disk.SetFault(DiskFault::FolderSyncFails);
  OutputFile out;
  ASSERT_EQ(pc.pc().disk.OpenOutput("G.WHR", &out), kOk);
  ASSERT_EQ(out.WriteLine("new"), kOk);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(out.Close(), kOk) << "the file is in place: it is saved";
  // Ends the capture begun before Close, so that messages of the checks below reach the terminal
  // again.
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(pc.ReadFile("G.WHR"), "new\r\n");
  EXPECT_EQ(FolderNames(pc.config().diskDir), std::vector<std::string>{"G.WHR"});
  EXPECT_NE(logged.find("G.WHR is saved, but its folder could not be synced"), std::string::npos) << logged;
}

TEST(Disk, AFileTheUserCannotWriteIsWriteProtected) {
  HeadlessPc pc;
  const std::string path = pc.config().diskDir + "/G.WHR";
  pc.WriteFile("G.WHR", "old\r\n");
  ::chmod(path.c_str(), 0444);
  OutputFile out;
  // Expected for root as well, although the kernel would let root write to a file of mode 0444:
  // the mode itself has to count.
  EXPECT_EQ(pc.pc().disk.OpenOutput("G.WHR", &out), kErrDiskWriteProtected);
  EXPECT_EQ(pc.ReadFile("G.WHR"), "old\r\n");
  ::chmod(path.c_str(), 0644);
  EXPECT_EQ(pc.pc().disk.OpenOutput("G.WHR", &out), kOk);

  // Another user's file in a folder anyone may write: a rename could
  // replace it, the user may not. (A test not run as root cannot make
  // such a file.)
  if (::geteuid() != 0) return;
  const fs::path shared = fs::temp_directory_path() / ("plot-shared-folder-" + std::to_string(::getpid()));
  fs::create_directory(shared);
  ::chmod(shared.c_str(), 0777);
  std::ofstream(shared / "G.WHR") << "root's\r\n";
  ::chmod((shared / "G.WHR").c_str(), 0644);
  EXPECT_EQ(InChild([&] {
              // The group goes first, because a process that has given up root may no longer
              // change its group.
              if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 99;
              Disk disk(shared.string(), shared.string());
              OutputFile other;
              return disk.OpenOutput("G.WHR", &other);
            }),
            kErrDiskWriteProtected);
  std::ifstream in(shared / "G.WHR");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "root's\r\n");
  fs::remove_all(shared);
}

TEST(Disk, OnlyRegularFilesAreReadOrRewritten) {
  HeadlessPc pc;
  const std::string dir = pc.config().driveADir;
  // Opening a FIFO to read waits for a writer, and /dev/zero never comes to an end, so each input
  // is tried in a child with a time and memory limit.
  ASSERT_EQ(::mkfifo((dir + "/HELP.GT").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir + "/LOGO.BAS");
  fs::create_directory(dir + "/MAP.BAS");
  const struct {
    const char* name;
    int error;
  } cases[] = {{"A:HELP.GT", kErrDeviceIo}, {"A:LOGO.BAS", kErrDeviceIo}, {"A:MAP.BAS", kErrPathAccess}};
  for (const auto& c : cases) {
    EXPECT_EQ(InChild([&] {
                InputFile in;
                return pc.pc().disk.OpenInput(c.name, &in);
              }),
              c.error)
        << c.name << " (-1: the open blocked)";
    // Runs in the test's own process, without the child's limits: the refusal has to come before
    // anything that could block.
    OutputFile out;
    EXPECT_EQ(pc.pc().disk.OpenOutput(c.name, &out), c.error) << c.name;
  }
  EXPECT_TRUE(fs::is_fifo(dir + "/HELP.GT")) << "the FIFO is not replaced";
}

TEST(Disk, AFileFarLargerThanAnyOfTheSystemsIsABadFile) {
  HeadlessPc pc;
  const std::string help = pc.config().driveADir + "/HELP.GT";
  std::ofstream(help) << "=HH\r\nhelp\r\n";
  // 3LL << 30 is 3221225472 bytes, three times what the child may use, so reading the file in
  // before checking its size would give 255 and not the expected error. The LL is needed because
  // the value does not fit an int.
  ASSERT_EQ(::truncate(help.c_str(), 3LL << 30), 0);  // sparse: no space used
  EXPECT_EQ(InChild([&] {
              InputFile in;
              return pc.pc().disk.OpenInput("A:HELP.GT", &in);
            }),
            kErrDeviceIo);
  ASSERT_EQ(::truncate(help.c_str(), kMaxFileBytes), 0);
  InputFile in;
  EXPECT_EQ(pc.pc().disk.OpenInput("A:HELP.GT", &in), kOk) << "the limit itself is still a good file";
}

TEST(Printer, TabulatesAndReportsAnUnwritableSink) {
  HeadlessPc pc;
  Printer& p = pc.pc().printer;
  // Columns count from 1: Tab(5) gives 4 spaces, BEANS fills columns 5 to 9, and Tab(15) adds 5
  // spaces so that "10" starts at column 15. The later width of 4 breaks "abcdef" after "abcd".
  ASSERT_EQ(p.Tab(5), kOk);
  ASSERT_EQ(p.Print("BEANS"), kOk);
  ASSERT_EQ(p.Tab(15), kOk);
  ASSERT_EQ(p.Tab(15), kOk);  // the head at that column already: nothing
  ASSERT_EQ(p.PrintLine("10"), kOk);
  p.SetWidth(4);
  ASSERT_EQ(p.PrintLine("abcdef"), kOk);
  p.Close();
  EXPECT_EQ(pc.PrinterOutput(), "    BEANS     10\r\nabcd\r\nef\r\n");

  // A constructor cannot return an error code, so a path that cannot be opened is reported by the
  // first print.
  Printer broken("/nonexistent-dir/LPT1.TXT");
  EXPECT_EQ(broken.PrintLine("x"), kErrDeviceIo);
}

// The descriptors a running process holds, by number.
std::vector<int> OpenDescriptors(pid_t pid) {
  std::vector<int> fds;
  std::error_code ec;
  // With the error code passed in, a process that is already gone gives an empty list instead of
  // an exception.
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec))
    fds.push_back(std::stoi(entry.path().filename().string()));
  std::sort(fds.begin(), fds.end());
  return fds;
}

// Waits until a process of the group runs the program named (its exec is
// done); its pid, or 0 after a second.
pid_t WaitForProgram(pid_t group, const std::string& program) {
  // 200 tries of 5 ms make the second. Linux cuts the name in comm to 15 characters, so a longer
  // program name would never match.
  for (int tries = 0; tries < 200; ++tries) {
    for (pid_t pid : testing::RunningInGroup(group)) {
      std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
      std::string name;
      if (std::getline(comm, name) && name == program) return pid;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return 0;
}

TEST(Printer, ACommandThatNeverReadsIsNotReadyAndIsEnded) {
  int inheritable[2];
  ASSERT_EQ(::pipe(inheritable), 0);  // not close-on-exec, as the machine's descriptors are
  Printer p("|sleep 600");
  p.SetPatience(200, 300);
  ASSERT_EQ(p.PrintLine("BEANS"), kOk) << "the pipe takes a short printout";
  const pid_t group = p.CommandGroup();
  ASSERT_GT(group, 0);
  // Waits for the exec because close-on-exec descriptors stay open until then; looking sooner
  // could find some that are about to go.
  const pid_t sleeper = WaitForProgram(group, "sleep");
  ASSERT_GT(sleeper, 0);
  EXPECT_EQ(::getpgid(sleeper), group);
  EXPECT_NE(group, ::getpgid(0)) << "a process group of its own";
  // The keeper and the command hold nothing of the module's; the command
  // reads the pipe.
  for (pid_t pid : testing::RunningInGroup(group)) EXPECT_EQ(OpenDescriptors(pid), (std::vector<int>{0, 1, 2})) << pid;
  // The link of a pipe reads "pipe:" and a number. rfind with position 0 returns 0 only when the
  // text starts with that prefix.
  EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(sleeper) + "/fd/0").string().rfind("pipe:", 0), 0u);
  EXPECT_EQ(p.Close(), kErrDeviceIo) << "it did not finish after its input was closed";
  EXPECT_TRUE(testing::RunningInGroup(group).empty());
  EXPECT_EQ(p.CommandGroup(), 0);
  ::close(inheritable[0]);
  ::close(inheritable[1]);
}

TEST(Printer, AWriteThatCannotGoOnFailsAndEndsTheCommand) {
  int32_t slot = 0;
  Printer p("|sleep 600", &slot);
  p.SetPatience(200, 300);
  int err = kOk;
  // A Linux pipe holds 64 KiB by default, so lines of 1000 characters fill it long before the
  // loop's last round, and the write that finds no room has to give up.
  const std::string line(1000, 'x');
  for (int i = 0; i < 1000 && err == kOk; ++i) {
    err = p.PrintLine(line);
    if (i == 0) {
      EXPECT_GT(slot, 0) << "the host is told the command's group";
    }
  }
  EXPECT_EQ(err, kErrDeviceIo);
  const pid_t group = p.CommandGroup();
  EXPECT_TRUE(testing::RunningInGroup(group).empty());
  // The failure is remembered: closing after it still reports the error, and the slot is back at 0
  // so the host no longer holds the id of a group that has ended.
  EXPECT_EQ(p.Close(), kErrDeviceIo);
  EXPECT_EQ(slot, 0);
}

TEST(Printer, ACommandGetsThePrintoutAndItsFailureCounts) {
  HeadlessPc pc;
  const std::string file = pc.config().diskDir + "/printed";
  Printer good("|cat > '" + file + "'");
  ASSERT_EQ(good.PrintLine("BEANS"), kOk);
  // The file is read right after this, so Close has to wait until the command has taken all its
  // input and ended.
  EXPECT_EQ(good.Close(), kOk);
  EXPECT_EQ(pc.ReadFile("printed"), "BEANS\r\n");
  // cat takes the whole printout, so printing succeeds. The exit status of 3 is known only once
  // the command ends, which is why Close is the call that reports it.
  Printer failing("|cat > /dev/null; exit 3");
  ASSERT_EQ(failing.PrintLine("BEANS"), kOk);
  EXPECT_EQ(failing.Close(), kErrDeviceIo);
}

// The process id a printer command's detached child wrote to the file, once
// it is there; 0 after five seconds.
pid_t WrittenPid(const std::string& file) {
  for (int tries = 0; tries < 1000; ++tries) {
    std::ifstream in(file);
    long pid = 0;
    // A file that is missing, or created but still empty, fails the read and leads to another try.
    if (in >> pid && pid > 0) return static_cast<pid_t>(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return 0;
}

// Whether the process ends within five seconds.
bool Ends(pid_t pid) {
  for (int tries = 0; tries < 1000 && testing::Running(pid); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return !testing::Running(pid);
}

// A command that starts a child in a session of its own, which writes its
// process id to the file and sleeps, then goes on with `then`.
std::string DetachingCommand(const std::string& pidFile, const std::string& then) {
  // setsid gives the child a new session and so a process group of its own. exec keeps the shell's
  // process id, so the id that $$ wrote is that of the sleep. The redirections free the child from
  // the printer's pipe. The path stands unquoted inside the quoted script, so it must hold no
  // spaces or quotes.
  return "|setsid sh -c 'echo $$ > " + pidFile + "; exec sleep 600' </dev/null >/dev/null 2>&1 & " + then;
}

TEST(Printer, WhatACommandDetachesEndsWithThePrintout) {
  HeadlessPc pc;
  const std::string pidFile = pc.config().diskDir + "/detached";
  Printer p(DetachingCommand(pidFile, "cat >/dev/null"));
  ASSERT_EQ(p.PrintLine("BEANS"), kOk);
  // Waits for the id before Close, so that the child is known to have left the group by the time
  // the printout ends.
  const pid_t detached = WrittenPid(pidFile);
  ASSERT_GT(detached, 0);
  long group = 0;
  testing::ProcessState(detached, &group);
  EXPECT_NE(group, p.CommandGroup()) << "the child left the command's group";
  EXPECT_EQ(p.Close(), kOk);
  // Checked once, without waiting: the child must be gone when Close returns, although the command
  // itself ended normally.
  EXPECT_FALSE(testing::Running(detached)) << "the detached child outlived its printout";
  ::kill(detached, SIGKILL);  // should it have
}

TEST(Printer, WhatACommandDetachesEndsWithTheModuleKilled) {
  HeadlessPc pc;
  const std::string pidFile = pc.config().diskDir + "/detached";
  // SIGKILL leaves the module no chance to run a destructor, so the cleanup has to come from a
  // process that outlives it.
  const pid_t module = ::fork();
  if (module == 0) {
    // The command itself never ends on its own either.
    Printer p(DetachingCommand(pidFile, "exec sleep 600"));
    p.PrintLine("BEANS");
    ::pause();
    ::_exit(0);
  }
  const pid_t detached = WrittenPid(pidFile);
  ::kill(module, SIGKILL);
  int status = 0;
  ::waitpid(module, &status, 0);
  // Checked only after the module has been killed and waited for, so that a failure here does not
  // leave it pausing.
  ASSERT_GT(detached, 0);
  // Nobody waits on the cleanup after the kill, so the child gets up to five seconds to end.
  EXPECT_TRUE(Ends(detached)) << "the detached child outlived its module";
  ::kill(detached, SIGKILL);  // should it have
}

TEST(Printer, TheDefaultFileIsNeverReachedThroughALink) {
  HeadlessPc pc;
  const fs::path disk = pc.config().diskDir;
  const fs::path target = disk.parent_path() / "shell-start-up";
  const fs::path file = disk / "LPT1.TXT";
  std::ofstream(target) << "kept\n";
  auto targetText = [&] {
    std::ifstream in(target);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const char* kind : {"symbolic", "hard"}) {
    // Removes the link itself and leaves its target. On the first pass there is nothing to remove,
    // which is no error.
    fs::remove(file);
    if (std::string(kind) == "symbolic") fs::create_symlink(target, file);
    else fs::create_hard_link(target, file);
    Printer p(file.string(), nullptr, PrinterFile::Default);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(p.PrintLine("NAMES"), kErrDeviceIo) << kind;
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("the printer file " + file.string()), std::string::npos) << logged;
    p.Close();
    EXPECT_EQ(targetText(), "kept\n") << kind;
  }
  // A link the user names is the user's choice.
  fs::remove(file);
  fs::create_symlink(target, file);
  Printer named(file.string(), nullptr, PrinterFile::Named);
  EXPECT_EQ(named.PrintLine("NAMES"), kOk);
  named.Close();
  // The printout is added after the "kept" line, so an existing printer file is continued, not
  // emptied.
  EXPECT_EQ(targetText(), "kept\nNAMES\r\n");
  // The default file itself is written as always.
  fs::remove(file);
  Printer plain(file.string(), nullptr, PrinterFile::Default);
  EXPECT_EQ(plain.PrintLine("NAMES"), kOk);
  plain.Close();
  EXPECT_EQ(pc.ReadFile("LPT1.TXT"), "NAMES\r\n");
}

TEST(Printer, AFifoIsOpenedWithoutBlocking) {
  HeadlessPc pc;
  const std::string fifo = pc.config().diskDir + "/LPT1";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Nobody reads it: not ready at once.
  EXPECT_EQ(InChild([&] { return Printer(fifo).PrintLine("x"); }), kErrDeviceIo) << "-1: the open blocked";
  // A reader that never reads: not ready once the FIFO is full.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // The parent holds the reading end open, so the FIFO opens in the child and the printing fails
  // only when it is full.
  EXPECT_EQ(InChild([&] {
              Printer p(fifo);
              p.SetPatience(200, 300);
              int err = kOk;
              for (int i = 0; i < 1000 && err == kOk; ++i) err = p.PrintLine(std::string(1000, 'x'));
              return err;
            }),
            kErrDeviceIo)
      << "-1: a write blocked";
  ::close(reader);
}

TEST(Picture, FramingIsCheckedNeverTrusted) {
  HeadlessPc pc;
  std::vector<uint8_t> memory(kColourMemorySize, 0x1B);
  const std::string good = FramePicture(memory.data());
  std::size_t offset = 0, length = 0;
  EXPECT_EQ(ParsePicture(good, &offset, &length), kOk);
  EXPECT_EQ(length, kColourMemorySize);
  // In turn: an empty file, two cut short, one with a wrong first byte, and one with bytes 5 and 6
  // set to zero. That pair is built with its length given, because a plain literal would end at
  // its first zero.
  const std::string bad[] = {"", good.substr(0, 6), good.substr(0, 100), "\x01" + good.substr(1),
                             good.substr(0, 5) + std::string("\x00\x00", 2) + good.substr(7)};
  for (const auto& file : bad) EXPECT_EQ(ParsePicture(file, &offset, &length), kErrBadFileName);
  pc.WriteFile("A:LOGO.BAS", good);
  ASSERT_EQ(LoadPicture(pc.pc().disk, pc.pc().console, "A:LOGO.BAS"), kOk);
  EXPECT_EQ(pc.machine().colourMemory[100], 0x1B);
  EXPECT_EQ(LoadPicture(pc.pc().disk, pc.pc().console, "A:NONE.BAS"), kErrFileNotFound);
}

}  // namespace
}  // namespace plot

namespace plot {
namespace {

// Random bytes never crash the readers and always come to an end.
TEST(Fuzz, ItemReaderAndPictureLoaderTakeAnyBytes) {
  // The seed is fixed, so a failing round fails again in the next run.
  std::mt19937 random(20261222);
  const char alphabet[] = {'a', '1', ' ', ',', '"', '\r', '\n', '\x1a', '=', '-', '.', 'E', '\0', '\xff'};
  for (int round = 0; round < 300; ++round) {
    HeadlessPc pc;
    std::string bytes;
    const int length = static_cast<int>(random() % 200);
    // sizeof counts the 14 characters, since a braced list of chars gets no closing zero and each
    // takes one byte.
    for (int i = 0; i < length; ++i) bytes += alphabet[random() % sizeof alphabet];
    pc.WriteFile("F.GT", bytes);
    InputFile file;
    ASSERT_EQ(pc.pc().disk.OpenInput("F.GT", &file), kOk);
    std::string item;
    // An item should use up at least one byte, with one more allowed at the end: 199 bytes may
    // give at most 200 items. A reader that stood still would pass that bound instead of looping
    // for good.
    int items = 0;
    while (file.ReadItem(&item) == kOk) ASSERT_LE(++items, length + 1) << "the reader must move on";
    std::size_t offset = 0, imageLength = 0;
    if (ParsePicture(bytes, &offset, &imageLength) == kOk) {
      // When random bytes happen to be accepted, the picture they describe must lie wholly within
      // the file, or loading it would read past the end.
      EXPECT_LE(offset + imageLength, bytes.size());
    }
  }
}

}  // namespace
}  // namespace plot
