#pragma once

// Processes and the processes of a process group that still run (zombies
// left out), read from /proc: for tests that check a printer command is
// gone.
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace plot {
namespace testing {

// A process's state letter and group from /proc ('\0' when it is gone).
inline char ProcessState(pid_t pid, long* group = nullptr) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return '\0';
  // pid (command) state ppid pgrp ...: the command may hold blanks.
  std::istringstream rest(line.substr(line.rfind(')') + 1));
  char state = 0;
  long parent = 0, pgrp = 0;
  rest >> state >> parent >> pgrp;
  if (group) *group = pgrp;
  return state;
}

// Whether a process still runs (a zombie does not).
inline bool Running(pid_t pid) {
  const char state = ProcessState(pid);
  return state != '\0' && state != 'Z' && state != 'X';
}

inline std::vector<pid_t> RunningInGroup(pid_t group) {
  std::vector<pid_t> running;
  if (group <= 0) return running;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    long pgrp = 0;
    const char state = ProcessState(pid, &pgrp);
    if (pgrp == group && state != '\0' && state != 'Z' && state != 'X') running.push_back(pid);
  }
  return running;
}

}  // namespace testing
}  // namespace plot
