/*
 * Checks how LoadPcConfig turns a program path, a colour flag and the environment into a PcConfig,
 * and what it leaves on disk when it refuses. The fixture empties the listed variables and builds
 * a temporary folder with a program file; a test then sets the variables it needs, calls Load and
 * looks at the configuration, the error text and the folders. Two tables drive the parameterized
 * suites, one of accepted values and one of refused values. The environment and the working
 * directory belong to the whole process, so tests in one process must run one after another.
 */
#include "platform/pc_config.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/host/host.h"

namespace plot {
namespace {

namespace fs = std::filesystem;

// A variable that a test sets has to be listed here: SetUp saves and clears by this list and
// TearDown clears by it, so a name left out would leak into the tests that follow.
const char* const kVariables[] = {"PLOT_DISK",      "PLOT_DRIVE_A",  "PLOT_MODULES",   "PLOT_PRINTER",   "PLOT_DISPLAY",
                                  "PLOT_PAUSE_US",  "PLOT_GRAPHICS", "XDG_DATA_HOME",  "XDG_STATE_HOME", "HOME",
                                  "PLOT_PRESENTER", "DISPLAY",       "WAYLAND_DISPLAY"};

// Each test gets a clean PLOT_* environment and a temporary home; the old
// values come back afterwards.
class PcConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      // The value is copied into a string before unsetenv, which may invalidate the pointer from
      // getenv. A variable that was not set gets no entry, so it stays unset after the test.
      if (const char* value = std::getenv(name)) saved_[name] = value;
      ::unsetenv(name);
    }
    // mkdtemp writes the generated name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/plot-config-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "modules");
    // The temporary stream closes at the end of the statement, so the file is complete before Load
    // runs. It also serves as a path under which no folder can be made, which the failing cases
    // use.
    std::ofstream(root_ / "modules" / "MAIN.GT") << "program";
    program_ = (root_ / "modules" / "MAIN.GT").string();
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
  }
  void TearDown() override {
    // Clearing comes first: a variable the test set but the caller never had is not in saved_, and
    // restoring alone would leave it behind.
    for (const char* name : kVariables) ::unsetenv(name);
    for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    fs::remove_all(root_);
  }

  bool Load(PcConfig* config, std::string* error, bool colour = true) {
    return LoadPcConfig(program_, colour, config, error);
  }

  fs::path root_;
  std::string program_;
  std::map<std::string, std::string> saved_;
};

TEST_F(PcConfigTest, DefaultsComeFromTheProgramAndTheUsersDataFolder) {
  PcConfig config;
  std::string error;
  ASSERT_TRUE(Load(&config, &error)) << error;
  EXPECT_EQ(config.modulesDir, (root_ / "modules").string());
  EXPECT_EQ(config.diskDir, (root_ / "data" / "plotplanner").string());
  EXPECT_EQ(config.driveADir, config.diskDir);
  EXPECT_EQ(config.printer, config.diskDir + "/LPT1.TXT");
  EXPECT_EQ(config.display, DisplayConfig::Colour);
  EXPECT_EQ(config.pauseStepMicros, 800);
  EXPECT_EQ(config.graphics, "auto");
  EXPECT_EQ(DefaultDiskDir(), config.diskDir);
  EXPECT_TRUE(fs::is_directory(config.diskDir)) << "the new working diskette is made";
}

// Neither folder exists before Load, so both levels are its own work. The comparison is for
// exactly 0700; one group or other bit fails it.
TEST_F(PcConfigTest, TheDefaultDisketteIsTheUsersAlone) {
  PcConfig config;
  std::string error;
  ASSERT_TRUE(Load(&config, &error)) << error;
  for (const fs::path& made : {root_ / "data", root_ / "data" / "plotplanner"})
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
  // One that another user has put in its place is not taken.
  if (::chown(config.diskDir.c_str(), ::getuid() + 1, static_cast<gid_t>(-1)) != 0)
    GTEST_SKIP() << "only root can give a folder away";
  // The second load finds the same default folder, now owned by another user id, and must refuse
  // it although it exists.
  EXPECT_FALSE(Load(&config, &error));
  EXPECT_NE(error.find("belongs to another user: set PLOT_DISK"), std::string::npos) << error;
}

