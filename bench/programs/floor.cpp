// FLOOR: the least the host's paths can cost on this machine, taken with the
// same processes as the planner's: run in a terminal, it is a host with one
// child joined to it by two pipes, as the host and its module are. It puts
// the terminal in raw mode, prints "ready" and reads commands:
//   "r<bytes>;"          relay: the host hands the command to the child, the
//                        child answers with that many bytes at once, and the
//                        host writes them to the terminal in one write (a key
//                        within a module);
//   "e<bytes>,<execs>;"  exec: the child starts a trivial program (this one,
//                        statically linked) `execs` times in a row, and the
//                        last one answers with the bytes (a hand-over, or a
//                        chain of them);
//   "q"                  ends.
// The answer is "ESC [ H" and then "x"s: text from the top left corner, so
// that it never scrolls the screen.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The child's ends of the pipes, kept across its execs.
constexpr int kRequestFd = 3;
constexpr int kAnswerFd = 4;

struct Request {
  char kind = 0;  // 'r', 'e' or 'q'
  int bytes = 0;
  int execs = 0;
};

bool WriteAll(int fd, const char* data, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, char* data, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::read(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string Answer(int bytes) {
  std::string answer = "\x1b[H";
  if (bytes > static_cast<int>(answer.size())) answer.append(static_cast<std::size_t>(bytes) - answer.size(), 'x');
  return answer;
}

[[noreturn]] void ExecChild(const char* self, int bytes, int execs) {
  const std::string b = std::to_string(bytes);
  const std::string e = std::to_string(execs);
  char* args[] = {const_cast<char*>(self), const_cast<char*>("child"), const_cast<char*>(b.c_str()),
                  const_cast<char*>(e.c_str()), nullptr};
  ::execv(self, args);
  ::_exit(127);
}

// The child: started anew for an exec request (with its bytes and the
// execs still to come), then serving requests until the host goes.
int Child(const char* self, int argc, char** argv) {
  if (argc >= 4) {
    const int bytes = std::atoi(argv[2]);
    const int execs = std::atoi(argv[3]);
    if (execs > 1) ExecChild(self, bytes, execs - 1);
    const std::string answer = Answer(bytes);
    if (!WriteAll(kAnswerFd, answer.data(), answer.size())) return 1;
  }
  for (;;) {
    Request request;
    if (!ReadAll(kRequestFd, reinterpret_cast<char*>(&request), sizeof request) || request.kind == 'q') return 0;
    if (request.kind == 'e') ExecChild(self, request.bytes, request.execs);
    const std::string answer = Answer(request.bytes);
    if (!WriteAll(kAnswerFd, answer.data(), answer.size())) return 1;
  }
}

// The host: commands from the terminal to the child, the child's answers
// to the terminal.
int Host(const char* self) {
  int requests[2], answers[2];
  if (::pipe(requests) != 0 || ::pipe(answers) != 0) return 1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(requests[0], kRequestFd);
    ::dup2(answers[1], kAnswerFd);
    for (int fd : {requests[0], requests[1], answers[0], answers[1]})
      if (fd != kRequestFd && fd != kAnswerFd) ::close(fd);
    char* args[] = {const_cast<char*>(self), const_cast<char*>("child"), nullptr};
    ::execv(self, args);
    ::_exit(127);
  }
  ::close(requests[0]);
  ::close(answers[1]);
  termios modes{};
  const bool terminal = ::tcgetattr(STDIN_FILENO, &modes) == 0;
  if (terminal) {
    termios raw = modes;
    cfmakeraw(&raw);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  WriteAll(STDOUT_FILENO, "ready", 5);

  std::string command;
  std::string answer;
  std::size_t expected = 0;  // bytes of the answer on its way
  bool ending = false;
  while (!ending) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {answers[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      char buffer[65536];
      const ssize_t n = ::read(answers[0], buffer, sizeof buffer);
      if (n <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(n));
      if (answer.size() >= expected) {
        WriteAll(STDOUT_FILENO, answer.data(), answer.size());
        answer.clear();
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      char buffer[256];
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t i = 0; i < n; ++i) {
        const char c = buffer[i];
        if (command.empty() && c == 'q') {
          ending = true;
          break;
        }
        command.push_back(c);
        if (c != ';') continue;
        Request request;
        request.kind = command[0];
        char* end = nullptr;
        request.bytes = static_cast<int>(std::strtol(command.c_str() + 1, &end, 10));
        request.execs = *end == ',' ? static_cast<int>(std::strtol(end + 1, nullptr, 10)) : 0;
        command.clear();
        if (request.kind != 'r' && request.kind != 'e') continue;
        expected = static_cast<std::size_t>(std::max(request.bytes, 3));
        WriteAll(requests[1], reinterpret_cast<const char*>(&request), sizeof request);
      }
    }
  }
  Request quit;
  quit.kind = 'q';
  WriteAll(requests[1], reinterpret_cast<const char*>(&quit), sizeof quit);
  ::close(requests[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (terminal) ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "child") == 0) return Child(argv[0], argc, argv);
  return Host(argv[0]);
}
