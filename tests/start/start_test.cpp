#include "start/start.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/error_codes.h"
#include "start/first_run.h"
#include "tests/support/module_test.h"

namespace plot {
namespace {

// Screen rows come back at full width, so an expected text has to be filled with blanks; a longer
// text would be cut.
std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

void PrepareDisk(HeadlessPc& pc) {
  pc.CopyDataFile("LOGO.BAS", "A:LOGO.BAS");
  pc.CopyDataFile("HELP.GT", "A:HELP.GT");
}

TEST(Start, ShowsThePictureThenTheTitleScreen) {
  HeadlessPc pc;
  PrepareDisk(pc);
  bool sawPicture = false;
  pc.link().onFlush = [&] {
    if (pc.pc().console.InGraphics() && pc.GraphicsRow(25).substr(0, 23) == "Press ENTER to continue")
      sawPicture = true;
  };
  pc.Line("");   // the picture prompt
  pc.Keys("!");  // stop at the title screen
  RunResult r = pc.Run("START", &StartModule);
  EXPECT_TRUE(r.stopped);
  EXPECT_TRUE(sawPicture);
  EXPECT_EQ(pc.machine().graphicsBackground, 1) << "background 17 shows as blue";
  const struct {
    int row, column;
    const char* text;
  } lines[] = {
      {2, 28, "The Plot Planner"},
      {3, 33, "Garden Planning"},
      {5, 17, "Plans what, how much, where and when to plant your garden"},
      {8, 32, "Useful Features"},
      {9, 25, "        You may press:            "},
      {11, 23, "   ?    - Anytime you have a question"},
      {13, 23, "ESC Key - To SAVE what you are doing"},
      {14, 23, "          and return to MAIN MENU"},
      {16, 23, "   !    - To STOP what you are doing"},
      {17, 23, "          and return to MAIN MENU"},
      {23, 30, "Press ENTER to continue"},
  };
  for (const auto& l : lines) EXPECT_TRUE(TextAt(pc, l.row, l.column, l.text));
  EXPECT_EQ(pc.Attr(8, 32), 0x71) << "highlight: 1 on 7";
  EXPECT_EQ(pc.Attr(9, 25), 0x17);
  for (int row : {4, 6, 7, 10, 12, 15}) EXPECT_TRUE(TextAt(pc, row, 4, std::string(70, ' ')));
}

TEST(Start, MonochromeMachineShowsNoPicture) {
  HeadlessPc pc(DisplayConfig::Mono);
  bool graphics = false;
  pc.link().onFlush = [&] { graphics = graphics || pc.pc().console.InGraphics(); };
  // One Return for the title screen; a picture prompt would use it up and the run would not reach
  // MAIN.
  pc.Keys("\r");
  RunResult r = pc.Run("START", &StartModule);
  EXPECT_TRUE(r.handedOver);
  EXPECT_EQ(r.target, "MAIN");
  EXPECT_FALSE(graphics);
}

TEST(Start, HelpRedrawsTheTitleAndEscStops) {
  HeadlessPc pc(DisplayConfig::Mono);
  PrepareDisk(pc);
  pc.Keys("?");
  pc.Line("");  // the help's closing prompt
  pc.Keys("?");
  pc.Line("");
  pc.Keys("\x1b");
  // Counts the change from no title to title, so several flushes of one title screen count once:
  // the first showing and one after each of two helps make 3.
  int titles = 0;
  bool shown = false;
  pc.link().onFlush = [&] {
    const bool now = pc.Row(2).find("The Plot Planner") != std::string::npos;
    if (now && !shown) ++titles;
    shown = now;
  };
  RunResult r = pc.Run("START", &StartModule);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(titles, 3) << "the title screen, and again after each help";
}

TEST(Start, MissingMainShowsTheSideOneScreen) {
  for (const char* answer : {"!", "\x1b"}) {
    HeadlessPc pc(DisplayConfig::Mono);
    pc.RemoveModule("MAIN");
    pc.Keys("\r");
    pc.Keys(answer);
    RunResult r = pc.Run("START", &StartModule);
    EXPECT_TRUE(r.stopped);
    EXPECT_TRUE(TextAt(pc, 22, 30, "Insert SIDE 1 Disk, and"));
    EXPECT_TRUE(TextAt(pc, 23, 30, "Press ENTER to continue"));
  }
  HeadlessPc pc(DisplayConfig::Mono);
  pc.RemoveModule("MAIN");
  pc.Keys("\r");
  pc.link().onFlush = [&] {
    // Waits until the queued Return is used up, then installs MAIN before adding another, so the
    // retry finds the module.
    if (pc.Row(22).find("Insert SIDE 1 Disk") != std::string::npos && pc.keys().Empty()) {
      pc.InstallModule("MAIN");
      pc.Keys("\r");
    }
  };
  RunResult r = pc.Run("START", &StartModule);
  EXPECT_TRUE(r.handedOver);
}

TEST(Start, MissingPictureStopsWithAPlainReport) {
  // A write-protected diskette without the picture: it cannot be copied.
  HeadlessPc pc;
  pc.pc().disk.SetFault(DiskFault::WriteProtected);
  std::string failureScreen;
  pc.link().onFlush = [&] {
    // Row 3 of the text screen holds this prompt while the copy failure is displayed; the graphics
    // screen with "File not found" comes later.
    if (failureScreen.empty() && pc.Row(3).rfind("Press ENTER to continue", 0) == 0) failureScreen = pc.Screen();
  };
  pc.Line("");
  RunResult r = pc.Run("START", &StartModule);
  EXPECT_TRUE(r.stoppedOnError);
  EXPECT_EQ(pc.GraphicsRow(1).substr(0, 14), "File not found");
  // Too many names for one line: their number.
  EXPECT_EQ(failureScreen.substr(0, failureScreen.find('\n')),
            Padded("Could not copy 12 delivered files: Disk Write Protect", 80))
      << failureScreen;
}

TEST(Start, RemovesTheTemporaryFilesOfInterruptedSavesAndNothingElse) {
  HeadlessPc pc(DisplayConfig::Mono);
  const std::string dir = pc.config().diskDir;
  const std::string temporary = TemporaryFileName("G1.WHT", 999999999, "a1b2c3");
  pc.WriteFile(temporary, "half written");
  pc.WriteFile("G1.WHT", "BEANS, 2 , 1 , 20 , \r\n");
  // An earlier version's picture cut short, once it is a minute old; the
  // user's own files of like shapes stay.
  const utimbuf longAgo{::time(nullptr) - 3600, ::time(nullptr) - 3600};
  for (const char* name : {"HOME-PLOTGFX-2.png.part", "MAIN-1.png.part", "FRESH-MAIN-1.png.part", "holiday.png.part",
                           ".notes.tmp3999999_backup"}) {
    pc.WriteFile(name, "x");
    if (std::string(name) != "FRESH-MAIN-1.png.part") ::utime((dir + "/" + name).c_str(), &longAgo);
  }
  pc.Keys("!");
  EXPECT_TRUE(pc.Run("START", &StartModule).stopped);
  EXPECT_FALSE(pc.FileExists(temporary));
  EXPECT_FALSE(pc.FileExists("HOME-PLOTGFX-2.png.part"));
  EXPECT_FALSE(pc.FileExists("MAIN-1.png.part"));
  for (const char* kept : {"G1.WHT", "FRESH-MAIN-1.png.part", "holiday.png.part", ".notes.tmp3999999_backup"})
    EXPECT_TRUE(pc.FileExists(kept)) << kept;
}

namespace fs = std::filesystem;

// Binary mode keeps CR LF as it is; a file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The FirstRun tests that copy from here stop at once if no directory was found.
const std::string kDataDir = DeliveredDataDir("/nonexistent/plotplanner");

// What is wrong with the delivered files on the drives: a copy that is not
// the delivered file byte for byte, a missing one where whole is set, a
// temporary file left behind.
std::string CopyProblems(const std::string& dir, bool whole, const std::string& driveA = "") {
  std::string problems;
  for (const DeliveredFile& file : DeliveredFiles()) {
    const fs::path copy = fs::path(file.onDriveA && !driveA.empty() ? driveA : dir) / file.name;
    if (!fs::exists(copy)) {
      // After a fill cut short a missing file is fine, but a partial one is a problem in either
      // mode.
      if (whole) problems += file.name + " missing; ";
    } else if (ReadBytes(copy) != ReadBytes(fs::path(kDataDir) / file.name)) {
      problems += file.name + " is not whole; ";
    }
  }
  for (const auto& entry : fs::directory_iterator(dir))
    if (IsTemporaryFileName(entry.path().filename().string())) problems += "temporary left; ";
  return problems;
}

TEST(FirstRun, FillsEveryMissingFileAndNeverOverwritesOne) {
  ASSERT_FALSE(kDataDir.empty());
  HeadlessPc pc;
  pc.WriteFile("NOTES.TXT", "the user's own");  // a folder holding files is filled too
  pc.WriteFile("VGDIMTAB.GT", "MINE, 1 , 1 ,OZ, 1 , 1 , 1 \r\n");
  fs::create_directory(pc.config().diskDir + "/MAP.BAS");
  FillResult fill = FillDiskette(pc.pc().disk, kDataDir);
  // Two of the twelve names are taken, VGDIMTAB.GT by the user's file and MAP.BAS by a folder, so
  // 10 are copied and neither counts as a failure.
  EXPECT_EQ(fill.copied, static_cast<int>(DeliveredFiles().size()) - 2);
  EXPECT_TRUE(fill.failures.empty());
  EXPECT_EQ(FillFailureLine(fill), "");
  EXPECT_EQ(pc.ReadFile("VGDIMTAB.GT"), "MINE, 1 , 1 ,OZ, 1 , 1 , 1 \r\n");
  EXPECT_EQ(pc.ReadFile("A:HELP.GT"), ReadBytes(fs::path(kDataDir) / "HELP.GT"));
  EXPECT_EQ(pc.ReadFile("VGLAYTAB.GT"), ReadBytes(fs::path(kDataDir) / "VGLAYTAB.GT"));
  EXPECT_TRUE(fs::is_directory(pc.config().diskDir + "/MAP.BAS"));
  // A file lost later comes back at the next start.
  fs::remove(pc.config().driveADir + "/VEGWHEN4.GT");
  fill = FillDiskette(pc.pc().disk, kDataDir);
  EXPECT_EQ(fill.copied, 1);
  fs::remove(pc.config().diskDir + "/MAP.BAS");
  fs::remove(pc.config().diskDir + "/VGDIMTAB.GT");
  EXPECT_EQ(FillDiskette(pc.pc().disk, kDataDir).copied, 2);
  EXPECT_EQ(CopyProblems(pc.config().diskDir, true, pc.config().driveADir), "");
}

TEST(FirstRun, FailuresMakeOneLineGroupedByReason) {
  FillResult fill;
  fill.failures = {{"HELP.GT", kErrDiskFull}, {"LOGO.BAS", kErrDiskFull}, {"MAP.BAS", kErrDeviceIo}};
  EXPECT_EQ(FillFailureLine(fill), "Could not copy HELP.GT, LOGO.BAS: Disk full; MAP.BAS: Device I/O Error");
  // Seven names are too many for the default length, so the line gives their number and the
  // reasons. At 200 characters the names return, and the new ones join the Disk full group
  // although MAP.BAS came before them.
  for (const char* name : {"VEGWHEN1.GT", "VEGWHEN2.GT", "VEGWHEN3.GT", "VEGWHEN4.GT"})
    fill.failures.push_back({name, kErrDiskFull});
  EXPECT_EQ(FillFailureLine(fill), "Could not copy 7 delivered files: Disk full, Device I/O Error");
  EXPECT_EQ(FillFailureLine(fill, 200),
            "Could not copy HELP.GT, LOGO.BAS, VEGWHEN1.GT, VEGWHEN2.GT, VEGWHEN3.GT, VEGWHEN4.GT: Disk full; "
            "MAP.BAS: Device I/O Error")
      << "the whole list where there is room";
  // Without the delivered files nothing can be copied.
  EXPECT_EQ(FillFailureLine(FillDiskette(Disk("/nonexistent", "/nonexistent"), "")),
            "Could not copy 12 delivered files: File not found");
}

// Runs check in a child process that has a folder of its own mounted as a
// small RAM disk (in a mount namespace of its own, so nothing else sees
// it); mount options such as "size=40k". Returns what check found wrong
// ("" for nothing), or "skip" when this machine allows no such namespace.
std::string OnRamDisk(const std::string& dir, const char* options,
                      const std::function<std::string(const std::string&)>& check) {
  int report[2];
  if (::pipe(report) != 0) return "no pipe";
  // Read before unshare: in a new user namespace the ids are not mapped yet and would come back as
  // the overflow id.
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    // Sends the result and ends the child at once. _exit skips destructors and exit handlers that
    // belong to the test process, and since it does not return, code after say is not reached.
    auto say = [&](const std::string& text) {
      [[maybe_unused]] ssize_t n = ::write(report[1], text.data(), text.size());
      ::_exit(0);
    };
    if (::unshare(CLONE_NEWNS) != 0) {
      // Without the right to mount: a user namespace in which this user is root.
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) say("skip");
      // An unprivileged process may write gid_map only after setgroups is denied, so this line
      // comes first. The two maps then make this user and group id 0 inside.
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    // Making the mount tree private first keeps the RAM disk from spreading to the namespace
    // outside. It goes away with the child, so nothing has to be unmounted.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("plot-test", dir.c_str(), "tmpfs", 0, options) != 0)
      say("skip");
    say(check(dir));
  }
  ::close(report[1]);
  std::string text;
  char buffer[512];
  // The read ends when the child has gone, which works because the parent closed its own write
  // end. Reading before waitpid keeps a long report from blocking the child on a full pipe.
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? text : "the check crashed";
}

// Changes the mounted disk in place, keeping its files; 0 means success.
int Remount(const std::string& dir, unsigned long flags, const char* options) {
  return ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | flags, options);
}