TEST_F(PcConfigTest, WithoutAHomeNoSharedFolderStandsIn) {
  ::unsetenv("XDG_DATA_HOME");
  // The expected home comes from the password database. Load is not called in this test, because
  // with these defaults it would make a diskette folder in the real home.
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  const std::string home = entry->pw_dir;
  for (const char* value : {"", "relative/home"}) {
    // An item without characters removes HOME, any other sets it. A relative HOME must be passed
    // over just like a missing one.
    if (*value) ::setenv("HOME", value, 1);
    else ::unsetenv("HOME");
    EXPECT_EQ(UserHomeDir(), home) << value;
    EXPECT_EQ(DefaultDiskDir(), home + "/.local/share/plotplanner") << value;
    EXPECT_EQ(ModuleLogPath(), home + "/.local/state/plotplanner/modules.log") << value;
  }
}

TEST_F(PcConfigTest, TerminalWithoutColoursGetsTheMonochromeDisplay) {
  PcConfig config;
  std::string error;
  // PLOT_DISPLAY is unset here, so the colour flag alone decides.
  ASSERT_TRUE(Load(&config, &error, false)) << error;
  EXPECT_EQ(config.display, DisplayConfig::Mono);
}

TEST_F(PcConfigTest, ExistingDisketteIsLeftAsItIs) {
  fs::create_directories(root_ / "disk");
  ::setenv("PLOT_DISK", (root_ / "disk").c_str(), 1);
  PcConfig config;
  std::string error;
  ASSERT_TRUE(Load(&config, &error)) << error;
  EXPECT_EQ(config.diskDir, (root_ / "disk").string());
  EXPECT_TRUE(fs::is_empty(root_ / "disk"));
}

// The check is a plain function pointer, so the lambdas in the table cannot capture anything; they
// see only the loaded configuration.
struct GoodCase {
  const char* variable;
  const char* value;
  void (*check)(const PcConfig&);
};

const GoodCase kGoodCases[] = {
    {"PLOT_DISPLAY", "colour", [](const PcConfig& c) { EXPECT_EQ(c.display, DisplayConfig::Colour); }},
    {"PLOT_DISPLAY", "color", [](const PcConfig& c) { EXPECT_EQ(c.display, DisplayConfig::Colour); }},
    {"PLOT_DISPLAY", "mono", [](const PcConfig& c) { EXPECT_EQ(c.display, DisplayConfig::Mono); }},
    {"PLOT_DISPLAY", "both", [](const PcConfig& c) { EXPECT_EQ(c.display, DisplayConfig::Both); }},
    {"PLOT_PAUSE_US", "0", [](const PcConfig& c) { EXPECT_EQ(c.pauseStepMicros, 0); }},
    {"PLOT_PAUSE_US", "1500", [](const PcConfig& c) { EXPECT_EQ(c.pauseStepMicros, 1500); }},
    {"PLOT_GRAPHICS", "kitty", [](const PcConfig& c) { EXPECT_EQ(c.graphics, "kitty"); }},
    {"PLOT_GRAPHICS", "sixel", [](const PcConfig& c) { EXPECT_EQ(c.graphics, "sixel"); }},
    {"PLOT_GRAPHICS", "braille", [](const PcConfig& c) { EXPECT_EQ(c.graphics, "braille"); }},
    {"PLOT_GRAPHICS", "halfblock", [](const PcConfig& c) { EXPECT_EQ(c.graphics, "halfblock"); }},
    {"PLOT_PRINTER", "|lpr", [](const PcConfig& c) { EXPECT_EQ(c.printer, "|lpr"); }},
    {"PLOT_PRESENTER", "terminal", [](const PcConfig& c) { EXPECT_EQ(c.presenter, Presenter::Terminal); }},
};

class GoodValues : public PcConfigTest, public ::testing::WithParamInterface<GoodCase> {};

TEST_P(GoodValues, AreTaken) {
  ::setenv(GetParam().variable, GetParam().value, 1);
  PcConfig config;
  std::string error;
  ASSERT_TRUE(Load(&config, &error)) << error;
  GetParam().check(config);
}

INSTANTIATE_TEST_SUITE_P(Config, GoodValues, ::testing::ValuesIn(kGoodCases));

// The table exists before SetUp has made a folder, so paths inside it need a placeholder that the
// test fills in.
struct BadCase {
  const char* variable;
  const char* value;  // "{root}" is replaced by the test's folder
};

