// End-to-end tests: the real host in a pseudo-terminal, the two test
// programs chained, keys typed, the screen read through a terminal model.
#include <sys/syscall.h>

#include "tests/e2e/host_in_pty.h"
#include "tests/host/process_group.h"

namespace plot {
namespace {

using namespace e2e;

constexpr int kInterruptStatusForTests = 130;  // Ctrl-C, as a shell reports it

// E2EONE started and chained to E2ETWO, which shows its pid on row 2.
bool StartAndChainToTheSecond(HostInPty& host) {
  host.Start("E2EONE.GT");
  // The key that chains goes out once the first program's ready line is up, so it is meant for
  // E2EONE. A timeout in either wait gives false, and the callers assert on that before they go
  // on.
  if (!host.WaitForText("E2E ONE ready")) return false;
  host.Type("c");
  return host.WaitForText("E2E TWO ready");
}

// The process id E2ETWO shows on row 2, once the row has come whole ("PID
// n "): a frame may come in parts.
pid_t ShownModulePid(HostInPty& host) {
  // For a row "PID 1234 " the search from index 4 finds the blank at 8, so the digits are 4 to 7.
  // On a row still blank it finds index 4 itself, which end > 4 refuses, as does the missing
  // prefix.
  auto whole = [&] {
    const std::string row = host.Screen().Row(1);
    const std::size_t end = row.find(' ', 4);
    return row.rfind("PID ", 0) == 0 && end != std::string::npos && end > 4;
  };
  // 0 stands for "no number shown in time". Callers must rule it out before using the result with
  // kill, where 0 would mean the test's own process group.
  if (!host.WaitUntil(whole)) return 0;
  return static_cast<pid_t>(std::atoi(host.Screen().Row(1).substr(4).c_str()));
}

TEST(EndToEnd, ChainsFromOneProgramToTheNextWithoutLeavingTheScreen) {
  HostInPty host;
  host.Start("E2EONE.GT");
  ASSERT_TRUE(host.WaitForText("E2E ONE ready")) << host.Screen().Text();
  EXPECT_EQ(host.Screen().Row(0).substr(0, 13), "E2E ONE ready");
  // Palette entries near the PC's colours: 227 = 16 + 36 x 5 + 6 x 5 + 1 is 255,255,95 for the
  // PC's 255,255,85, and 19 = 16 + 3 is 0,0,175 for 0,0,170. The exact values are expected in the
  // direct colour test further down.
  EXPECT_EQ(host.Screen().Cell(0, 0).fg, "38;5;227");  // yellow on blue
  EXPECT_EQ(host.Screen().Cell(0, 0).bg, "48;5;19");
  // The count is in bytes: four box characters of three UTF-8 bytes each make 12.
  EXPECT_EQ(host.Screen().Row(2).substr(0, 12), "╔══╗");
  EXPECT_TRUE(host.Screen().AlternateScreen());
  // The host entered the alternate screen before this point, so that sequence stays out of the
  // searches below.
  std::size_t before = host.Output().size();

  host.Type("c");
  ASSERT_TRUE(host.WaitForText("E2E TWO ready")) << host.Screen().Text();
  // Copied while E2ETWO is on the screen. The host's own leaving of the alternate screen at the
  // end of the test must not be in it, or the next check would fail.
  std::string during = host.Output().substr(before);
  // 1049l leaves the alternate screen and 1049h enters it. Either one here would mean that the
  // terminal was given up and taken again between the two programs.
  EXPECT_EQ(during.find("\x1b[?1049l"), std::string::npos) << "the shell's screen showed between the programs";
  EXPECT_EQ(during.find("\x1b[?1049h"), std::string::npos);
  EXPECT_FALSE(host.Screen().Contains("E2E ONE ready"));
  // The first program's last screen is not shown: the next one's first
  // screen takes its place.
  EXPECT_EQ(during.find("leaving"), std::string::npos);

  host.Type("q");
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
  // WEXITSTATUS has a meaning only for a process that exited by itself, so a host killed by a
  // signal has to fail here first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ExpectRestored(host, FreshPtyModes());
  // The modules' own output went to the log, not to the terminal.
  EXPECT_NE(host.LogText().find("E2EONE writes to the log"), std::string::npos);
  // The whole byte stream is searched, not the screen: text that was printed and then painted over
  // would no longer show there.
  EXPECT_EQ(host.Output().find("E2EONE writes"), std::string::npos);
}

// One key as the terminal sends it and as the module reports it. Codes of two numbers are the PC's
// extended keys, a zero and then the scan code; a single number is a character. Shifted arrows
// come as the digits of the numeric pad: shift up gives 56, the character 8.
struct TypedKey {
  const char* name;
  std::string bytes;
  std::string codes;  // as E2ETWO shows them
};

TEST(EndToEnd, KeysArriveAsPcKeyValues) {
  const TypedKey keys[] = {
      {"up", "\x1b[A", "0 72"},
      {"down in SS3 form", "\x1bOB", "0 80"},
      {"left", "\x1b[D", "0 75"},
      {"right", "\x1b[C", "0 77"},
      {"shift up", "\x1b[1;2A", "56"},
      {"shift down", "\x1b[1;2B", "50"},
      {"shift left", "\x1b[1;2D", "52"},
      {"shift right", "\x1b[1;2C", "54"},
      {"F10", "\x1b[21~", "0 68"},
      {"F9, the second F10 key", "\x1b[20~", "0 68"},
      {"enter", "\r", "13"},
      {"backspace", "\x7f", "8"},
      {"escape alone", "\x1b", "27"},
      {"a letter", "x", "120"},
  };
  HostInPty host;
  host.Start("E2ETWO.GT");
  ASSERT_TRUE(host.WaitForText("E2E TWO ready")) << host.Screen().Text();
  int count = 0;
  for (const TypedKey& key : keys) {
    host.Type(key.bytes);
    std::string expected = "KEY #" + std::to_string(++count) + ": " + key.codes + " ";
    EXPECT_TRUE(host.WaitForText(expected)) << key.name << ": " << host.Screen().Row(2);
  }
  host.Type("q");
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(EndToEnd, CrashingModuleGivesTheTerminalBack) {
  termios before = FreshPtyModes();
  HostInPty host;
  ASSERT_TRUE(StartAndChainToTheSecond(host)) << host.Screen().Text();
  host.Type("s");
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGSEGV);
  ExpectRestored(host, before);
  EXPECT_TRUE(host.Screen().Contains("plotplanner: a module stopped unexpectedly (signal 11")) << host.Screen().Text();
}

TEST(EndToEnd, CtrlCStopsTheSystem) {
  HostInPty host;
  host.Start("E2EONE.GT");
  ASSERT_TRUE(host.WaitForText("E2E ONE ready"));
  // The byte Ctrl-C sends. With ISIG off, as ExpectHostModes checks for a running host, the
  // terminal makes no signal of it, so the host has to act on the byte itself. The status is still
  // the usual one for SIGINT, 128 + 2 = 130.
  host.Type("\x03");
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  ExpectRestored(host, FreshPtyModes());
}

// The modes of a terminal that a shell holds, and of one the host holds.
void ExpectShellModes(const HostInPty& host) { ExpectRestored(host, FreshPtyModes()); }
// Without ICANON, ECHO and ISIG the keys come byte by byte, are not echoed over the picture, and
// Ctrl-C and Ctrl-Z arrive as plain bytes. All three bits must be off, hence the comparison of the
// masked value with 0.
void ExpectHostModes(const HostInPty& host) {
  EXPECT_EQ(host.Modes().c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_TRUE(host.Screen().AlternateScreen());
}

TEST(EndToEnd, ASuspendedSystemGivesTheTerminalBackAndRedrawsWhenContinued) {
  HostInPty host;
  // Needed before Start: the "[stopped]" line and the "fg" below take a parent with job control
  // around the host.
  host.StartAsShellJob();
  host.Start("E2ETWO.GT");
  ASSERT_TRUE(host.WaitForText("E2E TWO ready")) << host.Screen().Text();
  const pid_t module = ShownModulePid(host);
  ASSERT_GT(module, 0) << host.Screen().Text();
  // Ctrl-Z as typed, then SIGTSTP as sent by kill: the same stop.
  for (const char* how : {"Ctrl-Z", "SIGTSTP"}) {
    SCOPED_TRACE(how);
    ExpectHostModes(host);
    // The shell's own line of this stop: the main screen still shows the
    // line of the stop before, as soon as the host leaves the alternate one.
    const std::size_t sent = host.Output().size();
    // In the other round getpgid gives the number of the module's group, and kill with that
    // positive number signals the one process that bears it, the group's leader, not the whole
    // group.
    if (std::string(how) == "Ctrl-Z") host.Type("\x1a");
    else ::kill(::getpgid(module), SIGTSTP);
    ASSERT_TRUE(host.WaitUntil([&] { return host.Output().find("[stopped]", sent) != std::string::npos; }))
        << host.Screen().Text();
    ExpectShellModes(host);
    // The module's stop comes a moment after the host's.
    EXPECT_TRUE(host.WaitUntil([&] {
      // The stat line reads like "1234 (name) T ...", and the name may itself hold blanks or
      // brackets. So the last ")" is the mark, and the state letter stands two places after it; T
      // is a process stopped by a signal.
      std::ifstream stat("/proc/" + std::to_string(module) + "/stat");
      std::string line;
      std::getline(stat, line);
      return line.substr(line.rfind(')') + 2, 1) == "T";
    })) << "the module stops with the host";

    // "fg": the whole screen comes back and the keys go on to the module.
    std::size_t before = host.Output().size();
    host.Type("fg\r");
    // Both conditions are needed: the sequence must be a new one, sent after "fg", and the screen
    // must be drawn again, which comes later than the switch to the alternate screen.
    ASSERT_TRUE(host.WaitUntil([&] {
      return host.Output().find("\x1b[?1049h", before) != std::string::npos && host.Screen().Contains("E2E TWO ready");
    })) << host.Screen().Text();
    ExpectHostModes(host);
  }
  host.Type("x");
  // Still number 1 after two stops: neither the Ctrl-Z nor the letters of "fg" reached the module
  // as keys.
  EXPECT_TRUE(host.WaitForText("KEY #1: 120")) << host.Screen().Text();
  host.Type("q");
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ExpectShellModes(host);
}

TEST(EndToEnd, TerminatedHostStopsItsModuleAndRestores) {
  HostInPty host;
  ASSERT_TRUE(StartAndChainToTheSecond(host)) << host.Screen().Text();
  pid_t module = ShownModulePid(host);
  ASSERT_GT(module, 0) << host.Screen().Text();
  // Signal 0 delivers nothing and only tests that the process exists. Without this check, the one
  // at the end would also pass for a wrong process id.
  ASSERT_EQ(::kill(module, 0), 0);
  ::kill(host.Pid(), SIGTERM);
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  ExpectRestored(host, FreshPtyModes());
  // A process that has ended but was not waited for still answers signal 0, so this asks for more
  // than the module's death: it must have been collected as well.
  EXPECT_NE(::kill(module, 0), 0) << "the module outlived its host";
}

TEST(EndToEnd, TheSystemsOwnStopLeavesItsLastScreenAndANonZeroStatus) {
  const termios before = FreshPtyModes();
  HostInPty host;
  ASSERT_TRUE(StartAndChainToTheSecond(host)) << host.Screen().Text();
  host.Type("x");
  ASSERT_TRUE(host.WaitForText("KEY #1: 120"));
  host.Type("e");
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  ExpectRestored(host, before);
  // The restored terminal shows the non-blank rows, then the reason.
  auto row = [&](int r) {
    std::string text = host.Screen().Row(r);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased and the result is empty.
    return text.erase(text.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(row(0), "E2E TWO ready") << host.Screen().Text();
  EXPECT_EQ(row(1).substr(0, 4), "PID ");
  EXPECT_EQ(row(2), "KEY #1: 120");
  EXPECT_EQ(row(3), "plotplanner: the system stopped: a stop of its own");
  const std::string log = host.LogText();
  // The line break directly after "ready" shows that rows go to the log without the blanks that
  // fill them up to the screen's width.
  EXPECT_NE(log.find("E2E TWO ready\nPID "), std::string::npos) << log;
  EXPECT_NE(log.find("KEY #1: 120\nplotplanner: the system stopped: a stop of its own\n"), std::string::npos) << log;
}

TEST(EndToEnd, TheUsersStopLeavesNothingOfTheScreen) {
  HostInPty host;
  host.Start("E2ETWO.GT");
  ASSERT_TRUE(host.WaitForText("E2E TWO ready"));
  host.Type("q");
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(host.Screen().Contains("E2E TWO ready")) << host.Screen().Text();
  EXPECT_EQ(host.LogText().find("the last screen"), std::string::npos);
}

TEST(EndToEnd, APrinterCommandLeftRunningEndsWithTheSystem) {
  // The user's ordinary stop and Ctrl-C both have to end the command, each tried with a host of
  // its own.
  for (const char* stop : {"q", "\x03"}) {
    HostInPty host;
    // The bar makes the setting a command rather than a file. Ten minutes of sleep outlast the
    // test, so the command is gone at the end only if it was ended.
    host.Start("E2ETWO.GT", 80, 25, {{"PLOT_PRINTER", "|sleep 600"}});
    ASSERT_TRUE(host.WaitForText("E2E TWO ready"));
    host.Type("p");
    ASSERT_TRUE(host.WaitForText("PRINTER 0 GROUP ")) << host.Screen().Text();
    // "PRINTER 0 GROUP " is 16 characters long, so the number starts at index 16; atoi stops at
    // the blank after it.
    const pid_t group = static_cast<pid_t>(std::atoi(host.Screen().Row(3).substr(16).c_str()));
    ASSERT_GT(group, 0) << host.Screen().Row(3);
    // Shows that the command did run; otherwise the empty group after the stop would prove
    // nothing.
    EXPECT_FALSE(testing::RunningInGroup(group).empty());
    host.Type(stop);
    int status = 0;
    ASSERT_TRUE(host.WaitExit(&status));
    EXPECT_TRUE(testing::RunningInGroup(group).empty()) << "the printer command outlived the system";
  }
}

// Whether the process ends within the bound of a wait.
bool Ends(pid_t pid) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
  while (testing::Running(pid) && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return !testing::Running(pid);
}

TEST(EndToEnd, WhatAPrinterCommandDetachesEndsWithTheSystemHoweverItEnds) {
  for (const std::string end : {"q", "\x03", "SIGKILL"}) {
    HostInPty host;
    const fs::path pidFile = host.Root() / "detached";
    // The command starts a child in a session of its own, then reads its
    // printout.
    host.Start("E2ETWO.GT", 80, 25,
               {{"PLOT_PRINTER", "|setsid sh -c 'echo $$ > " + pidFile.string() +
                                     "; exec sleep 600' </dev/null >/dev/null 2>&1 & cat >/dev/null"}});
    ASSERT_TRUE(host.WaitForText("E2E TWO ready"));
    host.Type("p");
    ASSERT_TRUE(host.WaitForText("PRINTER 0 GROUP ")) << host.Screen().Text();
    pid_t detached = 0;
    ASSERT_TRUE(host.WaitUntil([&] {
      std::ifstream in(pidFile);
      long pid = 0;
      if (in >> pid) detached = static_cast<pid_t>(pid);
      return detached > 0;
    }));
    ASSERT_TRUE(testing::Running(detached));
    if (end == "SIGKILL") ::kill(host.Pid(), SIGKILL);
    else host.Type(end);
    int status = 0;
    ASSERT_TRUE(host.WaitExit(&status)) << end;
    EXPECT_TRUE(Ends(detached)) << "what the printer command detached outlived the system (" << end << ")";
    ::kill(detached, SIGKILL);  // should it have
  }
}

TEST(EndToEnd, ASecondPlannerOnTheSameDiskFolderSaysWhoHasItAndStops) {
  for (const char* firstEnds : {"q", "SIGKILL"}) {
    HostInPty first;
    first.Start("E2EONE.GT");
    ASSERT_TRUE(first.WaitForText("E2E ONE ready")) << first.Screen().Text();
    const std::string disk = (first.Root() / "disk").string();

    HostInPty second;
    second.Start("E2EONE.GT", 80, 25, {{"PLOT_DISK", disk}});
    int status = 0;
    ASSERT_TRUE(second.WaitExit(&status));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(second.Output(), "plotplanner: the disk folder \"" + disk + "\" is in use by another planner (process " +
                                   std::to_string(first.Pid()) + ")\r\n");

    // However the first one ends, the folder is free again.
    if (std::string(firstEnds) == "SIGKILL") ::kill(first.Pid(), SIGKILL);
    else first.Type(firstEnds);
    ASSERT_TRUE(first.WaitExit(&status));
    HostInPty third;
    third.Start("E2EONE.GT", 80, 25, {{"PLOT_DISK", disk}});
    EXPECT_TRUE(third.WaitForText("E2E ONE ready")) << firstEnds << ": " << third.Output();
  }
}

TEST(EndToEnd, ADiskFolderReplacedByAFileStopsTheSystemSayingSo) {
  HostInPty host;
  host.Start("E2EONE.GT");
  ASSERT_TRUE(host.WaitForText("E2E ONE ready"));
  const fs::path disk = host.Root() / "disk";
  fs::remove_all(disk);
  std::ofstream(disk) << "not a folder";
  host.Type("c");  // the hand-over to the next module
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_NE(host.Output().find("plotplanner: the system stopped: the disk folder \"" + disk.string() +
                               "\" (PLOT_DISK) is not a folder\r\n"),
            std::string::npos)
      << host.Screen().Text();
}

TEST(EndToEnd, TheLogIsAFileOfTheUsersOwnNeverALinksTarget) {
  auto runToTheUsersStop = [](HostInPty& host) {
    host.Start("E2EONE.GT");
    if (!host.WaitForText("E2E ONE ready")) return false;
    host.Type("q");
    int status = 0;
    return host.WaitExit(&status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  {
    HostInPty host;
    ASSERT_TRUE(runToTheUsersStop(host));
    const fs::path folder = host.Root() / "state" / "plotplanner";
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder / "modules.log").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(host.LogText().find("E2EONE writes to the log"), std::string::npos);
  }
  {
    // A log there before that others may read becomes the user's alone.
    HostInPty host;
    const fs::path folder = host.Root() / "state" / "plotplanner";
    fs::create_directories(folder);
    std::ofstream(folder / "modules.log") << "earlier\n";
    fs::permissions(folder / "modules.log", fs::perms(0644));
    ASSERT_TRUE(runToTheUsersStop(host));
    EXPECT_EQ(fs::status(folder / "modules.log").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  }
  // A symbolic or a hard link put in the log's place: its target is neither
  // written, cut nor made the user's alone.
  for (const char* kind : {"symbolic", "hard"}) {
    HostInPty host;
    const fs::path folder = host.Root() / "state" / "plotplanner";
    fs::create_directories(folder);
    const std::string big(2 << 20, 'x');  // past the limit, where the log starts afresh
    std::ofstream(host.Root() / "precious") << big;
    fs::permissions(host.Root() / "precious", fs::perms(0640));
    if (std::string(kind) == "symbolic") fs::create_symlink(host.Root() / "precious", folder / "modules.log");
    else fs::create_hard_link(host.Root() / "precious", folder / "modules.log");
    ASSERT_TRUE(runToTheUsersStop(host)) << kind;
    std::ifstream precious(host.Root() / "precious");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(precious), {}), big)
        << kind << ": the link's target was written";
    EXPECT_EQ(fs::status(host.Root() / "precious").permissions(), fs::perms(0640)) << kind;
  }
}

TEST(EndToEnd, ModuleStartedDirectlyIsItsOwnHostAndEndsByReturning) {
  HostInPty host;
  host.Start("E2ETWO.GT");
  ASSERT_TRUE(host.WaitForText("E2E TWO ready"));
  EXPECT_TRUE(host.Screen().AlternateScreen());
  host.Type("r");
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ExpectRestored(host, FreshPtyModes());
}

TEST(EndToEnd, GraphicsModeAsBrailleWithRealText) {
  HostInPty host;
  host.Start("E2ETWO.GT", 80, 25, {{"PLOT_GRAPHICS", "braille"}});
  ASSERT_TRUE(host.WaitForText("E2E TWO ready"));
  host.Type("g");
  // Text cell (4, 6) to (4, 8), 1-based, shows at terminal row 4, columns 11-16;
  // the line along the bottom is in the same frame, which may come in parts.
  std::string bottom;
  for (int i = 0; i < 80; ++i) bottom += "⣀";
  ASSERT_TRUE(host.WaitUntil([&] {
    return host.Screen().Row(3).substr(10, 6) == "G F X " && host.Screen().Row(24) == bottom;
  })) << host.Screen().Text();
  EXPECT_FALSE(host.Screen().CursorVisible());
}

TEST(EndToEnd, GraphicsModeWithUnansweredQueriesFallsBackToCellArt) {
  HostInPty host;
  host.Start("E2ETWO.GT");  // PLOT_GRAPHICS unset: auto, and this terminal answers nothing
  ASSERT_TRUE(host.WaitForText("E2E TWO ready"));
  EXPECT_NE(host.Output().find("\x1b_Gi=31,"), std::string::npos) << "no kitty query";
  EXPECT_NE(host.Output().find("\x1b[c"), std::string::npos) << "no device attributes query";
  host.Type("g");
  ASSERT_TRUE(host.WaitUntil([&] { return host.Screen().Row(3).substr(10, 6) == "G F X "; })) << host.Screen().Text();
}

struct PixelCase {
  const char* name;
  std::map<std::string, std::string> env;
  std::string answer;   // what the terminal answers to the host's queries ("" for none)
  std::string picture;  // what the graphics frame must hold
};

// Which presentation the host takes for the graphics mode, by what the
// terminal answers and what PLOT_GRAPHICS says.
TEST(EndToEnd, GraphicsPresentationFollowsTheTerminalsAnswers) {
  const std::string kitty = "\x1b_Ga=T,f=100";
  const std::string sixel = "\x1bP0;1;0q";
  const PixelCase cases[] = {
      {"kitty answers", {}, "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", kitty},
      {"sixel in the device attributes", {}, "\x1b[?62;4;22c", sixel},
      {"kitty preferred to sixel", {}, "\x1b_Gi=31;OK\x1b\\\x1b[?62;4c", kitty},
      {"kitty through tmux passthrough",
       {{"TMUX", "/tmp/tmux-0/default,1,0"}},
       "\x1b_Gi=31;OK\x1b\\\x1b[?1;2c",
       "\x1bPtmux;\x1b\x1b_Ga=T,f=100"},
      {"forced kitty", {{"PLOT_GRAPHICS", "kitty"}}, "", kitty},
      {"forced sixel", {{"PLOT_GRAPHICS", "sixel"}}, "", sixel},
      {"forced half blocks despite kitty", {{"PLOT_GRAPHICS", "halfblock"}}, "\x1b_Gi=31;OK\x1b\\", "\u2580"},
  };
  for (const PixelCase& c : cases) {
    HostInPty host;
    host.Start("E2ETWO.GT", 80, 25, c.env);
    ASSERT_TRUE(host.WaitForText("E2E TWO ready")) << c.name;
    if (!c.answer.empty()) {
      if (!c.env.count("PLOT_GRAPHICS")) {
        ASSERT_TRUE(host.WaitUntil([&] { return host.Output().find("\x1b[c") != std::string::npos; })) << c.name;
      }
      host.Type(c.answer);
      // The answers are no keys: nothing reaches the module.
      host.Type("x");
      ASSERT_TRUE(host.WaitForText("KEY #1: 120 ")) << c.name << ": " << host.Screen().Row(2);
    }
    std::size_t before = host.Output().size();
    host.Type("g");
    ASSERT_TRUE(host.WaitUntil([&] { return host.Screen().Row(3).substr(10, 6) == "G F X "; }))
        << c.name << ": " << host.Screen().Text();
    EXPECT_TRUE(host.WaitUntil([&] { return host.Output().find(c.picture, before) != std::string::npos; })) << c.name;
    if (c.picture.find("_Ga=T") == std::string::npos) {
      EXPECT_EQ(host.Output().find(kitty, before), std::string::npos) << c.name;
    }
    host.Type("q");
    int status = 0;
    ASSERT_TRUE(host.WaitExit(&status)) << c.name;
    if (c.picture.find("_Ga=T") != std::string::npos) {
      // The picture is removed on the way out.
      EXPECT_NE(host.Output().find("_Ga=d,d=I", before), std::string::npos) << c.name;
    }
  }
}

// A terminal that says it has sixel and then a cell size past all bounds:
// the host keeps to cell art (a picture at that size would take it days)
// and Ctrl-C stops it at once.
TEST(EndToEnd, ATerminalsSizesPastTheBoundsGiveCellArtAndTheHostStaysResponsive) {
  const std::string sixel = "\x1bP0;1;0q";
  const struct {
    const char* name;
    const char* answer;
  } cases[] = {
      {"cell of 2500 by 5000 pixels", "\x1b[6;5000;2500t"},
      {"text area of 65000 by 65000 pixels", "\x1b[4;65000;65000t"},
  };
  for (const auto& c : cases) {
    HostInPty host;
    host.Start("E2ETWO.GT");
    ASSERT_TRUE(host.WaitForText("E2E TWO ready")) << c.name;
    ASSERT_TRUE(host.WaitUntil([&] { return host.Output().find("\x1b[c") != std::string::npos; })) << c.name;
    host.Type("\x1b[?62;4;22c");
    ASSERT_TRUE(host.WaitUntil([&] { return host.Output().find("\x1b[16t") != std::string::npos; })) << c.name;
    host.Type(c.answer);
    const std::size_t before = host.Output().size();
    host.Type("g");
    EXPECT_TRUE(host.WaitUntil([&] { return host.Screen().Row(3).substr(10, 6) == "G F X "; }))
        << c.name << ": " << host.Screen().Text();
    EXPECT_EQ(host.Output().find(sixel, before), std::string::npos) << c.name << ": a sixel picture at that size";
    host.Type("\x03");
    int status = 0;
    ASSERT_TRUE(host.WaitExit(&status)) << c.name;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kInterruptStatusForTests) << c.name << ": " << status;
    ExpectRestored(host, FreshPtyModes());
  }
}

// Whether the process waits in a write (its system call as /proc tells).
bool WaitsInWrite(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long call = -1;
  return in >> call && call == SYS_write;
}

// A terminal that stops reading: the host's frames fill it and its write
// waits. SIGTERM and Ctrl-C still end the system at once.
TEST(EndToEnd, ATerminalThatReadsNothingCannotHoldTheHostAgainstItsEnd) {
  for (const char* end : {"SIGTERM", "Ctrl-C"}) {
    HostInPty host;
    host.Start("E2ETWO.GT");
    ASSERT_TRUE(host.WaitForText("E2E TWO ready")) << end;
    host.Type("g");
    ASSERT_TRUE(host.WaitUntil([&] { return host.Screen().Row(3).substr(10, 6) == "G F X "; }));
    // Every resize draws the whole screen again; nothing of it is read.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    for (int round = 0; !WaitsInWrite(host.Pid()) && Clock::now() < deadline; ++round) {
      host.Resize(round % 2 ? 80 : 200, round % 2 ? 25 : 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(WaitsInWrite(host.Pid()))
        << end << ": the host never waited on the terminal (" << host.Unread() << " bytes unread)";
    if (std::string(end) == "SIGTERM") ::kill(host.Pid(), SIGTERM);
    else host.Type("\x03");
    int status = 0;
    ASSERT_TRUE(host.WaitExitUnread(&status)) << end << ": the host did not end";
    const int expected = std::string(end) == "SIGTERM" ? 128 + SIGTERM : kInterruptStatusForTests;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == expected) << end << ": " << status;
    EXPECT_EQ(host.Modes().c_lflag & (ICANON | ECHO | ISIG), FreshPtyModes().c_lflag & (ICANON | ECHO | ISIG)) << end;
  }
}

// Keys typed on and on while the module pauses, at a terminal that reads
// nothing: the beeps for the keys the keyboard cannot hold fill the
// terminal and the host's write of one waits, while the keys fill the
// terminal's input. SIGTERM and a Ctrl-C typed after them still end the
// system.
TEST(EndToEnd, KeysBeepedAtATerminalThatReadsNothingCannotHoldTheHost) {
  for (const char* end : {"SIGTERM", "Ctrl-C"}) {
    HostInPty host;
    host.Start("E2ETWO.GT", 80, 25, {{"PLOT_PAUSE_US", "100000"}});  // a 30 s pause
    ASSERT_TRUE(host.WaitForText("E2E TWO ready")) << end;
    host.Type("w");
    ASSERT_TRUE(host.WaitForText("PAUSING")) << end;
    // A key at a time, so that nearly every one is a beep of its own.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!WaitsInWrite(host.Pid()) && Clock::now() < deadline) {
      if (host.TypeUnread("x") == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(WaitsInWrite(host.Pid()))
        << end << ": the host never waited on the terminal (" << host.Unread() << " bytes unread)";
    // The terminal's input is full too: more keys on top of it.
    while (host.TypeUnread(std::string(4096, 'x')) > 0) {
    }
    if (std::string(end) == "SIGTERM") {
      ::kill(host.Pid(), SIGTERM);
    } else {
      // Typed as soon as the terminal takes a byte again.
      const auto typing = Clock::now() + std::chrono::milliseconds(kWaitMs);
      while (host.TypeUnread("\x03") == 0 && Clock::now() < typing)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    int status = 0;
    ASSERT_TRUE(host.WaitExitUnread(&status, 5000)) << end << ": the host did not end";
    const int expected = std::string(end) == "SIGTERM" ? 128 + SIGTERM : kInterruptStatusForTests;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == expected) << end << ": " << status;
    EXPECT_EQ(host.Modes().c_lflag & (ICANON | ECHO | ISIG), FreshPtyModes().c_lflag & (ICANON | ECHO | ISIG)) << end;
  }
}

TEST(EndToEnd, BeepRingsTheBell) {
  HostInPty host;
  host.Start("E2ETWO.GT");
  ASSERT_TRUE(host.WaitForText("E2E TWO ready"));
  int bells = host.Screen().Bells();
  host.Type("b");
  EXPECT_TRUE(host.WaitUntil([&] { return host.Screen().Bells() > bells; }));
}

// The old machine's keyboard held 15 keys typed ahead; a further key beeped
// and was lost.
TEST(EndToEnd, SixteenthKeyTypedAheadBeepsAndIsDropped) {
  HostInPty host;
  // The next test's 100000 makes the pause 30 s, so 1000 makes it about 0.3 s: the 16 keys have to
  // arrive within that time, before the module reads again.
  host.Start("E2ETWO.GT", 80, 25, {{"PLOT_PAUSE_US", "1000"}});
  ASSERT_TRUE(host.WaitForText("E2E TWO ready"));
  host.Type("w");
  ASSERT_TRUE(host.WaitForText("PAUSING")) << host.Screen().Text();
  const int bells = host.Screen().Bells();
  host.Type(std::string(16, 'x'));
  ASSERT_TRUE(host.WaitForText("AWAKE")) << host.Screen().Text();
  // Exactly one more: 15 keys are held and the sixteenth alone beeps.
  EXPECT_EQ(host.Screen().Bells(), bells + 1);
  ASSERT_TRUE(host.WaitForText("KEY #15: 120 ")) << host.Screen().Row(2);
  // The next key typed is the sixteenth the module gets: the dropped one
  // never comes.
  host.Type("y");
  // 121 is "y". Had the sixteenth "x" been kept, number 16 would show 120.
  EXPECT_TRUE(host.WaitForText("KEY #16: 121 ")) << host.Screen().Row(2);
  host.Type("q");
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
}

TEST(EndToEnd, CtrlCStopsAtOnceWhileTheKeyboardBufferIsFull) {
  HostInPty host;
  host.Start("E2ETWO.GT", 80, 25, {{"PLOT_PAUSE_US", "100000"}});  // a 30 s pause
  ASSERT_TRUE(host.WaitForText("E2E TWO ready"));
  host.Type("w");
  ASSERT_TRUE(host.WaitForText("PAUSING")) << host.Screen().Text();
  // Sent in one piece: 15 keys fill the buffer, five more find it full, and the Ctrl-C behind them
  // must not be dropped as they are.
  host.Type(std::string(20, 'x') + "\x03");
  int status = 0;
  // The limit has to stay well below the 30 s pause; with a longer one, a Ctrl-C noticed only when
  // the pause is over would pass too.
  ASSERT_TRUE(host.WaitExit(&status, 5000));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  ExpectRestored(host, FreshPtyModes());
}

TEST(EndToEnd, SmallTerminalShowsANoticeUntilEnlarged) {
  HostInPty host;
  host.Start("E2EONE.GT", 70, 20);
  ASSERT_TRUE(host.WaitForText("80 columns and 25 lines")) << host.Screen().Text();
  EXPECT_FALSE(host.Screen().Contains("E2E ONE ready"));
  // No key is typed after this: the change of size alone must bring up the program's screen, which
  // was held back until now.
  host.Resize(80, 25);
  ASSERT_TRUE(host.WaitForText("E2E ONE ready")) << host.Screen().Text();
  EXPECT_FALSE(host.Screen().Contains("80 columns"));
}

// A terminal that says it shows direct colours gets the PC's colours exactly.
TEST(EndToEnd, DirectColourTerminalGetsThePcColoursExactly) {
  HostInPty host;
  host.Start("E2EONE.GT", 80, 25, {{"COLORTERM", "truecolor"}});
  ASSERT_TRUE(host.WaitForText("E2E ONE ready")) << host.Screen().Text();
  EXPECT_EQ(host.Screen().Cell(0, 0).fg, "38;2;255;255;85");  // yellow
  EXPECT_EQ(host.Screen().Cell(0, 0).bg, "48;2;0;0;170");     // blue
  // Entry 16 is 0,0,0, the same as the PC's black, so the palette form is expected even on a
  // terminal with direct colours.
  EXPECT_EQ(host.Screen().Cell(1, 0).bg, "48;5;16");          // black, exactly in the palette
}

TEST(EndToEnd, TerminalWithoutColoursGetsTheMonochromeDisplay) {
  HostInPty host;
  host.Start("E2EONE.GT", 80, 25, {{"NO_COLOR", "1"}});
  ASSERT_TRUE(host.WaitForText("E2E ONE ready")) << host.Screen().Text();
  // 39 and 49 are the terminal's default foreground and background, not colours of the host's
  // choosing.
  EXPECT_EQ(host.Screen().Cell(0, 0).fg, "39");
  EXPECT_EQ(host.Screen().Cell(0, 0).bg, "49");
  EXPECT_EQ(host.Output().find("38;5;"), std::string::npos);
}

struct BadSetting {
  const char* name;
  std::string variable;
  std::string value;  // "{root}" is the test's folder
  std::string message;
};

TEST(EndToEnd, BadSettingsGiveOneLineAndSetUpNothing) {
  const BadSetting settings[] = {
      {"unknown display", "PLOT_DISPLAY", "vga", "plotplanner: PLOT_DISPLAY is \"vga\""},
      {"missing modules", "PLOT_MODULES", "{root}/none", "plotplanner: PLOT_MODULES \""},
      {"disk that cannot be made", "PLOT_DISK", "{root}/file/disk", "plotplanner: PLOT_DISK \""},
      {"unknown graphics", "PLOT_GRAPHICS", "vga", "plotplanner: PLOT_GRAPHICS is \"vga\""},
      {"disk that is a file", "PLOT_DISK", "{root}/file", "plotplanner: the disk folder \""},
      {"terminal that cannot place its cursor", "TERM", "dumb",
       "plotplanner: the terminal cannot show the planner (TERM=dumb)"},
  };
  for (const BadSetting& setting : settings) {
    HostInPty host;
    std::ofstream(host.Root() / "file") << "not a folder";
    std::string value = setting.value;
    if (std::size_t at = value.find("{root}"); at != std::string::npos) value.replace(at, 6, host.Root().string());
    host.Start("E2EONE.GT", 80, 25, {{setting.variable, value}});
    int status = 0;
    ASSERT_TRUE(host.WaitExit(&status)) << setting.name;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << setting.name;
    const std::string& out = host.Output();
    EXPECT_EQ(out.find("\x1b["), std::string::npos) << setting.name << ": the terminal was set up";
    EXPECT_EQ(out.rfind(setting.message, 0), 0u) << setting.name << ": " << out;
    if (setting.variable == std::string("PLOT_DISK") && value == (host.Root() / "file").string()) {
      EXPECT_NE(out.find(value + "\" (PLOT_DISK) is not a folder"), std::string::npos) << out;
    }
    std::size_t end = out.find('\n');
    EXPECT_EQ(end, out.size() - 1) << setting.name << ": more than one line: " << out;
    EXPECT_FALSE(fs::exists(host.Root() / "state")) << setting.name << ": a log was made";
  }
}

}  // namespace
}  // namespace plot
