// The planner's command line: --help, --version, --window and anything
// else; and the window asked for where there is no display.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/run_command.h"

namespace plot {
namespace {

namespace fs = std::filesystem;

const std::string kPlanner = PLOT_PLANNER_PROGRAM;

// Runs the planner with the arguments and the environment changes (an
// empty value removes the variable), without a terminal.
Ran RunPlanner(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& env,
               const fs::path& root) {
  return RunCommand(kPlanner, arguments, env, root);
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/plot-arguments-XXXXXX";
    // mkdtemp writes the name it chose over the six X's, so the pattern has to be a writable
    // array. The check stands before root_ is set, so a failure leaves root_ empty and TearDown
    // has nothing to remove.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    // The disk path is only named here, not made: that it exists after a run means the planner
    // created it. The last two variables are removed so that the settings of the shell running the
    // tests cannot change the result.
    env_ = {{"PLOT_DISK", (root_ / "disk").string()},
            {"XDG_STATE_HOME", (root_ / "state").string()},
            {"PLOT_PRESENTER", ""},
            {"PLOT_MACHINE_FD", ""}};
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
  std::map<std::string, std::string> env_;
};

TEST_F(CommandLine, HelpNamesEverySettingWithItsDefaultAndTheKeys) {
  const Ran ran = RunPlanner({"--help"}, env_, root_);
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.err, "");
  for (const char* text :
       {"--window", "--sheet", "--output", "--paper", "--version", "PLOT_DISK", "PLOT_DRIVE_A", "PLOT_MODULES",
        "PLOT_PRINTER", "PLOT_DISPLAY", "PLOT_PAUSE_US", "PLOT_GRAPHICS", "PLOT_PRESENTER", "PLOT_SNAPSHOT",
        "terminal or window (default: terminal)", "(default: 800)", "F9 gives F10", "Ctrl-C"})
    EXPECT_NE(ran.out.find(text), std::string::npos) << text << " is not in the help:\n" << ran.out;
  EXPECT_FALSE(fs::exists(root_ / "disk")) << "--help set something up";
}

TEST_F(CommandLine, VersionIsOneLine) {
  const Ran ran = RunPlanner({"--version"}, env_, root_);
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.out, "plotplanner 1.0\n");
}

TEST_F(CommandLine, AnythingElseIsOneLineAndStatusTwo) {
  const struct {
    std::vector<std::string> arguments;
    const char* line;
  } cases[] = {
      {{"--bogus"}, "plotplanner: unknown argument \"--bogus\": use --help, --version, --window or --sheet\n"},
      {{"garden"}, "plotplanner: unknown argument \"garden\": use --help, --version, --window or --sheet\n"},
      {{"--help", "-x"}, "plotplanner: unknown argument \"-x\": use --help, --version, --window or --sheet\n"},
  };
  // The bad argument stands last in each case, which is why back() names the case.
  for (const auto& c : cases) {
    const Ran ran = RunPlanner(c.arguments, env_, root_);
    EXPECT_EQ(ran.status, 2) << c.arguments.back();
    EXPECT_EQ(ran.err, c.line);
    // For "--help" followed by "-x", empty output shows that a valid argument is not acted on
    // before the rest has been checked.
    EXPECT_EQ(ran.out, "");
  }
  EXPECT_FALSE(fs::exists(root_ / "disk"));
}

TEST_F(CommandLine, TheWindowWithoutADisplayIsOneLineAndStatusTwo) {
  // Both are removed so that the test gives the same result on a desktop, where the planner would
  // otherwise inherit a display.
  env_["DISPLAY"] = "";
  env_["WAYLAND_DISPLAY"] = "";
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    const char* presenter;
  } ways[] = {{"--window", {"--window"}, ""}, {"PLOT_PRESENTER", {}, "window"}};
  for (const auto& way : ways) {
    // Each round replaces the value SetUp gave: first the variable is removed and the argument
    // alone asks for the window, then "window" is set with no arguments. Both have to end in the
    // same message.
    env_["PLOT_PRESENTER"] = way.presenter;
    const Ran ran = RunPlanner(way.arguments, env_, root_);
    EXPECT_EQ(ran.status, 2) << way.name;
    EXPECT_EQ(ran.err,
              "plotplanner: the window (PLOT_PRESENTER=window) needs a display: DISPLAY and WAYLAND_DISPLAY are "
              "unset\n")
        << way.name;
    EXPECT_FALSE(fs::exists(root_ / "disk")) << way.name << ": a diskette folder was made";
  }
}

}  // namespace
}  // namespace plot
