// The real system in a pseudo-terminal under abuse: the terminal resized
// over and over on a graphics screen, a text screen and a help page; keys
// typed far faster than any module reads them; the terminal closed under
// the program. Never a hang, the terminal given back as it was, and no
// process of the system left behind.
#include "tests/e2e/host_in_pty.h"
#include "tests/host/process_group.h"

namespace plot {
namespace {

using namespace e2e;

const std::string kProgramsDir = PLOT_SYSTEM_MODULES_DIR;
const std::string kPlanner = PLOT_PLANNER_PROGRAM;
const std::string kMainMenu = "1 - Describe WHERE you live";
const std::string kTooSmall = "80 columns and 25 lines";

// Resizes the terminal through sizes too small and larger than the screen,
// ending at 80 by 25; the screen must come back whole each time.
void ResizeStorm(HostInPty& host, const std::string& shown) {
  const struct { int cols, rows; } sizes[] = {{100, 30}, {60, 20}, {132, 50}, {79, 25}, {80, 24}, {81, 26}, {80, 25}};
  for (int round = 0; round < 3; ++round) {
    for (const auto& size : sizes) host.Resize(size.cols, size.rows);
  }
  // One small size waited for: the host has the notice up, not a stale screen.
  host.Resize(70, 20);
  ASSERT_TRUE(host.WaitForText(kTooSmall)) << host.Screen().Text();
  host.Resize(80, 25);
  ASSERT_TRUE(host.WaitUntil([&] { return host.Screen().Contains(shown) && !host.Screen().Contains(kTooSmall); }))
      << "after the resizes the screen did not come back:\n"
      << host.Screen().Text();
}

// Waits for the program to end by the user's stop, with its terminal given
// back and no process of its group left.
void ExpectCleanEnd(HostInPty& host, const termios& before) {
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status)) << host.Screen().Text();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  ExpectRestored(host, before);
  EXPECT_EQ(testing::RunningInGroup(host.Pid()), std::vector<pid_t>{});
}

TEST(TerminalAbuse, ResizesOnTheGraphicsTextAndHelpScreens) {
  const termios before = FreshPtyModes();
  HostInPty host;
  host.Start(kPlanner, 80, 25, {{"PLOT_MODULES", kProgramsDir}, {"PLOT_DISPLAY", "colour"}});
  // START's picture: the graphics screen, its 40 columns of text two
  // terminal columns a character.
  const std::string pictureLine = "P r e s s   E N T E R";
  ASSERT_TRUE(host.WaitForText(pictureLine)) << host.Screen().Text();
  ASSERT_NO_FATAL_FAILURE(ResizeStorm(host, pictureLine));
  host.Type("\r");
  // The title screen: text.
  ASSERT_TRUE(host.WaitForText("Useful Features")) << host.Screen().Text();
  ASSERT_NO_FATAL_FAILURE(ResizeStorm(host, "Useful Features"));
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText(kMainMenu)) << host.Screen().Text();
  // The main menu's help, longer than a page: its page prompt.
  host.Type("?");
  ASSERT_TRUE(host.WaitForText("PRESS RETURN TO CONTINUE:")) << host.Screen().Text();
  ASSERT_NO_FATAL_FAILURE(ResizeStorm(host, "PRESS RETURN TO CONTINUE:"));
  // Through the rest of the help, back to the menu.
  for (int page = 0; page < 5 && !host.Screen().Contains(kMainMenu); ++page) {
    host.Type("\r");
    ASSERT_TRUE(host.WaitQuiet()) << host.Screen().Text();
  }
  ASSERT_TRUE(host.Screen().Contains(kMainMenu)) << host.Screen().Text();
  host.Type("6");
  ExpectCleanEnd(host, before);
}

// The planner on the monochrome display, through the title to the main menu.
void StartAtTheMainMenu(HostInPty& host) {
  host.Start(kPlanner, 80, 25, {{"PLOT_MODULES", kProgramsDir}, {"PLOT_DISPLAY", "mono"}});
  ASSERT_TRUE(host.WaitForText("Useful Features")) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText(kMainMenu)) << host.Screen().Text();
}

TEST(TerminalAbuse, KeysFarFasterThanTheModuleReadsThem) {
  const termios before = FreshPtyModes();
  HostInPty host;
  ASSERT_NO_FATAL_FAILURE(StartAtTheMainMenu(host));
  // Keys the main menu refuses, each with its message, beep and pause, and
  // cursor keys between them: 64 KiB of them, typed at once.
  std::string flood;
  while (flood.size() < 64 * 1024) flood += "x\x1b[A9\x1bOBy";
  ASSERT_TRUE(host.TypeFlood(flood)) << "the terminal stopped taking keys";
  ASSERT_TRUE(host.WaitQuiet()) << "the program never settled after the keys";
  EXPECT_TRUE(host.Screen().Contains(kMainMenu)) << host.Screen().Text();
  host.Type("6");
  ExpectCleanEnd(host, before);
}

TEST(TerminalAbuse, TerminalAnswersAndMouseReportsPastedAtTheMainMenuAreNoKeys) {
  const termios before = FreshPtyModes();
  HostInPty host;
  ASSERT_NO_FATAL_FAILURE(StartAtTheMainMenu(host));
  const std::size_t before_reports = host.Output().size();
  // A colour answer (OSC, by BEL and by ST), a capability answer (DCS), and
  // mouse reports (X10 and SGR): an ESC among them would stop the system,
  // any other byte would be refused with the menu's message.
  host.Type(
      "\x1b]11;rgb:0000/0000/0000\x07\x1b]10;rgb:ffff/ffff/ffff\x1b\\\x1bP1+r544e\x1b\\"
      "\x1b[M !!\x1b[M#!!\x1b[<0;10;5M\x1b[<0;10;5m");
  ASSERT_TRUE(host.WaitQuiet()) << host.Screen().Text();
  EXPECT_TRUE(host.Screen().Contains(kMainMenu)) << host.Screen().Text();
  EXPECT_EQ(host.Output().find("only please", before_reports), std::string::npos) << "a report was taken as keys";
  EXPECT_EQ(host.Output().find('\a', before_reports), std::string::npos) << "a report was taken as keys";
  host.Type("6");
  ExpectCleanEnd(host, before);
}

TEST(TerminalAbuse, TheTerminalClosedUnderTheProgramEndsEveryProcess) {
  const struct {
    const char* screen;
    std::string keys;   // from the title screen
    std::string shown;  // what is on the screen when the terminal goes
  } cases[] = {
      {"main menu", "\r", kMainMenu},
      {"help page", "\r?", "PRESS RETURN TO CONTINUE:"},
      {"garden name question", "\r1", "Enter desired garden name:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    HostInPty host;
    host.Start(kPlanner, 80, 25, {{"PLOT_MODULES", kProgramsDir}, {"PLOT_DISPLAY", "mono"}});
    ASSERT_TRUE(host.WaitForText("Useful Features")) << host.Screen().Text();
    host.Type(c.keys);
    ASSERT_TRUE(host.WaitForText(c.shown)) << host.Screen().Text();
    host.HangUp();
    int status = 0;
    ASSERT_TRUE(host.WaitExit(&status)) << "the host outlived its terminal";
    EXPECT_TRUE(WIFEXITED(status) || WIFSIGNALED(status));
    // The module the host ran ends with it, within the bound.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!testing::RunningInGroup(host.Pid()).empty() && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(testing::RunningInGroup(host.Pid()), std::vector<pid_t>{}) << "a process outlived the terminal";
  }
}

}  // namespace
}  // namespace plot