TEST(FirstRun, ANearlyFullDiskGetsWholeFilesOrNoneAndTheRestNextTime) {
  ASSERT_FALSE(kDataDir.empty());
  HeadlessPc pc;
  const std::string result = OnRamDisk(pc.config().diskDir, "size=40k", [](const std::string& dir) -> std::string {
    const Disk disk(dir, dir);
    const FillResult first = FillDiskette(disk, kDataDir);
    std::string problems = CopyProblems(dir, false);
    if (first.failures.empty()) problems += "all copied on 40 KB; ";
    for (const FillResult::Failure& failure : first.failures)
      if (failure.error != kErrDiskFull)
        problems += failure.name + " failed with " + std::to_string(failure.error) + "; ";
    const std::string line = FillFailureLine(first);
    if (line.rfind("Could not copy ", 0) != 0 || line.find(": Disk full") != line.size() - 11)
      problems += "line: " + line + "; ";
    // More room, and the next start fills in the rest.
    if (Remount(dir, 0, "size=1m") != 0) return "cannot remount";
    const FillResult second = FillDiskette(disk, kDataDir);
    if (!second.failures.empty() || second.copied != static_cast<int>(first.failures.size()))
      problems += "second fill copied " + std::to_string(second.copied) + "; ";
    return problems + CopyProblems(dir, true);
  });
  if (result == "skip") GTEST_SKIP() << "no mount namespace on this machine";
  EXPECT_EQ(result, "");
}

