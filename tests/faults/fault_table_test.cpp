// Every save the system makes, under every fault a disk can show: a write
// that fails (injected, and a small real tmpfs filled to the brim), a
// write-protected disk (injected, and a real read-only mount), a rename over
// the old file that fails, and the module killed between its last write and
// the rename. After each, the old file is there whole (a save that failed
// never leaves a mixture or a truncation), no temporary file is left once
// the next module (START) has started, and the module showed its trap's
// message and went on as it should: to MAIN, or from START to the title.
//
// A new save is one row of kSaves; a new fault one row of kFaults. Each case
// runs in a child process, which may mount its own tmpfs over the disk in a
// mount namespace of its own; the real mounts need root and are skipped
// where the machine does not allow them.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/disk.h"
#include "platform/error_codes.h"
#include "platform/keyboard.h"
#include "shared/profile.h"
#include "tests/support/module_test.h"
#include "tests/support/system_modules.h"

namespace plot {
namespace {

namespace fs = std::filesystem;

const std::string kDescription = " 50 , 40 ,1, 1 , 3 , 4 \r\n";

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Delivered(const std::string& name) { return Bytes(fs::path(PLOT_SOURCE_DATA_DIR) / name); }

// The table of built modules the tests run holds every module of the
// system (one profile each) and no other: a module added to the one but
// not the other fails here.
TEST(SystemModules, TheTableHoldsEveryModuleOfTheSystem) {
  std::vector<std::string> table;
  for (const SystemModule& module : kSystemModules) table.emplace_back(module.name);
  std::vector<std::string> system = ModuleNames();
  std::sort(table.begin(), table.end());
  std::sort(system.begin(), system.end());
  EXPECT_EQ(table, system);
}

// One save of the system and how a user reaches it.
struct Save {
  const char* name;  // for the test's name: module and file
  const char* module;
  const char* file;  // the file saved ("A:" for drive A)
  DisplayConfig display;
  // The disk as it was before: the old file (absent when empty) and what
  // the module needs to reach the save.
  std::vector<std::pair<std::string, std::string>> before;
  std::string keys;
  // The fault strikes from the first screen that holds this text (from the
  // start when empty), so that the saves before this one go through.
  std::string armAt;
  // The module's words for a failed save beside its trap's message ("" =
  // the trap's alone).
  std::string alsoShown;
  // Where the module goes on after the failed save.
  std::string goesTo = "MAIN";
  // The modules the run follows a hand-over to, on its way to the save.
  std::vector<std::string> via;
  // The trap's first line for a full disk, where the module has its own.
  std::string diskFullLine = "DISK FULL, YOU NEED TO START";
};

const std::string kGardenChosen = "ASPARAGS, 2 , 23 , 36 , \r\nBEANS, 4 , .7 , 72 ,Y\r\n";

const Save kSaves[] = {
    {.name = "WHERE_GNAME",
     .module = "WHERE",
     .file = "GNAME.GT",
     .display = DisplayConfig::Colour,
     .before = {{"GNAME.GT", "PLOT1\r\n"}},
     .keys = "PLOT2\r",
     .alsoShown = "GNAME FILE ERROR, CALL HOTLINE"},
    {.name = "WHAT_GNAME",
     .module = "WHAT",
     .file = "GNAME.GT",
     .display = DisplayConfig::Colour,
     .before = {{"GNAME.GT", "PLOT1\r\n"}, {"PLOT1.WHR", kDescription}},
     .keys = "PLOT2\r",
     .alsoShown = "GNAME FILE ERROR, CALL HOTLINE"},
    {.name = "WHERE_WHR",
     .module = "WHERE",
     .file = "PLOT1.WHR",
     .display = DisplayConfig::Colour,
     .before = {{"GNAME.GT", "PLOT1\r\n"}, {"PLOT1.WHR", kDescription}},
     .keys = "\r270\r7\r",
     .armAt = "Type   MORE"},
    {.name = "WHAT_WHT",
     .module = "WHAT",
     .file = "PLOT1.WHT",
     .display = DisplayConfig::Colour,
     .before = {{"GNAME.GT", "PLOT1\r\n"},
                {"PLOT1.WHR", kDescription},
                {"PLOT1.WHT", "BEANS, 1 , .2 , 10 , \r\n"},
                {"VGDIMTAB.GT", Delivered("VGDIMTAB.GT")}},
     .keys = "\r15\r\x1b\r",
     .armAt = "Type   MORE"},
    {.name = "PLOTMENU_GNAME",
     .module = "PLOTMENU",
     .file = "GNAME.GT",
     .display = DisplayConfig::Colour,
     .before = {{"GNAME.GT", "PLOT1\r\n"}},
     .keys = "PLOT2\r",
     .alsoShown = "GNAME FILE ERROR, CALL HOTLINE"},
    {.name = "SEASON1_GNAME",
     .module = "SEASON1",
     .file = "GNAME.GT",
     .display = DisplayConfig::Colour,
     .before = {{"GNAME.GT", "PLOT1\r\n"}, {"PLOT1.WHR", kDescription}, {"PLOT1.WHT", kGardenChosen}},
     .keys = "PLOT2\r",
     .alsoShown = "GNAME FILE ERROR, CALL HOTLINE",
     .goesTo = "SEASON2"},
    {.name = "HOW_HOW",
     .module = "HOW",
     .file = "PLOT1.HOW",
     .display = DisplayConfig::Colour,
     .before = {{"GNAME.GT", "PLOT1\r\n"},
                {"PLOT1.WHR", kDescription},
                {"PLOT1.WHT", kGardenChosen},
                {"VGDIMTAB.GT", Delivered("VGDIMTAB.GT")},
                {"VGLAYTAB.GT", Delivered("VGLAYTAB.GT")},
                {"PLOT1.HOW", "OLD, 0 , 0 , 0 , 0 , 0 \r\n"}},
     .keys = "\r",
     .goesTo = "PLOTMENU"},
    {.name = "PLOTSYNC_WHT",
     .module = "PLOTSYNC",
     .file = "PLOT1.WHT",
     .display = DisplayConfig::Colour,
     .before = {{"GNAME.GT", "PLOT1\r\n"},
                {"PLOT1.WHT", kGardenChosen},
                {"PLOT1.HOW", "BEANS, 0 , 15 , 0 , 3 , 2 \r\n"},
                {"VGDIMTAB.GT", Delivered("VGDIMTAB.GT")}}},
    {.name = "PLOTEDIT_HOW",
     .module = "PLOTEDIT",
     .file = "PLOT1.HOW",
     .display = DisplayConfig::Colour,
     .before = {{"GNAME.GT", "PLOT1\r\n"},
                {"PLOT1.WHR", " 40 , 20 ,1, 1 , 3 , 4 \r\n"},
                {"VGDIMTAB.GT", Delivered("VGDIMTAB.GT")},
                {"PLOT1.HOW", "BEANS, 0 , 15 , 0 , 3 , 2 \r\nPEPPERS, 20 , 30 , 5 , 11 , 2 \r\n"}},
     .keys = "M\r45\r\r\rY\rD\r1\rF\rF\r",
     .alsoShown = "ERROR SAVING LAYOUT",
     .goesTo = "PLOTSYNC"},
    {.name = "PLOTGFX_HOW",
     .module = "PLOTGFX",
     .file = "PLOT1.HOW",
     .display = DisplayConfig::Colour,
     .before = {{"GNAME.GT", "PLOT1\r\n"},
                {"PLOT1.WHR", " 50 , 25.4 ,1, 1 , 3 , 4 \r\n"},
                {"VGDIMTAB.GT", Delivered("VGDIMTAB.GT")},
                {"PLOT1.HOW", "BEANS, 0 , 15 , 0 , 4 , 2 \r\nCARROTS, 0 , 15 , 6 , 10 , 4 \r\n"}},
     .keys = "DCARROTS\rF",
     .goesTo = "PLOTSYNC"},
    {.name = "SEASON2_WHN",
     .module = "SEASON1",
     .file = "PLOT1.WHN",
     .display = DisplayConfig::Colour,
     .before = {{"GNAME.GT", "PLOT1\r\n"},
                {"PLOT1.WHR", kDescription},
                {"PLOT1.WHT", kGardenChosen},
                {"A:VEGWHEN3.GT", Delivered("VEGWHEN3.GT")},
                {"PLOT1.WHN", "BEANS,0401,0531\r\n"}},
     .keys = "\rS1515\r\x1b\r",
     .armAt = "Type   MORE",
     .via = {"SEASON2"}},
    {.name = "DIMTAB_chart",
     .module = "DIMTAB",
     .file = "VGDIMTAB.GT",
     .display = DisplayConfig::Colour,
     .before = {{"VGDIMTAB.GT", "BEANS,18,1,LB,1,21,3\r\nCORN,12,1,OZ,1,30,9\r\n"}},
     .keys = "1" + kKeyRight + "55\r/3\r\r",
     .goesTo = "CHART"},
    {.name = "LAYTAB_chart",
     .module = "LAYTAB",
     .file = "VGLAYTAB.GT",
     .display = DisplayConfig::Colour,
     .before = {{"VGLAYTAB.GT", "CORN,Y,2,,4,20\r\nBEANS,,5,,1,0\r\n"}},
     .keys = "1/4\r\r",
     .diskFullLine = "DISK FULL , YOU NEED TO START"},
    {.name = "DAYTAB_chart",
     .module = "DAYTAB",
     .file = "A:VEGWHEN1.GT",
     .display = DisplayConfig::Colour,
     .before = {{"A:VEGWHEN1.GT", "BEANS,0501,0529,0704,0801,55\r\n"}},
     .keys = "11" + kKeyRight + "515\r/4\r",
     .goesTo = "CHART"},
    // START's copy of a delivered file that is missing: whole or absent.
    {.name = "START_delivered_copy",
     .module = "START",
     .file = "VGDIMTAB.GT",
     .display = DisplayConfig::Mono,
     .keys = "\r\r",
     .alsoShown = "Could not copy"},
};

enum class Strike { Injected, TmpfsFull, ReadOnlyMount, ReadOnlyFile };

struct Fault {
  const char* name;
  Strike strike;
  DiskFault injected;  // for Strike::Injected
  int code;            // the code the save fails with (0: the module is killed)
};

const Fault kFaults[] = {
    {"WriteError", Strike::Injected, DiskFault::Full, kErrDiskFull},
    {"SmallTmpfsFull", Strike::TmpfsFull, DiskFault::None, kErrDiskFull},
    {"WriteProtected", Strike::Injected, DiskFault::WriteProtected, kErrDiskWriteProtected},
    {"ReadOnlyMount", Strike::ReadOnlyMount, DiskFault::None, kErrDiskWriteProtected},
    {"RenameFails", Strike::Injected, DiskFault::RenameFails, kErrDeviceIo},
    {"KilledBeforeRename", Strike::Injected, DiskFault::KilledBeforeRename, 0},
};

// The old file made read-only by its user (mode 0444): the folder would let
// a rename replace it, the user's protection does not. For the saves of a
// file that is there before.
const Fault kReadOnlyFile = {"ReadOnlyFile", Strike::ReadOnlyFile, DiskFault::None, kErrDiskWriteProtected};

// The trap's message for a failed save of each code (the texts users see);
// the minimal trap of START, MAIN, PLOTMENU and CHART shows none.
std::string TrapMessage(const Save& save, int code) {
  for (const char* minimal : {"START", "MAIN", "PLOTMENU", "CHART"})
    if (std::string(save.module) == minimal) return "";
  switch (code) {
    case kErrDiskFull: return save.diskFullLine;
    case kErrDiskWriteProtected: return "WRITE PROTECTED";
    default: return "DISK ERROR, NOT SAVED";
  }
}

std::string HostName(const std::string& name) { return name.size() > 2 && name[1] == ':' ? name.substr(2) : name; }

// The folder of the drive that holds the saved file.
std::string DriveOf(const HeadlessPc& pc, const std::string& name) {
  return name.size() > 2 && name[1] == ':' ? pc.config().driveADir : pc.config().diskDir;
}

std::vector<std::string> TemporaryFiles(const fs::path& dir) {
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    if (IsTemporaryFileName(entry.path().filename().string())) found.push_back(entry.path().filename().string());
  return found;
}

constexpr int kExitCannotMount = 42;

// What the child saw, written for the parent.
struct Outcome {
  std::string ended;    // "MAIN", "stop", "keys" (the keys ran out) or "returned"
  std::string screens;  // every screen shown, one after the other
};

void WriteOutcome(const fs::path& file, const RunResult& r, const ScreenLog& log) {
  std::ofstream out(file, std::ios::binary);
  out << (r.handedOver ? r.target : r.stopped ? "stop" : r.keysRanOut ? "keys" : "returned") << "\n";
  for (const std::string& screen : log.screens) out << screen;
}

Outcome ReadOutcome(const fs::path& file) {
  const std::string text = Bytes(file);
  const std::size_t eol = text.find('\n');
  return {text.substr(0, eol), eol == std::string::npos ? "" : text.substr(eol + 1)};
}

// Mounts a small tmpfs over the disk folder in a mount namespace of the
// calling process alone; false where the machine does not allow it.
bool MountSmallTmpfs(const std::string& dir) {
  if (::unshare(CLONE_NEWNS) != 0) return false;
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return ::mount("plotfaults", dir.c_str(), "tmpfs", 0, "size=64k") == 0;
}

void FillToTheBrim(const std::string& dir) {
  const int fd = ::open((dir + "/FILLER").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  while (::write(fd, block.data(), 1) > 0) {
  }
  ::close(fd);
}

// Runs the module over the disk as it was before; when a fault is given it
// strikes once the armAt text is shown. In the child of a fault case.
RunResult RunSave(HeadlessPc& pc, const Save& save, const Fault* fault, ScreenLog& log) {
  for (const auto& [name, bytes] : save.before) pc.WriteFile(name, bytes);
  // Typed when the module asks, as a user answers what is on the screen.
  pc.KeysWhenAsked(save.keys);
  bool armed = false;
  const std::string disk = DriveOf(pc, save.file);
  auto arm = [&] {
    armed = true;
    if (!fault) return;
    switch (fault->strike) {
      case Strike::Injected: pc.pc().disk.SetFault(fault->injected); break;
      case Strike::TmpfsFull: FillToTheBrim(disk); break;
      case Strike::ReadOnlyMount:
        if (::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) ::_exit(kExitCannotMount);
        break;
      case Strike::ReadOnlyFile: ::chmod((disk + "/" + HostName(save.file)).c_str(), 0444); break;
    }
  };
  if (save.armAt.empty()) arm();
  log.onFlush = [&] {
    if (!armed && pc.Screen().find(save.armAt) != std::string::npos) arm();
  };
  RunResult r = pc.Run(save.module, SystemModuleMain(save.module));
  for (const std::string& next : save.via) {
    if (!r.handedOver || r.target != next) break;
    r = pc.Run(next, SystemModuleMain(next));
  }
  return r;
}

// The file the save writes when nothing goes wrong.
std::string SavedWithoutFault(const Save& save) {
  HeadlessPc pc(save.display);
  ScreenLog log(pc);
  RunSave(pc, save, nullptr, log);
  return pc.ReadFile(save.file);
}

std::string OldFile(const Save& save) {
  for (const auto& [name, bytes] : save.before)
    if (name == save.file) return bytes;
  return {};
}

void PrintTo(const Save& save, std::ostream* os) { *os << save.name; }
void PrintTo(const Fault& fault, std::ostream* os) { *os << fault.name; }

class FaultTable : public testing::TestWithParam<std::tuple<Save, Fault>> {};

TEST_P(FaultTable, TheOldFileStaysWholeAndTheModuleGoesOn) {
  const auto& [save, fault] = GetParam();
  ASSERT_NE(SystemModuleMain(save.module), nullptr);
  const std::string old = OldFile(save);
  const std::string saved = SavedWithoutFault(save);
  ASSERT_NE(saved, old) << "without a fault the keys must save a new " << save.file;

  HeadlessPc pc(save.display);
  const fs::path root = fs::path(pc.config().diskDir).parent_path();
  const fs::path after = root / "after";
  const fs::path outcomeFile = root / "outcome";
  const bool mounted = fault.strike == Strike::TmpfsFull || fault.strike == Strike::ReadOnlyMount;
  const bool killed = fault.code == 0;
  // The drive of the saved file: a real fault's tmpfs is mounted there.
  const std::string saveDrive = DriveOf(pc, save.file);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (mounted && !MountSmallTmpfs(saveDrive)) ::_exit(kExitCannotMount);
    ScreenLog log(pc);
    const RunResult r = RunSave(pc, save, &fault, log);
    WriteOutcome(outcomeFile, r, log);
    // The disk as the module left it, where the parent can see it once
    // this process and its mounts are gone.
    fs::create_directories(after);
    for (const fs::directory_entry& entry : fs::directory_iterator(saveDrive))
      if (entry.path().filename() != "FILLER") fs::copy(entry.path(), after / entry.path().filename());
    ::_exit(0);
  }
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      FAIL() << "the module did not end";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kExitCannotMount)
    GTEST_SKIP() << "this machine does not let a test mount a tmpfs (needs root)";

