#pragma once

// Processes and the processes of a process group that still run (zombies
// left out), read from /proc: for tests that check a printer command is
// gone; and the wait for a child to end.
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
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

// Waits up to timeoutMs for the child pid to end, its status into
// *status; false if it is still there after the bound.
inline bool WaitForExit(pid_t pid, int* status, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(pid, status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace testing
}  // namespace plot