// Numbers must be used up to their last character, so 12x fails, and 99999999999 is beyond a
// 32-bit int. The paths below MAIN.GT fail because a regular file cannot hold a folder.
const BadCase kBadCases[] = {
    {"PLOT_DISPLAY", "vga"},
    {"PLOT_DISPLAY", "Colour "},
    {"PLOT_GRAPHICS", "ascii"},
    {"PLOT_PRESENTER", "x11"},
    {"PLOT_PRESENTER", "window"},  // and no display
    {"PLOT_PAUSE_US", "-1"},
    {"PLOT_PAUSE_US", "fast"},
    {"PLOT_PAUSE_US", "12x"},
    {"PLOT_PAUSE_US", "99999999999"},
    {"PLOT_MODULES", "{root}/no-such-folder"},
    {"PLOT_MODULES", "{root}/modules/MAIN.GT"},
    {"PLOT_DISK", "{root}/modules/MAIN.GT/disk"},
    {"PLOT_DRIVE_A", "{root}/modules/MAIN.GT/a"},
};

class BadValues : public PcConfigTest, public ::testing::WithParamInterface<BadCase> {};

// One clear line naming the variable, and nothing set up: no diskette
// folder made, the configuration untouched.
TEST_P(BadValues, AreRefusedWithOneLineAndNothingMade) {
  std::string value = GetParam().value;
  if (std::size_t at = value.find("{root}"); at != std::string::npos) value.replace(at, 6, root_.string());
  ::setenv(GetParam().variable, value.c_str(), 1);
  PcConfig config;
  // A marker value, to show that a refused load writes nothing into the caller's object.
  config.diskDir = "untouched";
  std::string error;
  EXPECT_FALSE(Load(&config, &error));
  EXPECT_NE(error.find(GetParam().variable), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_EQ(config.diskDir, "untouched");
  // This is where the default diskette would go. A bad PLOT_DRIVE_A, for example, must not leave
  // the default PLOT_DISK folder behind.
  EXPECT_FALSE(fs::exists(root_ / "data")) << "a diskette folder was made for a bad configuration";
}

INSTANTIATE_TEST_SUITE_P(Config, BadValues, ::testing::ValuesIn(kBadCases));

TEST_F(PcConfigTest, TheWindowTakesEitherKindOfDisplay) {
  ::setenv("PLOT_PRESENTER", "window", 1);
  // Each variable is removed at the end of its pass, so the second pass has WAYLAND_DISPLAY alone
  // and shows that one of the two is enough.
  for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    ::setenv(display, display[0] == 'D' ? ":5" : "wayland-0", 1);
    PcConfig config;
    std::string error;
    EXPECT_TRUE(Load(&config, &error)) << display << ": " << error;
    EXPECT_EQ(config.presenter, Presenter::Window) << display;
    ::unsetenv(display);
  }
  ::unsetenv("PLOT_PRESENTER");
  PcConfig config;
  std::string error;
  EXPECT_TRUE(Load(&config, &error)) << error;
  EXPECT_EQ(config.presenter, Presenter::Terminal) << "the default";
}

// Drive A's folder could be made and the disk's could not. Both new levels, a and a/b, must be
// absent after the failure, whichever of the two is handled first.
TEST_F(PcConfigTest, DiskThatCannotBeMadeLeavesNoFoldersBehind) {
  ::setenv("PLOT_DRIVE_A", (root_ / "a" / "b").c_str(), 1);
  ::setenv("PLOT_DISK", (root_ / "modules" / "MAIN.GT" / "x").c_str(), 1);
  PcConfig config;
  std::string error;
  EXPECT_FALSE(Load(&config, &error));
  EXPECT_NE(error.find("PLOT_DISK"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(root_ / "a")) << "drive A's folders were left behind";
}

TEST_F(PcConfigTest, RelativeFoldersBecomeAbsolute) {
  fs::path cwd = fs::current_path();
  fs::current_path(root_);
  ::setenv("PLOT_DISK", "disk", 1);
  ::setenv("PLOT_MODULES", "modules", 1);
  PcConfig config;
  std::string error;
  bool ok = Load(&config, &error);
  // The working directory is put back before the assertion, which may leave the test early;
  // otherwise later tests would start in a folder that TearDown has removed.
  fs::current_path(cwd);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(config.diskDir, (root_ / "disk").string());
  EXPECT_EQ(config.modulesDir, (root_ / "modules").string());
  EXPECT_TRUE(fs::is_directory(root_ / "disk"));
}

}  // namespace
}  // namespace plot