  const fs::path left = mounted ? after : fs::path(saveDrive);
  const fs::path file = left / HostName(save.file);
  // The temporary files on the drive of the save (as the module left it)
  // and on the other drive.
  const fs::path otherDrive = saveDrive == pc.config().diskDir ? pc.config().driveADir : pc.config().diskDir;
  auto temporaries = [&](const fs::path& drive) {
    std::vector<std::string> found = TemporaryFiles(drive);
    for (const std::string& name : TemporaryFiles(otherDrive)) found.push_back("other drive: " + name);
    return found;
  };
  if (killed) {
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    EXPECT_FALSE(temporaries(left).empty()) << "the kill came after the rename";
  } else {
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(temporaries(left), std::vector<std::string>{}) << "the failed save left its temporary file";
  }
  // The old file whole: never the new one, a mixture or a truncation.
  if (old.empty()) {
    EXPECT_FALSE(fs::exists(file)) << save.file << " holds " << Bytes(file).size() << " bytes";
  } else {
    EXPECT_EQ(Bytes(file), old);
  }

  if (!killed) {
    const Outcome outcome = ReadOutcome(outcomeFile);
    // A failure the trap passes quietly shows as the module's own words
    // where it has them.
    const std::string message =
        fault.code == kErrDeviceIo && !save.alsoShown.empty() ? "" : TrapMessage(save, fault.code);
    if (!message.empty()) {
      EXPECT_NE(outcome.screens.find(message), std::string::npos) << "no \"" << message << "\" shown";
    }
    if (!save.alsoShown.empty() && !(fault.code == kErrDiskFull && std::string(save.module) == "WHERE")) {
      EXPECT_NE(outcome.screens.find(save.alsoShown), std::string::npos) << "no \"" << save.alsoShown << "\" shown";
    }
    EXPECT_EQ(outcome.ended, save.goesTo)
        << "the module does not go on to " << save.goesTo << "\n"
        << outcome.screens.substr(outcome.screens.size() > 2000 ? outcome.screens.size() - 2000 : 0);
  }

