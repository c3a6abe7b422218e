/*
 * Looks up module profiles by name, including names with no profile, and checks that a session
 * carries the profile of the module it runs in.
 */
#include "shared/profile.h"

#include <gtest/gtest.h>

#include "platform/host/headless.h"
#include "shared/session.h"

namespace plot {
namespace {

TEST(Profiles, EveryModuleHasItsOwn) {
  std::vector<std::string> names = kAllModuleNames;
  // START is added by hand to get the same checks.
  names.push_back("START");
  for (const std::string& name : names) {
    const ModuleProfile& profile = ProfileOf(name);
    EXPECT_EQ(profile.name, name);
    EXPECT_NE(profile.internalErrorLine.find("INTERNAL ERROR 53 IN "), std::string::npos) << name;
    EXPECT_GT(profile.pauseSteps, 0) << name;
  }
}

TEST(Profiles, AnUnknownNameStopsWithALineThatNamesIt) {
  // The death test runs the call in a child process, so the stop ends that process and this test
  // goes on.
  EXPECT_DEATH(ProfileOf("NOSUCH"), "no profile for module \"NOSUCH\"");
  // A program started without a module name cannot take START's texts.
  EXPECT_DEATH(
      {
        HeadlessPc pc;
        pc.Run([](Pc& p) { Session s(p); });
      },
      "no profile for module \"\"");
}

TEST(Profiles, TheSessionTakesTheProfileOfTheRunningModule) {
  HeadlessPc pc;
  std::string name;
  // The name is copied out because the session ends with this statement.
  pc.Run("WHAT", [&](Pc& p) { name = Session(p).profile().name; });
  EXPECT_EQ(name, "WHAT");
}

}  // namespace
}  // namespace plot
