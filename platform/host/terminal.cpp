/*
 * Switches a terminal into raw mode on the alternate screen and puts it back, either in the normal
 * course or from a signal handler. Enter records the old modes in g_saved and sets g_entered,
 * which Leave, Reenter and RestoreTerminalFromSignal check before acting. This state is global, so
 * the process can have one entered terminal at a time. DetectTerminalKind stands apart and judges
 * the terminal from environment variables alone.
 */
#include "platform/host/terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plot {
namespace {

constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
// Leaving the alternate screen comes last, so the earlier resets are done before the user's old
// screen returns.
constexpr char kLeaveSequence[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

// What a signal handler needs to put the terminal back: fixed storage, set
// before the terminal is changed.
struct SavedTerminal {
  termios modes;
  int fd = -1;     // where the modes are set
  int outFd = -1;  // where the bytes go
  char leave[512];
  std::size_t leaveLength = 0;
};
SavedTerminal g_saved;
std::atomic<bool> g_entered{false};

void WriteAll(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t n = ::write(fd, bytes, count);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
}

// The extra bytes go first, while the alternate screen is still up. If the whole does not fit in
// the buffer the extra is dropped entirely, so no escape sequence is cut in half.
void StoreLeave(const std::string& extra) {
  std::string all = extra + kLeaveSequence;
  if (all.size() > sizeof g_saved.leave) all = kLeaveSequence;
  std::memcpy(g_saved.leave, all.data(), all.size());
  g_saved.leaveLength = all.size();
}

// An unset variable arrives as null and counts as containing nothing.
bool Contains(const char* text, const char* part) { return text && std::strstr(text, part) != nullptr; }

}  // namespace

TerminalKind DetectTerminalKind() {
  TerminalKind kind;
  const char* term = std::getenv("TERM");
  const char* colorterm = std::getenv("COLORTERM");
  const char* noColour = std::getenv("NO_COLOR");
  kind.insideTmux = std::getenv("TMUX") != nullptr;
  kind.linuxConsole = term && std::strcmp(term, "linux") == 0;
  kind.dumb = term && std::strcmp(term, "dumb") == 0;
  bool knownColour = Contains(term, "color") || Contains(term, "xterm") || Contains(term, "screen") ||
                     Contains(term, "tmux") || Contains(term, "rxvt") || Contains(term, "linux") ||
                     Contains(term, "kitty") || Contains(term, "alacritty") || Contains(term, "foot") ||
                     Contains(term, "vte") || Contains(term, "konsole") || Contains(term, "wezterm") ||
                     Contains(term, "ansi") || Contains(term, "putty") || Contains(term, "cygwin");
  bool hasColourTerm = colorterm && *colorterm;
  // NO_COLOR counts only when it is not empty, and it overrides every sign of colour, COLORTERM
  // included.
  kind.colour = (knownColour || hasColourTerm) && !Contains(term, "mono") && !(noColour && *noColour);
  // GNU screen erases in the default colours; tmux, which sets TERM to
  // screen too, erases as the terminals do.
  kind.colourErase = !(term && std::strncmp(term, "screen", 6) == 0 && !kind.insideTmux);
  // The richest claim wins: COLORTERM=truecolor gives Direct, TERM=xterm-256color alone gives
  // Palette256, and plain TERM=xterm gives Basic16.
  if (!kind.colour) {
    kind.colours = ColourMode::None;
  } else if (Contains(colorterm, "truecolor") || Contains(colorterm, "24bit")) {
    kind.colours = ColourMode::Direct;
  } else if (Contains(term, "256") || hasColourTerm || Contains(term, "kitty") || Contains(term, "alacritty") ||
             Contains(term, "foot") || Contains(term, "wezterm")) {
    kind.colours = ColourMode::Palette256;
  } else {
    kind.colours = ColourMode::Basic16;
  }
  return kind;
}

bool Terminal::Enter(int inFd, int outFd) {
  // This fails when inFd is not a terminal, before anything is altered.
  termios modes{};
  if (::tcgetattr(inFd, &modes) != 0) return false;
  termios raw = modes;
  // With ICRNL off the Enter key arrives as a carriage return, and with IXON off Ctrl-S and Ctrl-Q
  // arrive as keys.
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  // Without output processing a line feed no longer returns to column 1, so output must position
  // the cursor itself.
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // With ISIG off Ctrl-C arrives as byte 3 instead of raising a signal.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // Filled in before g_entered is set, because the signal handler reads these fields as soon as it
  // sees the flag.
  g_saved.modes = modes;
  g_saved.fd = inFd;
  g_saved.outFd = outFd;
  StoreLeave("");
  if (::tcsetattr(inFd, TCSANOW, &raw) != 0) return false;
  inFd_ = inFd;
  outFd_ = outFd;
  raw_ = raw;
  // Set ahead of the write, so a signal arriving while the sequence goes out still restores the
  // terminal.
  g_entered = true;
  WriteAll(outFd, kEnterSequence, sizeof kEnterSequence - 1);
  return true;
}

void Terminal::SetLeaveExtra(const std::string& extra) { StoreLeave(extra); }

bool Terminal::Entered() const { return g_entered; }

void Terminal::Reenter() {
  if (!g_entered) return;
  ::tcsetattr(inFd_, TCSANOW, &raw_);
  // The sequence ends by clearing the screen, so the caller has to draw everything again.
  WriteAll(outFd_, kEnterSequence, sizeof kEnterSequence - 1);
}

void Terminal::Leave(const std::string& before) {
  // Entered until the modes are back, so that a signal handler ending the
  // host while a terminal that reads nothing holds this up puts them back.
  if (!g_entered) return;
  // Bytes given to SetLeaveExtra are not added here; the caller passes what it needs in `before`.
  std::string bytes = before + kLeaveSequence;
  WriteAll(outFd_, bytes.data(), bytes.size());
  ::tcsetattr(g_saved.fd, TCSADRAIN, &g_saved.modes);
  g_entered = false;
}

bool Terminal::Size(TerminalSize* size) const {
  winsize ws{};
  // Before Enter there is no output descriptor yet, so standard output is asked. A size of zero
  // counts as unknown.
  if (::ioctl(outFd_ >= 0 ? outFd_ : STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
    return false;
  size->cols = std::min<int>(ws.ws_col, kMaxTerminalCols);
  size->rows = std::min<int>(ws.ws_row, kMaxTerminalRows);
  size->widthPx = ws.ws_xpixel;
  size->heightPx = ws.ws_ypixel;
  return true;
}

bool Terminal::Write(const std::string& bytes) const {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(outFd_, p, left);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

void RestoreTerminalFromSignal() {
  // The exchange lets one caller do the restoring; a second signal, or a later Leave, finds the
  // flag cleared and returns.
  if (!g_entered.exchange(false)) return;
  ::tcsetattr(g_saved.fd, TCSANOW, &g_saved.modes);
  const int flags = ::fcntl(g_saved.outFd, F_GETFL);
  // On a full terminal the write now fails with EAGAIN instead of blocking, and the loop below
  // gives up there.
  if (flags >= 0) ::fcntl(g_saved.outFd, F_SETFL, flags | O_NONBLOCK);
  const char* bytes = g_saved.leave;
  std::size_t count = g_saved.leaveLength;
  while (count > 0) {
    const ssize_t n = ::write(g_saved.outFd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  // The flags belong to the open file, which other processes such as the shell may share, so
  // non-blocking mode must not outlive this call.
  if (flags >= 0) ::fcntl(g_saved.outFd, F_SETFL, flags);
}

}  // namespace plot