  const std::string result = old.empty()          ? (fs::exists(file) ? "present" : "absent")
                             : Bytes(file) == old ? "old file whole"
                                                  : "changed";

  // The next start of the system: START finds what the save left.
  if (mounted) {
    for (const fs::directory_entry& entry : fs::directory_iterator(saveDrive)) fs::remove_all(entry.path());
    for (const fs::directory_entry& entry : fs::directory_iterator(after))
      fs::copy(entry.path(), saveDrive / entry.path().filename());
  }
  pc.Keys("!");
  pc.link().onFlush = nullptr;
  pc.pc().disk.SetFault(DiskFault::None);
  pc.Run("START", SystemModuleMain("START"));
  EXPECT_EQ(temporaries(saveDrive), std::vector<std::string>{}) << "a temporary file outlived the next start";
  const std::string now = Bytes(fs::path(saveDrive) / HostName(save.file));
  // START puts back a delivered file that is missing: then it is the new one.
  EXPECT_TRUE(now == old || now == saved) << save.file << " after the next start: " << now.size() << " bytes";
  std::printf(
      "fault table: %s %s x %s -> %s, %s\n", save.module, save.file, fault.name, result.c_str(),
      killed ? "killed; temporary removed by the next start" : ("message shown, went on to " + save.goesTo).c_str());
}

std::string CaseName(const testing::TestParamInfo<std::tuple<Save, Fault>>& param) {
  return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
}

INSTANTIATE_TEST_SUITE_P(EverySave, FaultTable, testing::Combine(testing::ValuesIn(kSaves), testing::ValuesIn(kFaults)),
                         CaseName);

std::vector<Save> SavesOfAnOldFile() {
  std::vector<Save> saves;
  for (const Save& save : kSaves)
    if (!OldFile(save).empty()) saves.push_back(save);
  return saves;
}

INSTANTIATE_TEST_SUITE_P(EverySaveOfAnOldFile, FaultTable,
                         testing::Combine(testing::ValuesIn(SavesOfAnOldFile()), testing::Values(kReadOnlyFile)),
                         CaseName);

// The folder's sync after the rename fails (or the folder cannot be opened
// for it): the file is in place, so the save has happened. The module shows
// and does what it does after a save that went well, and the log tells of
// the sync.
class FolderSyncAfterRename : public testing::TestWithParam<Save> {};

TEST_P(FolderSyncAfterRename, TheSaveIsShownAsDoneAndLogged) {
  const Save& save = GetParam();
  ASSERT_NE(SystemModuleMain(save.module), nullptr);
  HeadlessPc clean(save.display);
  ScreenLog cleanLog(clean);
  const RunResult cleanRun = RunSave(clean, save, nullptr, cleanLog);

  const Fault fault = {"FolderSyncFails", Strike::Injected, DiskFault::FolderSyncFails, kOk};
  HeadlessPc pc(save.display);
  ScreenLog log(pc);
  testing::internal::CaptureStderr();
  const RunResult r = RunSave(pc, save, &fault, log);
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_EQ(pc.ReadFile(save.file), clean.ReadFile(save.file));
  EXPECT_EQ(TemporaryFiles(DriveOf(pc, save.file)), std::vector<std::string>{});
  EXPECT_EQ(r.handedOver, cleanRun.handedOver);
  EXPECT_EQ(r.target, cleanRun.target);
  ASSERT_EQ(log.screens.size(), cleanLog.screens.size());
  for (std::size_t i = 0; i < log.screens.size(); ++i) EXPECT_EQ(log.screens[i], cleanLog.screens[i]) << "screen " << i;
  EXPECT_NE(logged.find(" is saved, but its folder could not be synced"), std::string::npos) << logged;
}

INSTANTIATE_TEST_SUITE_P(EverySave, FolderSyncAfterRename, testing::ValuesIn(kSaves),
                         [](const testing::TestParamInfo<Save>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace plot
