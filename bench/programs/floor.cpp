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
//   "s<bytes>,<execs>,<size>...@<folder>;"  save: as exec, after the child
//                        has saved a file of each size in the folder the way
//                        the planner saves a changed file (the old one read,
//                        a temporary written and synced, renamed over it, the
//                        folder synced); the files are FLOOR<n>.SAV;
//   "q"                  ends.
// The answer is "ESC [ H" and then "x"s: text from the top left corner, so
// that it never scrolls the screen.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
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

constexpr int kMostSaves = 8;

struct Request {
  char kind = 0;  // 'r', 'e', 's' or 'q'
  int bytes = 0;
  int execs = 0;
  int saves = 0;
  int sizes[kMostSaves] = {};
  char folder[512] = {};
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

// Replaces folder/name by `size` bytes as a save of a changed file does:
// the old file read to see that it differs, a temporary of its mode written
// beside it and synced, renamed over it, the folder synced. Each save's
// bytes differ from the last's.
bool SaveDurably(const std::string& folder, const std::string& name, int size) {
  static char fill = 'a';
  fill = fill == 'a' ? 'b' : 'a';
  const std::string bytes(static_cast<std::size_t>(size), fill);
  const std::string path = folder + "/" + name;
  if (const int old = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); old >= 0) {
    struct stat info {};
    char buffer[8192];
    if (::fstat(old, &info) == 0 && info.st_size == size)
      while (::read(old, buffer, sizeof buffer) > 0) {
      }
    ::close(old);
  }
  mode_t mode = 0644;
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) mode = info.st_mode & 07777;
  const std::string temp = path + ".floor.tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return false;
  const bool written = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  const bool synced = ::fsync(dir) == 0;
  ::close(dir);
  return synced;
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
    if (request.kind == 's')
      for (int i = 0; i < request.saves; ++i)
        if (!SaveDurably(request.folder, "FLOOR" + std::to_string(i + 1) + ".SAV", request.sizes[i])) return 1;
    if (request.kind == 'e' || request.kind == 's') ExecChild(self, request.bytes, request.execs);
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
        request.execs = *end == ',' ? static_cast<int>(std::strtol(end + 1, &end, 10)) : 0;
        while (*end == ',' && request.saves < kMostSaves)
          request.sizes[request.saves++] = static_cast<int>(std::strtol(end + 1, &end, 10));
        if (const std::size_t at = command.find('@'); at != std::string::npos)
          command.copy(request.folder, std::min(sizeof request.folder - 1, command.size() - at - 2), at + 1);
        command.clear();
        if (request.kind != 'r' && request.kind != 'e' && request.kind != 's') continue;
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
