#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Runs a program as a user would from a shell without a terminal, and
// gives back its exit status and what it wrote.
namespace plot {

struct Ran {
  int status = -1;
  std::string out;
  std::string err;
};

// The program with the arguments and the environment changes (an empty
// value removes the variable); standard input is /dev/null, the outputs go
// through files in `scratch`.
inline Ran RunCommand(const std::string& program, const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string>& env, const std::filesystem::path& scratch) {
  const std::filesystem::path out = scratch / "out", err = scratch / "err";
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (const auto& [name, value] : env) {
      if (value.empty()) ::unsetenv(name.c_str());
      else ::setenv(name.c_str(), value.c_str(), 1);
    }
    const int in = ::open("/dev/null", O_RDONLY);
    ::dup2(in, STDIN_FILENO);
    ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
    ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  Ran ran;
  int status = 0;
  ::waitpid(pid, &status, 0);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto read = [](const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  ran.out = read(out);
  ran.err = read(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return ran;
}

}  // namespace plot