TEST(FirstRun, AReadOnlyDiskThatHoldsEverythingIsUsedAsItIs) {
  ASSERT_FALSE(kDataDir.empty());
  HeadlessPc pc;
  const std::string modules = pc.config().modulesDir;
  const std::string result = OnRamDisk(pc.config().diskDir, "size=1m", [&](const std::string& dir) -> std::string {
    const Disk disk(dir, dir);
    FillDiskette(disk, kDataDir);
    // One file is taken away so that the fill has something to attempt; the others are present and
    // must not be reported.
    fs::remove(dir + "/VGLAYTAB.GT");
    if (Remount(dir, MS_RDONLY, nullptr) != 0) return "cannot remount";
    std::string problems;
    ::setenv("PLOT_DISK", dir.c_str(), 1);
    ::setenv("PLOT_MODULES", modules.c_str(), 1);
    // PLOT_DISK and PLOT_MODULES are set in the child, so the test process keeps its own
    // environment.
    PcConfig config;
    std::string error;
    if (!LoadPcConfig(modules + "/MAIN.GT", true, &config, &error)) problems += "config: " + error + "; ";
    const FillResult fill = FillDiskette(disk, kDataDir);
    if (FillFailureLine(fill) != "Could not copy VGLAYTAB.GT: Disk Write Protect")
      problems += "line: " + FillFailureLine(fill) + "; ";
    return problems;
  });
  if (result == "skip") GTEST_SKIP() << "no mount namespace on this machine";
  EXPECT_EQ(result, "");
}

}  // namespace
}  // namespace plot
