// FLOOR: the least a hand-over can cost on this machine. Run in a terminal,
// it waits for a key, then starts itself anew with "write", which puts 2000
// bytes on the terminal and ends: a key, a process started, a screenful of
// bytes out. It prints "ready" first and ends at "q". Started with "echo" it
// answers each key with 8 bytes at once instead: the least a key's round
// trip through the terminal costs.
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr int kScreenBytes = 2000;

int WriteScreen() {
  char bytes[kScreenBytes];
  std::memset(bytes, 'x', sizeof bytes);
  for (std::size_t done = 0; done < sizeof bytes;) {
    ssize_t n = ::write(STDOUT_FILENO, bytes + done, sizeof bytes - done);
    if (n <= 0) return 1;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "write") == 0) return WriteScreen();
  termios modes{};
  if (::tcgetattr(STDIN_FILENO, &modes) == 0) {
    termios raw = modes;
    cfmakeraw(&raw);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, "ready", 5);
  const bool echo = argc > 1 && std::strcmp(argv[1], "echo") == 0;
  char key = 0;
  while (::read(STDIN_FILENO, &key, 1) == 1 && key != 'q') {
    if (echo) {
      n = ::write(STDOUT_FILENO, "\x1b[1;1Hx", 8);
      continue;
    }
    pid_t child = ::fork();
    if (child == 0) {
      char* args[] = {argv[0], const_cast<char*>("write"), nullptr};
      ::execv(argv[0], args);
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
  }
  ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  return 0;
}
