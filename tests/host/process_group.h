#pragma once

// The processes of a process group that still run (zombies left out), read
// from /proc: for tests that check a printer command is gone.
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace plot {
namespace testing {

inline std::vector<pid_t> RunningInGroup(pid_t group) {
  std::vector<pid_t> running;
  if (group <= 0) return running;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (command) state ppid pgrp ...: the command may hold blanks.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    char state = 0;
    long parent = 0, pgrp = 0;
    rest >> state >> parent >> pgrp;
    if (pgrp == group && state != 'Z' && state != 'X') running.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return running;
}

}  // namespace testing
}  // namespace plot
